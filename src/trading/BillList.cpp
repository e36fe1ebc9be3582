/*
 * Builds the parameterised SQL for a kind's bill list from tBill. Column names enter the statement
 * text only from fixed lists: headColumns, and the kind's known list fields. Each value from the
 * kind, the filter or a condition goes into params in the same order as its placeholder, so the
 * caller binds params in order.
 */
#include "BillList.h"

#include "app/Database.h"

// The whitelist that a BillCondition's column must match exactly before it is written into the
// statement.
const QStringList& BillListQuery::headColumns() {
    static const QStringList columns = {
        "billCode",    "custName",  "oldBill",     "isDraft",   "inOrOut",     "GLbillcode", "f_user",
        "maker",       "depotName", "makerDate",   "saveDate",  "remark",      "totalMoney", "payMoney",
        "rebateMoney", "isBalance", "balanceDate", "isReceive", "receiveDate", "isCancel",   "cancelDate"};
    return columns;
}

namespace {
// Contains maps to LIKE here, but sql writes the Contains clause itself so it can add an escape
// character.
QString opText(BillCondition::Op op) {
    switch (op) {
        case BillCondition::Op::Equal:
            return "=";
        case BillCondition::Op::NotEqual:
            return "<>";
        case BillCondition::Op::Greater:
            return ">";
        case BillCondition::Op::GreaterOrEqual:
            return ">=";
        case BillCondition::Op::Less:
            return "<";
        case BillCondition::Op::LessOrEqual:
            return "<=";
        case BillCondition::Op::Contains:
            return "LIKE";
    }
    return {};
}
}  // namespace

QString BillListQuery::sql(const BillEditorKind& kind, const BillListFilter& filter, const QDate& today,
                           QVariantList& params) {
    // Only the columns the list shows or the window reads: 100,000 bills
    // must list in a blink. The partner join is made when the list shows its
    // columns.
    QString select =
        "SELECT b.billCode, b.isDraft, b.isBalance, b.custName, b.depotName, b.maker, b.makerDate";
    // isReceive and isCancel are selected only for kinds whose list shows them.
    for (const char* extra : {"isReceive", "isCancel"})
        if (kind.listFields.contains(extra)) select += QString(", b.") + extra;
    QString from = " FROM tBill b";
    const bool joinProvider =
        kind.listFields.contains("providerName") || kind.listFields.contains("providerCode");
    const bool joinCustom = kind.listFields.contains("customName") || kind.listFields.contains("customCode");
    // A plain list never joins. Otherwise the provider or customer table is joined by name only
    // when the kind's join matches and its list shows that table's columns; both tables are
    // aliased p.
    if (!filter.plain) {
        if (kind.listJoin == BillEditorKind::PartnerJoin::Provider && joinProvider) {
            select += ", p.providerCode, p.providerName";
            from += " LEFT JOIN tProvider p ON p.providerName = b.custName";
        } else if (kind.listJoin == BillEditorKind::PartnerJoin::Custom && joinCustom) {
            select += ", p.customCode, p.customName";
            from += " LEFT JOIN tCustom p ON p.customName = b.custName";
        }
    }
    QString where = " WHERE b.billType = ?";
    // params is reset here, so anything the caller passed in is dropped; the bill type is always
    // the first value bound.
    params = {kind.kind().kindText};
    if (!filter.plain) {
        if (filter.period == BillListFilter::Period::ThisMonth) {
            where += " AND b.makerDate >= ? AND b.makerDate <= ?";
            // With today the 15th of a month, the range is the 1st to the 15th of that month, both
            // as yyyy-MM-dd strings.
            params << QDate(today.year(), today.month(), 1).toString(Qt::ISODate)
                   << today.toString(Qt::ISODate);
        }
        if (filter.settlement == BillListFilter::Settlement::Open)
            where += " AND COALESCE(b.isBalance, 0) = 0";
        else if (filter.settlement == BillListFilter::Settlement::Settled)
            where += " AND b.isBalance <> 0";
    }
    for (const BillCondition& c : filter.extra) {
        const int at = headColumns().indexOf(c.column);
        // An unknown column throws BadCondition before any of it enters the statement.
        if (at < 0) throw BadCondition("unknown bill column: " + c.column.toStdString());
        const QString column = "b." + headColumns().at(at);
        if (c.op == BillCondition::Op::Contains) {
            where += " AND " + column + " LIKE ? ESCAPE '\\'";
            // The value is escaped for LIKE and wrapped in %, so searching for 50% matches a
            // literal percent sign with any text around it.
            params << "%" + escapeLike(c.value.toString()) + "%";
        } else {
            where += " AND " + column + " " + opText(c.op) + " ?";
            params << c.value;
        }
    }
    return select + from + where + " ORDER BY b.makerDate DESC";
}
