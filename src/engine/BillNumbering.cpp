/*
 * Builds day-sequenced bill codes and answers small lookups on bill tables. newBillCode reads the
 * highest code stored for the day under the prefix and adds one. isBillCodeStored asks every head
 * table in a single statement, and lookupValue and billPrefix each read one value. Table and
 * column names that go into SQL text are first checked against a fixed list or the identifier
 * pattern.
 */
#include "BillNumbering.h"

#include <QRegularExpression>

#include "app/Database.h"

namespace {

const QStringList& headTables() {
    static const QStringList tables = {"tBill", "tRetail", "tBalance", "tYingKui", "tFeiYong", "tCashMove"};
    return tables;
}

// Names that reach SQL text must be plain identifiers.
const QString& identifier(const QString& name) {
    static const QRegularExpression plain("^[A-Za-z_][A-Za-z0-9_]*$");
    // A name that fails the pattern throws DbError before any SQL text is built.
    if (!plain.match(name).hasMatch()) throw DbError(QString("无效的名称：%1").arg(name));
    return name;
}

constexpr int kSequenceLength = 4;
constexpr int kLastSequence = 9999;

}  // namespace

QString padSequence(const QString& number) {
    // The text is padded to four characters: "12" gets two zeros and becomes "0012".
    return number.size() >= kSequenceLength ? number : QString(kSequenceLength - number.size(), '0') + number;
}

QString newBillCode(Database& db, const QString& prefix, const QString& headTable, const QDate& today) {
    if (!headTables().contains(headTable, Qt::CaseInsensitive))
        throw DbError(QString("无效的单据表：%1").arg(headTable));
    // The stem is the prefix, a dash and the day as yyyy-MM-dd. Each day's codes then run from
    // stem-0001 to stem-9999.
    const QString stem = prefix + "-" + today.toString("yyyy-MM-dd");
    // The range lets the code index start at the day's codes (a table of
    // several kinds holds many codes after them); LIKE keeps the stem exact.
    const QVariant last = db.scalar("SELECT billCode FROM " + identifier(headTable) +
                                        " WHERE billCode >= ? AND billCode <= ? AND billCode LIKE ? ESCAPE '\\'"
                                        " ORDER BY billCode DESC LIMIT 1",
                                    {stem + "-0000", stem + "-9999z", escapeLike(stem) + "%"});
    // With no code yet for this day and prefix, the sequence starts at 0001.
    if (last.isNull()) return stem + "-0001";
    // This takes the four characters after the stem and its dash. A last code ending in "-0041"
    // gives 42, which is written as "0042".
    const int next = last.toString().mid(stem.size() + 1, kSequenceLength).toInt() + 1;
    // Once 9999 is used, the day has no code left, and the caller is told through
    // BillCodesExhausted.
    if (next > kLastSequence) throw BillCodesExhausted();
    return stem + "-" + padSequence(QString::number(next));
}

QString lookupValue(Database& db, const QString& table, const QString& resultColumn, const QString& keyColumn,
                    const QString& value) {
    const QVariant found = db.scalar("SELECT [" + identifier(resultColumn) + "] FROM " + identifier(table) +
                                         " WHERE [" + identifier(keyColumn) + "] = ? LIMIT 1",
                                     {value});
    return found.isNull() ? QString() : found.toString();
}

bool isBillCodeStored(Database& db, const QString& code) {
    // Every head table in one statement (one round trip on a server).
    static const QString sql = [] {
        QStringList arms;
        for (const QString& table : headTables()) arms << "SELECT 1 FROM " + table + " WHERE billCode = ?";
        return "SELECT EXISTS (" + arms.join(" UNION ALL ") + ")";
    }();
    // The one code is bound once for each UNION arm, with one copy per head table.
    return db.scalar(sql, QVariantList(headTables().size(), code)).toBool();
}

QString billPrefix(Database& db, int kindId) {
    const QVariant prefix = db.scalar("SELECT billType FROM tDictBill WHERE id = ?", {kindId});
    return prefix.isNull() ? QString() : prefix.toString();
}
