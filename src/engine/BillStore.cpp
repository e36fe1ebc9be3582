/*
 * Reads and writes the bills of one kind as a BillStorage describes them: most table and column
 * names in its statements come from that value, and values are bound. save replaces or inserts a
 * head and its lines in one transaction. Colour and size names are turned into codes through
 * per-call caches, and returning lines are costed before any line is written. post, reopen, remove
 * and replaceLines change the draft flag, the lines' signs or the lines themselves. Each of these
 * write paths calls LotLedger::applyPending before it commits, so the ledger moves inside the same
 * transaction. Storage hooks run after save and post and before remove. The list side builds a
 * head query from columns the table really has, with an optional partner join.
 */
#include "BillStore.h"

#include <QHash>

#include "BillKindDef.h"
#include "app/CaseFold.h"
#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/TableWriter.h"
#include "app/Transaction.h"
#include "LinkStore.h"
#include "BillNumbering.h"

namespace {
// Names to codes, looked up once per save.
class CodeCache {
public:
    // Names are only stored here. The table is first read on the first lookup, not on
    // construction.
    CodeCache(Database& db, const char* table, const char* code, const char* name)
        : m_db(db), m_table(table), m_code(code), m_name(name) {}
    // The code of a name (names compare as the column does, Latin letters
    // without regard to case; the first row of a name that two rows share);
    // empty for an unknown name. The whole list is read at the first name:
    // one statement for a bill of any length.
    QString operator()(const QString& name) {
        // The first lookup reads every row, so later lookups for the same save run no statement.
        if (!m_read) {
            const RecordSet rows =
                m_db.query("SELECT " + m_name + ", " + m_code + " FROM " + m_table + " ORDER BY rowid");
            for (int r = 0; r < rows.rowCount(); ++r) {
                // NULL names are skipped, so no name maps to their codes.
                if (rows.value(r, 0).isNull()) continue;
                const QString key = foldCase(rows.value(r, 0).toString());
                if (!m_codes.contains(key)) m_codes.insert(key, rows.value(r, 1).toString());
            }
            m_read = true;
        }
        // An unknown name yields the hash's default, an empty QString, which the caller stores as
        // the code.
        return m_codes.value(foldCase(name));
    }

private:
    Database& m_db;
    QString m_table, m_code, m_name;
    QHash<QString, QString> m_codes;
    bool m_read = false;
};

// The costs of goods coming back, looked up once per variant of a bill.
class ReturnCosts {
public:
    // The date is the bill's date as text. Costs are cached for this object's lifetime, one save
    // or one post.
    ReturnCosts(Database& db, const QString& date) : m_db(db), m_date(date) {}
    double operator()(const QString& goods, const QString& colourCode, const QString& sizeCode) {
        // The separator keeps keys apart: goods "A1" with colour "2" and goods "A" with colour
        // "12" give different keys.
        const QString key = goods + QChar(0x1f) + colourCode + QChar(0x1f) + sizeCode;
        auto it = m_costs.constFind(key);
        if (it == m_costs.constEnd())
            it = m_costs.insert(key, LotLedger::returnCost(m_db, goods, colourCode, sizeCode, m_date));
        return *it;
    }

private:
    Database& m_db;
    QString m_date;
    QHash<QString, double> m_costs;
};

// Null and whitespace-only values become NULL. Numbers pass unchanged because their text is not
// empty, so QVariant(0) stays 0.
QVariant blankIsNull(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}

// A partner column a list condition may name, as the partner table spells
// it, with that table; nullptr for any other name.
const char* partnerTable(const QString& column, QString& canonical) {
    // The comma expression sets the out-parameter, then returns the table. For example
    // "PROVIDERNAME" gives canonical "providerName" and table "tProvider".
    for (const char* c : {"providerCode", "providerName"})
        if (column.compare(c, Qt::CaseInsensitive) == 0) return canonical = c, "tProvider";
    for (const char* c : {"customCode", "customName"})
        if (column.compare(c, Qt::CaseInsensitive) == 0) return canonical = c, "tCustom";
    return nullptr;
}

// Contains, IsSet and IsUnset are built by the caller. They reach the default branch and get no
// operator text.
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
        default:
            return {};
    }
}
}  // namespace

// The order of steps is fixed. A new bill first checks that its code is free. A replaced bill's
// head is deleted before the new lines are written, and its old lines are deleted only after that.
// The head is inserted after the lines, then received marks, hooks and the ledger follow, and
// nothing is committed until all of them succeed.
void BillStore::save(const BillHead& head, const QList<BillLine>& lines, bool draft, bool replacing,
                     const QDate& today) {
    const BillStorage& s = m_storage;
    const QString code = column(HeadField::Code);
    const QString lineCode = s.lineColumn(LineField::BillCode);
    Transaction tx(m_db);
    QString oldLink;
    QVariant oldLines;  // the replaced draft's highest line key
    if (replacing) {
        // The old link is read before the head row is deleted. It is needed only to reopen an
        // order the bill no longer names, or to keep a link.
        if (s.marksOrderReceived || s.linkKept) oldLink = storedLink(head.code);
        // The highest old key is taken before new lines exist. For example, old keys 5 to 8 give
        // 8, new lines get 9 to 11, and the later "<= 8" deletion removes only the old ones.
        oldLines = m_db.scalar(
            "SELECT MAX(" + s.lineIdColumn + ") FROM " + s.lineTable + " WHERE " + lineCode + " = ?", {head.code});
        // Only the head goes here; the old lines stay until their replacements are written.
        m_db.exec("DELETE FROM " + s.headTable + " WHERE " + code + " = ?", {head.code});
    } else if (isBillCodeStored(m_db, head.code)) {
        throw CodeTaken();
    }

    // The lines are written with the head's date as text, which insertLines uses to cost returning
    // lines.
    insertLines(head.code, lines, draft, head.date.toString(Qt::ISODate));
    // The draft's old lines go once the new ones are written: the new lines
    // never take an old one's key, so a counter that showed the old ones
    // can tell the draft changed (BillService::post). Draft lines count for
    // nothing, so the order changes no stock.
    if (!oldLines.isNull())
        m_db.exec("DELETE FROM " + s.lineTable + " WHERE " + lineCode + " = ? AND " + s.lineIdColumn + " <= ?",
                  {head.code, oldLines});

    QStringList headColumns;
    QVariantList headValues;
    // Columns and values are appended together in the storage's head order. A Title field
    // continues before either list grows, so the two lists stay aligned.
    for (const HeadColumn& c : s.head) {
        QVariant v;
        switch (c.field) {
            case HeadField::Code: v = head.code; break;
            case HeadField::KindText: v = s.kindText; break;
            // A bill another one writes may state its own (the adjustment a
            // confirmed profit-and-loss bill writes keeps it empty).
            case HeadField::InOrOut: v = head.extra.value("inOrOut", s.inOrOut); break;
            case HeadField::Draft: v = draft; break;
            case HeadField::Partner: v = head.partner; break;
            case HeadField::OldBill: v = head.oldBill; break;
            case HeadField::Depot: v = head.depot; break;
            case HeadField::ToDepot: v = head.toDepot.isEmpty() ? QVariant() : head.toDepot; break;
            case HeadField::Handler: v = head.handler; break;
            case HeadField::Maker: v = head.maker; break;
            case HeadField::Date: v = head.date; break;
            // Drafts store no save date; a posted save stores today.
            case HeadField::SaveDate: v = draft ? QVariant() : QVariant(today); break;
            case HeadField::Remark: v = head.remark; break;
            // There are three cases. A link that is not kept stores the trimmed order code, even
            // when it is empty. A kept link on a re-save stores the old link, or NULL, and ignores
            // the head. A kept link on a new bill stores the trimmed order code, or NULL when it
            // is blank.
            case HeadField::Link:
                // A kept link stays what the bill that wrote this one set.
                if (!s.linkKept)
                    v = head.orderCode.trimmed();
                else if (replacing)
                    v = oldLink.isEmpty() ? QVariant() : QVariant(oldLink);
                else
                    v = head.orderCode.trimmed().isEmpty() ? QVariant() : QVariant(head.orderCode.trimmed());
                break;
            // Blank money values are stored as NULL, not as empty text.
            case HeadField::Total: v = blankIsNull(head.totalMoney); break;
            case HeadField::Paid: v = blankIsNull(head.payMoney); break;
            case HeadField::Rebate: v = blankIsNull(head.rebateMoney); break;
            // A key missing from head.extra yields a null QVariant, which is stored as NULL.
            case HeadField::Extra: v = head.extra.value(c.column); break;
            case HeadField::Title: continue;
        }
        headColumns << c.column;
        headValues << v;
    }
    try {
        TableWriter::insert(m_db, s.headTable, headColumns, headValues);
    } catch (const DbError& e) {
        // Another program stored a bill of this code since it was checked:
        // nothing of this one stays, the caller takes the next code.
        if (!replacing && SqlDialect::isUniqueViolation(m_db.engine(), e.code())) throw CodeTaken();
        throw;
    }
    // The new link is recomputed even when it is empty. Kept-link kinds never change received
    // marks here.
    if (s.marksOrderReceived && !s.linkKept) {
        LinkStore links(m_db);
        const QString link = head.orderCode.trimmed();
        links.updateReceived(link, s.linkedKind, s.kindText, today);
        // A re-saved draft that no longer names its old order gives it back its lines.
        if (!oldLink.isEmpty() && oldLink != link) links.updateReceived(oldLink, s.linkedKind, s.kindText, today);
    }
    // Hooks run once the head and lines are stored, so TotalFromLines can sum the new lines.
    for (const auto& hook : s.hooks) hook->afterSave(m_db, s, head, draft, today);
    // The ledger follows the lines inside this transaction.
    LotLedger::applyPending(m_db);
    tx.commit();
}

// All three conditions are required. For example, postedSign -1 with number -2 gives 2 > 0, so the
// line comes back; number 3 gives -3 and does not. A zero number never qualifies.
bool BillStore::bringsGoodsBack(double number) const {
    return m_storage.receiptsAtCost && !m_storage.lineColumn(LineField::Cost).isEmpty() &&
           m_storage.postedSign * number > 0;
}

void BillStore::insertLines(const QString& code, const QList<BillLine>& lines, bool draft, const QString& date) {
    const BillStorage& s = m_storage;
    // Both caches serve the costing pass and the writing pass, so each dictionary is read at most
    // once per call.
    CodeCache colour(m_db, "Dict_color", "colorCode", "colorName");
    CodeCache size(m_db, "Dict_size", "sizeCode", "sizeName");
    // Draft lines get sign 0, so they move no stock until post sets the sign.
    const int sign = draft ? 0 : s.postedSign;
    // What the lines that come back cost, worked out before any line of the
    // bill is written: the bill's own sales do not count.
    QList<QVariant> costs;
    // For drafts the costs list stays empty, costs.value(r) returns a null QVariant, and the Cost
    // column is written as NULL.
    if (!draft) {
        ReturnCosts costOf(m_db, date);
        for (const BillLine& l : lines)
            costs << (bringsGoodsBack(l.number) ? QVariant(costOf(l.goodsCode, colour(l.colorName), size(l.sizeName)))
                                                : QVariant());
    }
    QStringList lineColumns;
    for (const LineColumn& c : s.lines) lineColumns << c.column;
    // Many lines to a statement (in their order: the lines' keys follow it).
    const int perStatement = SqlDialect::rowsPerInsert(m_db.engine(), int(lineColumns.size()));
    QVariantList values;
    values.reserve(lineColumns.size() * std::min<qsizetype>(perStatement, lines.size()));
    int pending = 0;
    // Flushes the pending rows as one multi-row insert, then resets the buffer. With nothing
    // pending it runs no statement, so an empty bill inserts no lines.
    auto write = [&] {
        if (pending == 0) return;
        m_db.prepare(TableWriter::insertRowsStatement(s.lineTable, lineColumns, pending)).bind(values).run();
        values.clear();
        pending = 0;
    };
    for (int r = 0; r < lines.size(); ++r) {
        const BillLine& l = lines[r];
        for (const LineColumn& c : s.lines) {
            switch (c.field) {
                case LineField::BillCode: values << code; break;
                case LineField::Goods: values << l.goodsCode; break;
                case LineField::Colour: values << colour(l.colorName); break;
                case LineField::Size: values << size(l.sizeName); break;
                case LineField::Number: values << l.number; break;
                case LineField::Discount: values << l.discount; break;
                case LineField::Price: values << l.price.toVariant(); break;
                case LineField::Money: values << l.money.toVariant(); break;
                case LineField::Sign: values << sign; break;
                case LineField::Cost: values << costs.value(r); break;
                // An Extra value missing from the line's map is written as 0.
                case LineField::Extra: values << l.extra.value(c.column, 0); break;
            }
        }
        // A full batch is written at once; the write after the loop flushes any remainder.
        if (++pending == perStatement) write();
    }
    write();
}

// Returns the head's stored date as text, or an empty string when the storage names no Date
// column.
QString BillStore::storedDate(const QString& code) {
    const QString date = column(HeadField::Date);
    if (date.isEmpty()) return {};
    return m_db
        .scalar("SELECT " + date + " FROM " + m_storage.headTable + " WHERE " + column(HeadField::Code) + " = ?",
                {code})
        .toString();
}

// post calls this before the lines' signs are set. Costs are read while the lines still count for
// nothing, then written.
void BillStore::costStoredLines(const QString& code) {
    const BillStorage& s = m_storage;
    const QString cost = s.lineColumn(LineField::Cost);
    // Nothing is done unless the kind costs receipts, has a Cost column and posts with a non-zero
    // sign.
    if (!s.receiptsAtCost || cost.isEmpty() || s.postedSign == 0) return;
    const QString goods = s.lineColumn(LineField::Goods), colour = s.lineColumn(LineField::Colour),
                  size = s.lineColumn(LineField::Size), number = s.lineColumn(LineField::Number);
    const RecordSet lines = m_db.query("SELECT " + s.lineIdColumn + ", " + goods + ", " + colour + ", " + size +
                                           ", " + number + " FROM " + s.lineTable + " WHERE " +
                                           s.lineColumn(LineField::BillCode) + " = ?",
                                       {code});
    // Every cost first (the lines still count for nothing), then written.
    QList<std::pair<qint64, QVariant>> costs;
    ReturnCosts costOf(m_db, storedDate(code));
    for (int r = 0; r < lines.rowCount(); ++r) {
        QVariant value;
        // Column 4 is the number. Its sign decides whether the line comes back.
        if (bringsGoodsBack(lines.value(r, 4).toDouble()))
            value = costOf(lines.value(r, 1).toString(), lines.value(r, 2).toString(), lines.value(r, 3).toString());
        // Every line gets an entry; lines that do not come back get NULL, so the update also
        // clears any cost they held.
        costs.append({lines.value(r, 0).toLongLong(), value});
    }
    for (const auto& [id, value] : costs)
        m_db.exec("UPDATE " + s.lineTable + " SET " + cost + " = ? WHERE " + s.lineIdColumn + " = ?", {value, id});
}

// All of the bill's lines are deleted, then reinserted and costed at the head's stored date. The
// head, received marks and hooks are left untouched.
void BillStore::replaceLines(const QString& code, const QList<BillLine>& lines, bool draft) {
    Transaction tx(m_db);
    m_db.exec("DELETE FROM " + m_storage.lineTable + " WHERE " + m_storage.lineColumn(LineField::BillCode) + " = ?",
              {code});
    insertLines(code, lines, draft, storedDate(code));
    LotLedger::applyPending(m_db);
    tx.commit();
}

// A valid settlement date also marks the bill balanced on that day; an invalid date changes only
// payMoney. The columns are named literally, so the head table must have payMoney, isBalance and
// balanceDate.
void BillStore::markPaid(const QString& code, Money paid, const QDate& settledOn) {
    const QString table = m_storage.headTable, codeColumn = column(HeadField::Code);
    if (settledOn.isValid())
        m_db.exec("UPDATE " + table + " SET payMoney = ?, isBalance = 1, balanceDate = ? WHERE " + codeColumn + " = ?",
                  {paid.toDouble(), settledOn, code});
    else
        m_db.exec("UPDATE " + table + " SET payMoney = ? WHERE " + codeColumn + " = ?", {paid.toDouble(), code});
}

// Sets only the flag; payMoney and balanceDate are left as stored.
void BillStore::markSettled(const QString& code) {
    m_db.exec("UPDATE " + m_storage.headTable + " SET isBalance = 1 WHERE " + column(HeadField::Code) + " = ?", {code});
}

namespace {
// "a = ?, b = ?" for the values, each a column the kind names (only those
// reach the statement text), their values appended to `params`.
template <typename Columns>
QString assignments(const Columns& columns, const QVariantMap& values, QVariantList& params) {
    // Each key must equal a column the storage names, compared case-sensitively. Any other key
    // throws before a statement runs. QVariantMap iterates its keys in sorted order, so {"remark":
    // x, "maker": y} gives "maker = ?, remark = ?" with y, x appended.
    QStringList sets;
    for (auto it = values.begin(); it != values.end(); ++it) {
        bool known = false;
        for (const auto& c : columns) known = known || c.column == it.key();
        if (!known) throw std::invalid_argument("not a column of the kind");
        sets << it.key() + " = ?";
        params << it.value();
    }
    return sets.join(", ");
}
}  // namespace

void BillStore::setLineValues(qint64 lineId, const QVariantMap& values) {
    QVariantList params;
    const QString sets = assignments(m_storage.lines, values, params);
    // An empty map yields no assignments and no statement.
    if (sets.isEmpty()) return;
    params << lineId;
    m_db.exec("UPDATE " + m_storage.lineTable + " SET " + sets + " WHERE " + m_storage.lineIdColumn + " = ?", params);
}

void BillStore::setHeadValues(const QString& code, const QVariantMap& values) {
    QVariantList params;
    const QString sets = assignments(m_storage.head, values, params);
    if (sets.isEmpty()) return;
    params << code;
    m_db.exec("UPDATE " + m_storage.headTable + " SET " + sets + " WHERE " + column(HeadField::Code) + " = ?", params);
}

// Zeroes the positive payLeaveMoney of the partner's other bills. A NULL draft flag counts as
// posted through COALESCE, and the bill named by except is left alone.
void BillStore::clearSurplus(const QString& partner, const QString& except) {
    m_db.exec("UPDATE " + m_storage.headTable + " SET payLeaveMoney = 0 WHERE " + column(HeadField::Partner) +
                  " = ? AND payLeaveMoney > 0 AND COALESCE(" + column(HeadField::Draft) + ", 0) = 0 AND " +
                  column(HeadField::Code) + " <> ?",
              {partner, except});
}

// References are collected from every registered kind without duplicates. A conditional reference
// is then dropped when an unconditional one exists for the same table and column. For example,
// custName on tBill with no condition replaces custName on tBill where the kind matches.
QList<BillReference> BillStore::references(MasterRecord record) {
    QList<BillReference> out;
    for (int id : KindRegistry::kindIds())
        for (const BillReference& r : KindRegistry::kind(id).referencesTo(record))
            if (!out.contains(r)) out << r;
    // A column kept on every row needs no narrower update of its own.
    out.removeIf([&out](const BillReference& r) {
        if (r.when.isEmpty()) return false;
        return out.contains(BillReference{r.table, r.column, {}});
    });
    return out;
}

void BillStore::renameReferences(Database& db, MasterRecord record, const QString& oldValue,
                                 const QString& newValue) {
    // Equal values return before a transaction is opened, so nothing runs.
    if (oldValue == newValue) return;
    Transaction tx(db);
    // Tables, columns and conditions are the registry's own; values are bound.
    for (const BillReference& r : references(record)) {
        // Each condition of the reference narrows the update with one more bound AND term.
        QString sql = "UPDATE " + r.table + " SET " + r.column + " = ? WHERE " + r.column + " = ?";
        QVariantList params{newValue, oldValue};
        for (const auto& [column, value] : r.when) {
            sql += " AND " + column + " = ?";
            params << value;
        }
        db.exec(sql, params);
    }
    // The heads' and lines' triggers logged what moved.
    LotLedger::applyPending(db);
    tx.commit();
}

// Writes the posting day into the SaveDate column.
void BillStore::markPosted(const QString& code, const QDate& day) {
    m_db.exec("UPDATE " + m_storage.headTable + " SET " + column(HeadField::SaveDate) + " = ? WHERE " +
                  column(HeadField::Code) + " = ?",
              {day, code});
}

// The bill becomes a draft again. Its save date is cleared when the kind has one, its lines' signs
// drop to 0 when a Sign column exists, and the ledger is applied before commit.
void BillStore::reopen(const QString& code) {
    const BillStorage& s = m_storage;
    Transaction tx(m_db);
    QString sql = "UPDATE " + s.headTable + " SET " + column(HeadField::Draft) + " = 1";
    if (!column(HeadField::SaveDate).isEmpty()) sql += ", " + column(HeadField::SaveDate) + " = NULL";
    m_db.exec(sql + " WHERE " + column(HeadField::Code) + " = ?", {code});
    const QString sign = s.lineColumn(LineField::Sign);
    if (!sign.isEmpty())
        m_db.exec("UPDATE " + s.lineTable + " SET " + sign + " = 0 WHERE " + s.lineColumn(LineField::BillCode) + " = ?",
                  {code});
    LotLedger::applyPending(m_db);
    tx.commit();
}

// Returns the stored link trimmed, or an empty string when the kind has no Link column.
QString BillStore::storedLink(const QString& code) {
    const QString link = column(HeadField::Link);
    if (link.isEmpty()) return {};
    return m_db
        .scalar("SELECT " + link + " FROM " + m_storage.headTable + " WHERE " + column(HeadField::Code) + " = ?",
                {code})
        .toString()
        .trimmed();
}

// The order matters: dropped lines are deleted, the draft flag is cleared, the remaining lines are
// costed, their sign is set, then hooks and the ledger run.
void BillStore::post(const QString& code, const QList<qint64>& droppedLines) {
    const BillStorage& s = m_storage;
    const QString lineCode = s.lineColumn(LineField::BillCode);
    Transaction tx(m_db);
    // A dropped key is deleted only when it belongs to this bill.
    for (qint64 id : droppedLines)
        m_db.exec("DELETE FROM " + s.lineTable + " WHERE " + s.lineIdColumn + " = ? AND " + lineCode + " = ?",
                  {id, code});
    m_db.exec("UPDATE " + s.headTable + " SET " + column(HeadField::Draft) + " = 0 WHERE " +
                  column(HeadField::Code) + " = ?",
              {code});
    // Costed while its lines still count for nothing: they enter the ledger
    // at their cost when their sign is set.
    costStoredLines(code);
    const QString sign = s.lineColumn(LineField::Sign);
    // With postedSign 0 or no Sign column the lines keep the sign they were saved with.
    if (s.postedSign != 0 && !sign.isEmpty())
        m_db.exec("UPDATE " + s.lineTable + " SET " + sign + " = ? WHERE " + lineCode + " = ?",
                  {s.postedSign, code});
    for (const auto& hook : s.hooks) hook->afterPost(m_db, s, code);
    LotLedger::applyPending(m_db);
    tx.commit();
}

// Hooks run first, while the head and lines still exist. The link is read before the head row is
// deleted.
void BillStore::remove(const QString& code, const QDate& today) {
    const BillStorage& s = m_storage;
    Transaction tx(m_db);
    for (const auto& hook : s.hooks) hook->beforeRemove(m_db, s, code);
    const QString link = s.marksOrderReceived ? storedLink(code) : QString();
    m_db.exec("DELETE FROM " + s.headTable + " WHERE " + column(HeadField::Code) + " = ?", {code});
    m_db.exec("DELETE FROM " + s.lineTable + " WHERE " + s.lineColumn(LineField::BillCode) + " = ?", {code});
    // The order it delivered may be open again.
    if (!link.isEmpty()) LinkStore(m_db).updateReceived(link, s.linkedKind, s.kindText, today);
    LotLedger::applyPending(m_db);
    tx.commit();
}

QString BillStore::kindCaption() {
    return lookupValue(m_db, "tDictBill", "caption", "id", QString::number(m_storage.kindId));
}

// Numbering uses the fixed prefix when one is set, otherwise the kind's prefix read from the
// database, and counts codes in the numbering table.
QString BillStore::newCode(const QDate& today) {
    const QString prefix =
        m_storage.fixedPrefix.isEmpty() ? billPrefix(m_db, m_storage.kindId) : m_storage.fixedPrefix;
    return newBillCode(m_db, prefix, m_storage.numberingTable, today);
}

// Returns the depot of the bill with the greatest code, restricted to this kind's text when the
// head has a kind column. A kind without a Depot column gets an empty string.
QString BillStore::lastDepot() {
    const QString depot = column(HeadField::Depot);
    if (depot.isEmpty()) return {};
    // Codes run by day and number within a kind's prefix: the greatest is the latest.
    QString sql = "SELECT " + depot + " FROM " + m_storage.headTable;
    QVariantList params;
    if (!column(HeadField::KindText).isEmpty()) {
        sql += " WHERE " + column(HeadField::KindText) + " = ?";
        params << m_storage.kindText;
    }
    sql += " ORDER BY " + column(HeadField::Code) + " DESC LIMIT 1";
    return m_db.scalar(sql, params).toString();
}

// The column names are read from the database once and then cached. An empty read is retried on
// the next call.
const QStringList& BillStore::headColumns() {
    if (m_headColumns.isEmpty()) m_headColumns = m_db.columnsOf(m_storage.headTable);
    return m_headColumns;
}

RecordSet BillStore::list(const QStringList& fields, PartnerJoin join, const BillListFilter& filter,
                          const QDate& today) {
    QVariantList params;
    const QString sql = listStatement(fields, join, filter, today, params);
    return m_db.query(sql, params);
}

// The select always holds the code and the date, and the draft flag when the kind has one.
// Requested fields are matched case-insensitively against the real head columns, and unknown ones
// are dropped without error.
QString BillStore::listStatement(const QStringList& fields, PartnerJoin join, const BillListFilter& filter,
                                 const QDate& today, QVariantList& params) {
    // Only the columns the list shows or the window reads: 100,000 bills
    // must list in a blink. The partner join is made when the list shows its
    // columns.
    const QStringList& known = headColumns();
    auto knownColumn = [&known](const QString& name) {
        for (const QString& c : known)
            if (c.compare(name, Qt::CaseInsensitive) == 0) return c;
        return QString();
    };
    const QString code = column(HeadField::Code), date = column(HeadField::Date),
                  partner = column(HeadField::Partner);
    QStringList select = {"b." + code, "b." + date};
    if (!column(HeadField::Draft).isEmpty()) select << "b." + column(HeadField::Draft);
    for (const QString& f : fields) {
        const QString c = knownColumn(f);
        // A field already selected, such as the code, is not added twice.
        if (!c.isEmpty() && !select.contains("b." + c)) select << "b." + c;
    }
    QString from = " FROM " + m_storage.headTable + " b";
    // A plain filter, or a kind without a Partner column, gets no partner join and no partner
    // aliases.
    if (!filter.plain && !partner.isEmpty()) {
        // The join is made only when the fields ask for that partner table's columns. LEFT JOIN
        // keeps bills whose partner name has no row in it.
        if (join == PartnerJoin::Provider && (fields.contains("providerName") || fields.contains("providerCode"))) {
            select << "p.providerCode" << "p.providerName";
            from += " LEFT JOIN tProvider p ON p.providerName = b." + partner;
        } else if (join == PartnerJoin::Custom &&
                   (fields.contains("customName") || fields.contains("customCode"))) {
            select << "p.customCode" << "p.customName";
            from += " LEFT JOIN tCustom p ON p.customName = b." + partner;
        }
        // A partner name the join does not supply is the head's own.
        for (const char* name : {"providerName", "customName"})
            if (fields.contains(name) && !select.contains("p." + QString(name)))
                select << "b." + partner + " AS " + name;
    }
    QStringList where;
    // params is cleared first, so a caller may pass a list it used before.
    params.clear();
    const QString kindColumn = column(HeadField::KindText);
    if (!kindColumn.isEmpty()) {
        where << "b." + kindColumn + " = ?";
        params << m_storage.kindText;
    }
    if (filter.thisMonth) {
        where << "b." + date + " >= ? AND b." + date + " <= ?";
        // Covers the first day of today's month through today inclusive, compared as ISO text.
        params << QDate(today.year(), today.month(), 1).toString(Qt::ISODate) << today.toString(Qt::ISODate);
    }
    for (const BillCondition& c : filter.conditions) {
        QString col, partnerColumn;
        const QString name = knownColumn(c.column);
        // A real head column is used first, then a partner code or name through a subquery, and
        // any other name throws BadCondition.
        if (!name.isEmpty()) {
            col = "b." + name;
        } else if (const char* table = partnerTable(c.column, partnerColumn); table && !partner.isEmpty()) {
            // The partner's code or name as the partner table has them.
            const bool provider = QString(table) == "tProvider";
            col = "(SELECT " + partnerColumn + " FROM " + table + " WHERE " +
                  (provider ? "providerName" : "customName") + " = b." + partner + ")";
        } else {
            throw BadCondition("unknown bill column: " + c.column.toStdString());
        }
        switch (c.op) {
            case BillCondition::Op::Contains:
                where << col + " LIKE ? ESCAPE '\\'";
                // escapeLike prepares the value for the backslash escape, and the surrounding %
                // signs make the condition a substring match.
                params << "%" + escapeLike(c.value.toString()) + "%";
                break;
            case BillCondition::Op::IsSet:
                where << col + " <> 0";
                break;
            case BillCondition::Op::IsUnset:
                where << "COALESCE(" + col + ", 0) = 0";
                break;
            default:
                where << col + " " + opText(c.op) + " ?";
                params << c.value;
        }
    }
    QString sql = "SELECT " + select.join(", ") + from;
    if (!where.isEmpty()) sql += " WHERE " + where.join(" AND ");
    // Newest first; bills of one day by code, the last written first.
    return sql + " ORDER BY b." + date + " DESC, b." + code + " DESC";
}

// Returns every column of the head row with that code.
RecordSet BillStore::head(const QString& code) {
    return m_db.query("SELECT * FROM " + m_storage.headTable + " WHERE " + column(HeadField::Code) + " = ?",
                      {code});
}

RecordSet BillStore::lines(const QString& code) {
    const QString lineCode = m_storage.lineColumn(LineField::BillCode);
    // An empty code selects rows whose bill code is NULL. Otherwise the lines come in key order,
    // which is the order they were inserted.
    return code.isEmpty() ? m_db.query("SELECT * FROM " + m_storage.lineView + " WHERE " + lineCode + " ISNULL")
                          : m_db.query("SELECT * FROM " + m_storage.lineView + " WHERE " + lineCode +
                                           " = ? ORDER BY " + m_storage.lineIdColumn,
                                       {code});
}

// Keys are read from the line table, not the view, in ascending order. Since a re-save gives new
// lines fresh keys, comparing this list with an earlier one shows whether the lines changed.
QList<qint64> BillStore::lineKeys(const QString& code) {
    const RecordSet keys =
        m_db.query("SELECT " + m_storage.lineIdColumn + " FROM " + m_storage.lineTable + " WHERE " +
                       m_storage.lineColumn(LineField::BillCode) + " = ? ORDER BY " + m_storage.lineIdColumn,
                   {code});
    QList<qint64> out;
    for (int r = 0; r < keys.rowCount(); ++r) out << keys.value(r, 0).toLongLong();
    return out;
}

// A row exists when the scalar comes back valid; no row yields an invalid QVariant.
bool BillStore::goodsExists(const QString& goodsCode) {
    return m_db.scalar("SELECT 1 FROM tGoods WHERE goodsCode = ?", {goodsCode}).isValid();
}
