/*
 * Builds the bills the stock documents chain to. The book stock of one bill's variants is summed
 * in SQL, the bill's counted lines are merged per variant, and each variant's count, book and
 * difference become a line of a BillDraft. writeChained gives that draft a fresh code and saves it
 * through the bill service's chained write, throwing on refusal so the causing write fails too.
 * The rest finds linked bills through the GLbillcode/glBillCode columns, newest id first, and
 * removes or reopens them through BillStore.
 */
#include "StockChainStore.h"

#include <QtMath>

#include "app/Database.h"
#include "app/DbError.h"
#include "engine/BillService.h"
#include "engine/BillStore.h"
#include "schema/BillKinds.h"

namespace {
QString iso(const QDate& date) {
    return date.toString(Qt::ISODate);
}

// Writes a bill another bill's write causes; a refusal (goods gone from the
// catalogue since the count) stops the whole write.
QString writeChained(Database& db, int kindId, BillDraft draft, bool asDraft, const QDate& today) {
    const BillKindDef& kind = KindRegistry::kind(kindId);
    // Any code on the draft is replaced by a new one from the store of the target kind, built from
    // `today`.
    draft.head.code = BillStore(db, kind.storage).newCode(today);
    Answers keepAll;  // the counts' zero lines were answered on the count
    // Every row index is listed, so a three-line draft keeps rows {0, 1, 2} and no zero-difference
    // line is dropped.
    for (int r = 0; r < draft.lines.size(); ++r) keepAll.keepLines << r;
    const BillOutcome out = BillService::forChainedWrite(db, today).save(kind, draft, asDraft, false, keepAll);
    // Thrown, not returned, so a refused chained bill never leaves the causing bill stored alone.
    if (out.refusal) throw DbError(out.refusal->message);
    return out.code;
}

// Only the first ten characters, the yyyy-MM-dd part, are parsed, so a stored time is ignored;
// text that doesn't parse gives an invalid QDate.
QDate dateOf(const QVariant& stored) {
    return QDate::fromString(stored.toString().left(10), Qt::ISODate);
}
}  // namespace

QHash<QString, double> StockChainStore::bookStock(const QString& billCode, const QString& depot, const QDate& date) {
    // Stored dates may carry a time: "up to the date" is "before the next day".
    const QString before = iso(date.addDays(1));
    // Restricting both halves to the distinct variants on the bill keeps the sum to the lines
    // those variants appear on, not every line of the depot.
    const QString variants =
        "(SELECT DISTINCT goodsCode, colorCode, sizeCode FROM tBillDetail WHERE billCode = ?1) v";
    const QString joinVariant =
        " ON d.goodsCode = v.goodsCode AND d.colorCode = v.colorCode AND d.sizeCode = v.sizeCode";
    // In the tBill half a line counts with its own sign in its bill's depot, and a transfer into
    // the depot counts negated. A transfer out of A into B whose line gives number × sign = -5
    // adds -5 to A; for B the first CASE gives 0 and the second -5, so B gains 5. Lines with sign
    // 0 and the bill's own lines are left out. The retail half adds retail lines of the depot;
    // dates are compared strictly before the next day.
    const QString sql =
        "SELECT d.goodsCode, d.colorCode, d.sizeCode,"
        " SUM(CASE WHEN h.depotName = ?2 THEN d.number * d.sign ELSE 0 END"
        " - CASE WHEN h.billType = ?4 AND h.DBdepotName = ?2 THEN d.number * d.sign ELSE 0 END)"
        " FROM " + variants + " JOIN tBillDetail d" + joinVariant +
        " JOIN tBill h ON h.billCode = d.billCode"
        " WHERE d.sign <> 0 AND d.billCode <> ?1 AND h.makerDate < ?3"
        " AND (h.depotName = ?2 OR h.DBdepotName = ?2)"
        " GROUP BY d.goodsCode, d.colorCode, d.sizeCode"
        " UNION ALL "
        "SELECT d.goodsCode, d.colorCode, d.sizeCode, SUM(d.number * d.sign)"
        " FROM " + variants + " JOIN tRetailDetail d" + joinVariant +
        " JOIN tRetail h ON h.billCode = d.billCode"
        " WHERE d.sign <> 0 AND h.depotName = ?2 AND h.makerDate < ?3"
        " GROUP BY d.goodsCode, d.colorCode, d.sizeCode";
    Statement st = m_db.prepare(sql);
    // Bound in placeholder order: ?1 the bill, ?2 the depot, ?3 the next day's ISO date, ?4 the
    // transfer kind's billType text.
    st.bind({billCode, depot, before, billKind(BillKindId::Transfer).kindText});
    QHash<QString, double> book;
    while (st.next()) {
        const Variant v{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
        // Added, not assigned, because UNION ALL can give a variant one row from bills and one
        // from retail.
        book[v.key()] += st.realAt(3);
    }
    // Rounded once after summing, so two lines of 1.4 make 3, not 2.
    for (double& n : book) n = qRound64(n);
    return book;
}

QList<StockChainStore::Count> StockChainStore::counts(const QString& billCode) {
    Statement st = m_db.prepare(
        "SELECT d.goodsCode, d.colorCode, d.sizeCode, d.number, d.price, c.colorName, z.sizeName"
        " FROM tBillDetail d LEFT JOIN Dict_color c ON c.colorCode = d.colorCode"
        " LEFT JOIN Dict_size z ON z.sizeCode = d.sizeCode WHERE d.billCode = ? ORDER BY d.BillDetailID");
    st.bind({billCode});
    QList<Count> out;
    // Maps a variant key to its index in `out`, so repeated lines merge into the first Count while
    // first-appearance order holds.
    QHash<QString, int> at;
    while (st.next()) {
        const Variant v{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
        // Each line is rounded before it is added, so two lines of 1.4 count as 2.
        const double counted = qRound64(st.realAt(3));
        const auto found = at.constFind(v.key());
        if (found != at.constEnd()) {
            // A later line of the same variant adds only its count; names and price stay those of
            // the first line.
            out[*found].counted += counted;
            continue;
        }
        at.insert(v.key(), out.size());
        out << Count{v, st.value(5).toString(), st.value(6).toString(), counted, st.realAt(4)};
    }
    return out;
}

QString StockChainStore::writeProfitLoss(const QString& countCode, const QDate& today) {
    const RecordSet head =
        m_db.query("SELECT depotName, makerDate, f_user, maker FROM tBill WHERE billCode = ?", {countCode});
    // A code with no tBill head writes nothing and returns an empty code.
    if (head.isEmpty()) return {};
    BillDraft draft;
    draft.head.depot = head.value(0, "depotName").toString();
    draft.head.date = dateOf(head.value(0, "makerDate"));
    draft.head.handler = head.value(0, "f_user").toString();
    draft.head.maker = head.value(0, "maker").toString();
    draft.head.orderCode = countCode;
    // The book leaves out the count's own lines and runs to the end of the count's date.
    const QHash<QString, double> book = bookStock(countCode, draft.head.depot, draft.head.date);
    for (const Count& c : counts(countCode)) {
        const double onBook = book.value(c.variant.key(), 0);
        // Counted 8 against a book of 10 gives -2 and an amount of -2 × price; number1 keeps the
        // count and number2 the book.
        const double difference = c.counted - onBook;
        draft.lines << BillLine{c.variant.goodsCode, c.colorName, c.sizeName, difference, 1, c.price,
                                difference * c.price, {{"number1", c.counted}, {"number2", onBook}}};
    }
    // Stored as a draft, the unconfirmed state that removeDraftProfitLoss and the 未确认 filter look
    // for.
    return writeChained(m_db, BillKindId::ProfitLoss, draft, true, today);
}

QString StockChainStore::writeAdjustment(const QString& profitLossCode, const QDate& today) {
    // This head lives in tYingKui, whose date column is makeDate, not makerDate.
    const RecordSet head = m_db.query(
        "SELECT depotName, makeDate, f_user, maker FROM tYingKui WHERE billCode = ?", {profitLossCode});
    if (head.isEmpty()) return {};
    BillDraft draft;
    draft.head.depot = head.value(0, "depotName").toString();
    draft.head.date = dateOf(head.value(0, "makeDate"));
    draft.head.handler = head.value(0, "f_user").toString();
    draft.head.maker = head.value(0, "maker").toString();
    draft.head.orderCode = profitLossCode.trimmed();
    // The adjustment kind's inOrOut field is set to an empty string.
    draft.head.extra["inOrOut"] = QString();
    // The stored difference is applied, whatever moved since the count.
    Statement st = m_db.prepare(
        "SELECT d.goodsCode, c.colorName, z.sizeName, ROUND(d.number1), ROUND(d.number2), d.price"
        " FROM tYingKuiDetail d LEFT JOIN Dict_color c ON c.colorCode = d.colorCode"
        " LEFT JOIN Dict_size z ON z.sizeCode = d.sizeCode"
        " WHERE d.billCode = ? AND ROUND(d.number1) <> ROUND(d.number2) ORDER BY d.id");
    st.bind({profitLossCode});
    while (st.next()) {
        // Columns 3 to 5 are ROUND(number1), the count, ROUND(number2), the book, and the price.
        // On the adjustment, number1 takes the book and number2 the count, the layout
        // compareWithBook writes.
        const double counted = st.realAt(3), onBook = st.realAt(4), price = st.realAt(5);
        const double difference = counted - onBook;
        draft.lines << BillLine{st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), difference,
                                1, price, difference * price, {{"number1", onBook}, {"number2", counted}}};
    }
    // Stored confirmed (asDraft false), unlike the profit-and-loss bill it comes from.
    return writeChained(m_db, BillKindId::Adjustment, draft, false, today);
}

void StockChainStore::compareWithBook(const QString& adjustmentCode, const QString& depot, const QDate& date,
                                      bool draft) {
    // The adjustment's own lines are left out of the book, so its count is never compared with
    // itself.
    const QHash<QString, double> book = bookStock(adjustmentCode, depot, date);
    QList<BillLine> lines;
    for (const Count& c : counts(adjustmentCode)) {
        const double onBook = book.value(c.variant.key(), 0);
        const double difference = c.counted - onBook;
        // Unlike writeAdjustment, a variant whose count equals the book keeps its line, with a
        // difference of 0.
        lines << BillLine{c.variant.goodsCode, c.colorName, c.sizeName, difference, 1, c.price, difference * c.price,
                          {{"number1", onBook}, {"number2", c.counted}}};
    }
    BillStore(m_db, KindRegistry::kind(BillKindId::Adjustment).storage).replaceLines(adjustmentCode, lines, draft);
}

QString StockChainStore::profitLossOf(const QString& countCode) {
    // If several profit-and-loss bills link to the count, the highest id wins; none gives an empty
    // string.
    return m_db.scalar("SELECT billCode FROM tYingKui WHERE glBillCode = ? ORDER BY id DESC LIMIT 1", {countCode})
        .toString();
}

QString StockChainStore::adjustmentOf(const QString& profitLossCode) {
    return m_db
        .scalar("SELECT billCode FROM tBill WHERE billType = ? AND GLbillcode = ? ORDER BY id DESC LIMIT 1",
                {billKind(BillKindId::Adjustment).kindText, profitLossCode})
        .toString();
}

void StockChainStore::removeDraftProfitLoss(const QString& countCode) {
    const RecordSet drafts =
        m_db.query("SELECT billCode FROM tYingKui WHERE glBillCode = ? AND isDraft <> 0", {countCode});
    BillStore store(m_db, KindRegistry::kind(BillKindId::ProfitLoss).storage);
    for (int r = 0; r < drafts.rowCount(); ++r) store.remove(drafts.value(r, 0).toString());
}

void StockChainStore::reopenProfitLoss(const QString& adjustmentCode) {
    // COALESCE makes a null and an empty link alike, so a hand-entered adjustment yields no row
    // and nothing is reopened.
    const QString profitLoss =
        m_db.scalar("SELECT GLbillcode FROM tBill WHERE billCode = ? AND COALESCE(GLbillcode, '') <> ''",
                    {adjustmentCode})
            .toString();
    if (!profitLoss.isEmpty()) BillStore(m_db, KindRegistry::kind(BillKindId::ProfitLoss).storage).reopen(profitLoss);
}
