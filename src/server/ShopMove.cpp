#include "ShopMove.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtEndian>
#include <cmath>

#include "ServerShop.h"
#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "app/Transaction.h"
#include "schema/LedgerSql.h"
#include "schema/NewDatabaseRows.h"
#include "schema/SchemaSql.h"

namespace ShopMove {

namespace {

// Rows read in batches of this many on a server (a file steps them one by one).
constexpr int kFetchRows = 5000;

// Every row of `select` in turn, without the whole answer in memory. Inside
// a transaction (a server's cursor lives in one).
void forEachRow(Database& db, const QString& select, const std::function<void(const QVariantList&)>& take) {
    QVariantList row;
    if (!db.onServer()) {
        Statement st = db.prepare(select);
        while (st.next()) {
            row.clear();
            for (int c = 0; c < st.columnCount(); ++c) row << st.value(c);
            take(row);
        }
        return;
    }
    const QString cursor = QStringLiteral("tarlo_rows");
    db.exec(SqlDialect::openCursor(cursor, select));
    for (;;) {
        const RecordSet batch = db.query(SqlDialect::fetchCursor(cursor, kFetchRows));
        if (batch.isEmpty()) break;
        for (int r = 0; r < batch.rowCount(); ++r) {
            row.clear();
            for (int c = 0; c < batch.columnCount(); ++c) row << batch.value(r, c);
            take(row);
        }
    }
    db.exec(SqlDialect::closeCursor(cursor));
}

// The shop's tables of a database, folded to lower case (a server folds
// names), work tables left out; the value is the name as the database spells it.
QMap<QString, QString> shopTables(Database& db) {
    QSet<QString> work;
    for (const QString& t : SchemaSql::workTables()) work << t.toLower();
    QMap<QString, QString> out;
    const RecordSet names = db.query(SqlDialect::tableNames(db.engine()));
    for (int r = 0; r < names.rowCount(); ++r) {
        const QString name = names.value(r, 0).toString();
        if (!work.contains(name.toLower())) out.insert(name.toLower(), name);
    }
    return out;
}

// The source's column of each target column (names compared without case).
QStringList sourceColumns(Database& from, const QString& table, const QStringList& targetColumns) {
    QHash<QString, QString> byFolded;
    for (const QString& c : from.columnsOf(table)) byFolded.insert(c.toLower(), c);
    QStringList out;
    for (const QString& c : targetColumns) {
        const QString source = byFolded.value(c.toLower());
        if (source.isEmpty())
            throw DbError(QStringLiteral("源数据库的表 %1 缺少列 %2，两边的版本不同").arg(table, c));
        out << source;
    }
    return out;
}

QString insertText(const QString& table, const QStringList& columns, int rows) {
    const QString one = '(' + QStringList(columns.size(), QStringLiteral("?")).join(',') + ')';
    return "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES " + QStringList(rows, one).join(',');
}

qint64 copyTable(Database& from, Database& to, const QString& sourceTable, const QString& table,
                 const Progress& progress) {
    const QStringList columns = to.columnsOf(table);
    const QStringList source = sourceColumns(from, sourceTable, columns);
    // What a new shop starts with makes way for what the source holds.
    if (to.scalar("SELECT count(*) FROM " + table).toLongLong() > 0) to.exec("DELETE FROM " + table);
    const int perInsert = SqlDialect::rowsPerInsert(to.engine(), int(columns.size()));
    QVariantList values;
    values.reserve(perInsert * columns.size());
    qint64 rows = 0;
    int pending = 0;
    auto flush = [&] {
        if (pending == 0) return;
        to.exec(insertText(table, columns, pending), values);
        values.clear();
        pending = 0;
        if (progress) progress(table, rows);
    };
    if (progress) progress(table, 0);
    forEachRow(from, "SELECT " + source.join(", ") + " FROM " + sourceTable, [&](const QVariantList& row) {
        values << row;
        ++rows;
        if (++pending == perInsert) flush();
    });
    flush();
    return rows;
}

// One value as both engines give it back alike: numbers by their value
// (a whole number in a real column reads as either), text as its bytes.
void addValue(QCryptographicHash& hash, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        hash.addData(QByteArrayView("\x01N"));
        return;
    }
    switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double:
        case QMetaType::Bool:
            hash.addData(QByteArrayView("\x01D"));
            hash.addData(QByteArray::number(v.toDouble(), 'g', 17));
            return;
        case QMetaType::QByteArray:
            hash.addData(QByteArrayView("\x01B"));
            hash.addData(v.toByteArray());
            return;
        default:
            hash.addData(QByteArrayView("\x01T"));
            hash.addData(v.toString().toUtf8());
    }
}

// What the lot ledger and the movement summary come to: the stock query's
// totals over every depot and the statistics' grand totals.
QList<double> ledgerTotals(Database& db) {
    QList<double> out;
    const RecordSet scopes =
        db.query("SELECT count(*), SUM(stockQty), SUM(stockValue) FROM tLotScope WHERE allDepots = 1");
    const RecordSet summary = db.query("SELECT count(*), SUM(qty), SUM(money) FROM tMoveSummary");
    for (const RecordSet* rs : {&scopes, &summary})
        for (int c = 0; c < rs->columnCount(); ++c) out << rs->value(0, c).toDouble();
    return out;
}

// Sums of the same rows read in another order differ in the last digits only.
bool sameTotals(const QList<double>& a, const QList<double>& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-9 * std::max(1.0, std::fabs(a[i]))) return false;
    return true;
}

}  // namespace

BillDigests billDigests(Database& db) {
    BillDigests out;
    Transaction tx(db);
    for (const QString& table : DatabaseSetup::billTables()) {
        // Columns by name, so that either engine's order gives one digest.
        QStringList columns = db.columnsOf(table);
        std::sort(columns.begin(), columns.end(),
                  [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
        int codeColumn = -1;
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].compare("billCode", Qt::CaseInsensitive) == 0) codeColumn = c;
        if (codeColumn < 0) continue;
        const QByteArray tableName = table.toLower().toUtf8();
        forEachRow(db, "SELECT " + columns.join(", ") + " FROM " + table, [&](const QVariantList& row) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(tableName);
            for (const QVariant& v : row) addValue(hash, v);
            const QByteArray d = hash.result();
            BillDigest& bill = out[row[codeColumn].toString()];
            // A sum of each row's digest: the same whatever order the rows come in.
            for (int i = 0; i < 3; ++i) bill.sums[i] += qFromBigEndian<quint64>(d.constData() + 8 * i);
            ++bill.rows;
        });
    }
    tx.commit();
    return out;
}

TableRows copy(Database& from, Database& to, const Progress& progress) {
    if (!DatabaseSetup::hasProgramTables(from)) throw DbError(QStringLiteral("源数据库不是本程序的店铺"));
    const int version = from.scalar("SELECT DBVersion FROM tSoftMessage LIMIT 1").toInt();
    if (version != NewDatabaseRows::kSchemaVersion)
        throw DbError(QStringLiteral("源数据库的版本（%1）与本程序（%2）不同：请先用本程序打开它一次，再复制")
                          .arg(version)
                          .arg(NewDatabaseRows::kSchemaVersion));
    if (!to.query(SqlDialect::tableNames(to.engine())).isEmpty())
        throw DbError(QStringLiteral("目标数据库不是空的：只能复制到一个新的数据库中"));

    // The source held still: no counter writes while it is read.
    Transaction still(from);
    const QMap<QString, QString> sourceTables = shopTables(from);
    TableRows rows;
    {
        Transaction tx(to);
        if (to.onServer())
            ServerShop::create(to);
        else
            DatabaseSetup::populate(to);
        // The ledger's log is copied as it stands, not written again by each line.
        for (const QString& sql : LedgerSql::dropTriggerStatements()) to.exec(sql);
        const QMap<QString, QString> targetTables = shopTables(to);
        for (auto it = targetTables.cbegin(); it != targetTables.cend(); ++it) {
            const QString source = sourceTables.value(it.key());
            if (source.isEmpty())
                throw DbError(QStringLiteral("源数据库缺少表 %1，两边的版本不同").arg(it.value()));
            rows.insert(it.value(), copyTable(from, to, source, it.value(), progress));
        }
        for (auto it = sourceTables.cbegin(); it != sourceTables.cend(); ++it)
            if (!targetTables.contains(it.key()))
                throw DbError(QStringLiteral("目标数据库没有源数据库的表 %1").arg(it.value()));
        for (const QString& sql : LedgerSql::triggerStatements()) to.exec(sql);
        DatabaseSetup::rebuildSizeViews(to);
        tx.commit();
    }

    // Both sides compared: every table's rows, every bill's digest.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const qint64 there = to.scalar("SELECT count(*) FROM " + it.key()).toLongLong();
        if (there != it.value())
            throw DbError(QStringLiteral("复制后表 %1 的行数不同：源 %2 行，目标 %3 行").arg(it.key()).arg(it.value()).arg(there));
    }
    const BillDigests before = billDigests(from);
    const QList<double> ledger = ledgerTotals(from);
    still.commit();
    if (!sameTotals(ledgerTotals(to), ledger)) throw DbError(QStringLiteral("复制后的库存账与源数据库不同"));
    const BillDigests after = billDigests(to);
    if (before.size() != after.size())
        throw DbError(QStringLiteral("复制后单据数不同：源 %1 张，目标 %2 张").arg(before.size()).arg(after.size()));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            throw DbError(QStringLiteral("复制后单据 %1 与源数据库不同").arg(it.key()));
    return rows;
}

}  // namespace ShopMove
