#include "DatabaseSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "Database.h"
#include "FileReplace.h"
#include "LotLedger.h"
#include "PasswordHash.h"
#include "Transaction.h"
#include "schema/LayoutRows.h"
#include "schema/LedgerSql.h"
#include "schema/NewDatabaseRows.h"
#include "schema/SchemaSql.h"

namespace {

QList<int> sizePositions(Database& db) {
    QList<int> positions;
    const RecordSet rows = db.query(SchemaSql::sizePositionsQuery());
    for (int i = 0; i < rows.rowCount(); ++i) positions << rows.value(i, 0).toInt();
    return positions;
}

// Re-creates a table with its current definition, keeping its rows (the
// columns both definitions have) and its indexes.
void rebuildTable(Database& db, const QString& name) {
    const TableDef* def = SchemaSql::table(name);
    const RecordSet old = db.query("SELECT * FROM " + name + " LIMIT 0");
    QStringList shared, values;
    for (const QString& column : def->columns) {
        const QString columnName = column.section(' ', 0, 0);
        if (!old.hasColumn(columnName)) continue;
        shared << columnName;
        // a yes/no column is never null
        values << (column.contains("NOT NULL") ? "COALESCE(" + columnName + ", 0)" : columnName);
    }
    const QString temp = name + "_rebuilt";
    db.exec("CREATE TABLE " + temp + " (" + def->columns.join(", ") + ")");
    db.exec("INSERT INTO " + temp + " (" + shared.join(", ") + ") SELECT " + values.join(", ") + " FROM " +
            name);
    db.exec("DROP TABLE " + name);
    db.exec("ALTER TABLE " + temp + " RENAME TO " + name);
    for (const QString& index : SchemaSql::indexStatements())
        if (index.contains(" ON " + name + "(")) db.exec(index);
}

}  // namespace

namespace DatabaseSetup {

void populate(Database& db) {
    Transaction tx(db);
    for (const QString& sql : SchemaSql::tableStatements()) db.exec(sql);
    for (const QString& sql : SchemaSql::indexStatements()) db.exec(sql);
    for (const QString& sql : LedgerSql::statements()) db.exec(sql);
    for (const QString& sql : SchemaSql::viewStatements({})) db.exec(sql);
    for (const BoundStatement& st : NewDatabaseRows::statements(PasswordHash::hash(QString())))
        db.exec(st.sql, st.params);
    tx.commit();
}

void createDatabase(const QString& path, const QString& key) {
    if (QFileInfo::exists(path)) throw DbError(QString("文件已存在：%1").arg(path));
    const QString partial = path + ".creating";
    QFile::remove(partial);
    try {
        Database db;
        db.create(partial, key);
        populate(db);
        db.close();
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(QString("无法写入：%1").arg(path));
    }
}

void addMissingLayouts(Database& db) {
    // A layout, or a column of a layout, shipped since the file was made. A
    // layout that holds only size-column slots (the size grid adds them to
    // layouts that may not be shipped yet) still lacks its own columns.
    QSet<QString> present;
    const RecordSet columns = db.query(
        "SELECT DISTINCT TableName, field FROM tFieldShow WHERE showId IS NULL OR showId < 38 OR showId >= 39");
    for (int i = 0; i < columns.rowCount(); ++i)
        present << (columns.value(i, 0).toString() + '\x1f' + columns.value(i, 1).toString()).toLower();
    QList<const LayoutRow*> missing;
    for (const LayoutRow& row : LayoutRows::shipped())
        if (!(row.showId >= 38 && row.showId < 39) &&
            !present.contains((row.tableName + '\x1f' + row.field).toLower()))
            missing << &row;
    if (missing.isEmpty()) return;
    Transaction tx(db);
    for (const LayoutRow* row : missing)
        db.exec(
            "INSERT INTO tFieldShow (TableName, field, name, show, showId, width, SumField, ShowButton, "
            "DotSize,"
            " ReadOnly, Color, showmoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {row->tableName, row->field, row->name, row->show ? 1 : 0, row->showId, row->width, row->sumField,
             row->showButton, row->dotSize, row->readOnly ? 1 : 0, row->color, row->showMoney ? 1 : 0});
    tx.commit();
}

void addMissingIndexes(Database& db) {
    static const char* const added[] = {"ixCashMoveDate"};
    for (const QString& index : SchemaSql::indexStatements())
        for (const char* name : added)
            if (index.contains(QLatin1String(" ") + name + " "))
                db.exec(QString(index).replace("CREATE INDEX", "CREATE INDEX IF NOT EXISTS"));
}

void upgrade(Database& db) {
    const int version = db.scalar("SELECT DBVersion FROM tSoftMessage LIMIT 1").toInt();
    if (version > NewDatabaseRows::kSchemaVersion)
        throw DbError(QStringLiteral("数据库版本高于本程序，请使用新版程序打开。"));
    if (version == NewDatabaseRows::kSchemaVersion) {
        addMissingLayouts(db);
        return;
    }
    Transaction tx(db);
    // The lines' cost of goods back from a customer (version 9), before any
    // step reads the lines as the ledger moves them.
    if (version < 9)
        for (const char* table : {"tBillDetail", "tRetailDetail"})
            if (!db.query(QString("SELECT * FROM %1 LIMIT 0").arg(table)).hasColumn("costPrice"))
                db.exec(QString("ALTER TABLE %1 ADD COLUMN costPrice REAL").arg(table));
    // Steps from each older version to the next, in order.
    if (version < 2)  // depots, accounts and employees are listed in the order they were entered
        for (const char* table : {"tDepot", "Dict_bank", "tEmployee"}) rebuildTable(db, table);
    if (version < 3)  // the stock-by-size view sums before it joins the names
        rebuildSizeViews(db);
    if (version < 4)  // the bill and line lists read heads in date order
        for (const QString& index : SchemaSql::indexStatements())
            if (index.contains("ixBillDate") || index.contains("ixRetailDate"))
                db.exec(QString(index).replace("CREATE INDEX", "CREATE INDEX IF NOT EXISTS"));
    // Which sizes the lines use (version 7): the lines the ledger counts
    // through its scopes, the others through an index of their own.
    if (version < 7) {
        db.exec("DROP INDEX IF EXISTS ixBillDetailSize");
        // The first ledger kept its lots in a table of their own; the
        // steps since left it behind, unread.
        db.exec("DROP TABLE IF EXISTS tLot");
        for (const QString& index : SchemaSql::indexStatements())
            if (index.contains("ixBillDetailSizeUncounted"))
                db.exec(QString(index).replace("CREATE INDEX", "CREATE INDEX IF NOT EXISTS"));
    }
    // The lot ledger, and the stock views read from it (version 6: a log
    // without constraints, scope ids in key order; the ledger is built anew
    // by the step to version 9).
    if (version < 6) {
        for (const QString& sql : LedgerSql::dropStatements() + LedgerSql::statements()) db.exec(sql);
        for (const QString& sql : SchemaSql::ledgerViewStatements(sizePositions(db))) db.exec(sql);
    } else if (version < 7) {
        db.exec("DROP INDEX IF EXISTS ixLotScopeAcross");
        for (const QString& index : LedgerSql::indexStatements())
            if (index.contains("ixLotScopeSize"))
                db.exec(QString(index).replace("CREATE INDEX", "CREATE INDEX IF NOT EXISTS"));
    }
    // The shop's write options (version 8): a file kept so far asks about
    // negative stock and leaves checkout sales to the retail settlement.
    if (version < 8) {
        rebuildTable(db, "tSoftMessage");
        db.exec("UPDATE tSoftMessage SET AskNegativeStock = 1, CheckoutSettles = 0");
    }
    // Goods back from a customer enter stock at what they cost (version 9):
    // the lines keep that cost, the triggers log it as the movement's price,
    // and the ledger is built again with it.
    if (version < 9) {
        for (const QString& sql : LedgerSql::dropTriggerStatements()) db.exec(sql);
        LotLedger::costReturns(db);
        for (const QString& sql : LedgerSql::triggerStatements()) db.exec(sql);
        LotLedger::rebuild(db);
    }
    // The customer a new counter sale is made out to (version 10): a file
    // kept so far names none until the shop chooses one.
    if (version < 10) rebuildTable(db, "tSoftMessage");
    db.exec("UPDATE tSoftMessage SET DBVersion = ?", {QString::number(NewDatabaseRows::kSchemaVersion)});
    addMissingLayouts(db);
    tx.commit();
}

// Tables every database of the program has.
const char* const kProgramTables[] = {"tSoftMessage", "tBill", "tBillDetail", "tRetail", "tRetailDetail",
                                      "tGoods",       "tDepot", "tFieldShow", "tDictBill", "tUser"};

bool hasProgramTables(Database& db) {
    for (const char* table : kProgramTables)
        if (db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {QString(table)})
                .toInt() == 0)
            return false;
    return true;
}

void verifyFile(const QString& path, const QString& key) {
    Database db;
    try {
        db.open(path, key);
    } catch (const DbError&) {
        throw DbError(QStringLiteral("文件不是本程序的数据库，或密码不符"));
    }
    if (!hasProgramTables(db)) throw DbError(QStringLiteral("文件中没有本程序的数据表"));
    const QString check = db.scalar("PRAGMA integrity_check").toString();
    if (check != "ok") throw DbError(QStringLiteral("文件已损坏"));
    const int version = db.scalar("SELECT DBVersion FROM tSoftMessage LIMIT 1").toInt();
    if (version > NewDatabaseRows::kSchemaVersion) throw DbError(QStringLiteral("文件来自更新版本的程序"));
}

namespace {
// Rows of every table: what a converted file must hold as the old one did.
QHash<QString, qint64> tableRows(Database& db) {
    QHash<QString, qint64> rows;
    const RecordSet tables = db.query("SELECT name FROM sqlite_master WHERE type = 'table'");
    for (int i = 0; i < tables.rowCount(); ++i) {
        const QString name = tables.value(i, 0).toString();
        if (name.startsWith("sqlite_")) continue;
        rows.insert(name, db.scalar("SELECT count(*) FROM \"" + name + "\"").toLongLong());
    }
    return rows;
}
}  // namespace

bool convertPages(Database& db, const QString& key) {
    if (db.pageSize() == Database::kPageSize) return false;
    const QString path = db.path();
    const QString converted = convertingPath(path);
    QFile::remove(converted);
    try {
        FileReplace::reach(FileReplace::Step::Write);
        db.exportTo(converted, key);
        verifyFile(converted, key);
        const QHash<QString, qint64> before = tableRows(db);
        {
            Database copy;
            copy.open(converted, key);
            if (copy.pageSize() != Database::kPageSize || tableRows(copy) != before)
                throw DbError(QStringLiteral("转换后的数据与原文件不一致"));
        }
        db.close();
        FileReplace::replace(converted, path, [&] { db.open(path, key); });
    } catch (...) {
        QFile::remove(converted);
        // Open on the file in place: the old one again, or still, after a failure.
        db.close();
        db.open(path, key);
        throw;
    }
    return true;
}

QString restoringPath(const QString& path) {
    return path + ".restore";
}

QString convertingPath(const QString& path) {
    return path + ".converting";
}

namespace {
bool verifies(const QString& path, const QString& key) {
    try {
        verifyFile(path, key);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

QString nameOf(const QString& path) {
    return QFileInfo(path).fileName();
}
}  // namespace

QString recoverReplace(const QString& path, const QString& key) {
    const QString kept = FileReplace::keptPath(path);
    // New files never put in place, and a copy of the live one cut off
    // before it took the kept name: none of them is the database.
    const QStringList unfinished = {restoringPath(path), convertingPath(path), kept + ".part"};
    const bool live = QFileInfo(path).isFile(), hasKept = QFileInfo(kept).isFile();
    QStringList leftovers;
    for (const QString& file : unfinished)
        if (QFileInfo(file).isFile()) leftovers << file;
    if (!hasKept && leftovers.isEmpty()) return {};

    const QString folder = QFileInfo(path).absolutePath();
    QStringList said;
    const QString cut = QStringLiteral("上次替换数据库文件（数据恢复或转换页面大小）时程序中断。");
    bool removeLeftovers = true;
    if (hasKept && (!live || !FileReplace::sameFile(path, kept))) {
        // The replace had not finished: the file of before comes back,
        // whatever had taken its name.
        if (live && !verifies(kept, key)) {
            said << cut +
                        QStringLiteral("留下的 %1 无法打开，没有用它替换 %2；两个文件都原样保留，请把它们交给软件维护人员检查。")
                            .arg(nameOf(kept), nameOf(path));
            removeLeftovers = false;
        } else {
            FileReplace::renameOver(kept, path);
            said << cut + QStringLiteral("已把替换前的数据库文件（%1）恢复为 %2，数据库和替换前一样；如果当时在做数据恢复，请重新恢复一次。")
                              .arg(nameOf(kept), nameOf(path));
        }
    } else if (hasKept) {
        QFile::remove(kept);  // a second name of the live file
        said << cut + QStringLiteral("数据库文件没有被替换，和替换前一样。");
    } else if (!live) {
        // No file of before (removed by hand): a new file that checks out
        // is better than none; with none such, nothing is touched.
        removeLeftovers = false;
        for (const QString& file : {restoringPath(path), convertingPath(path)})
            if (QFileInfo(file).isFile() && verifies(file, key)) {
                FileReplace::renameOver(file, path);
                leftovers.removeAll(file);
                removeLeftovers = true;
                said << cut + QStringLiteral("找不到替换前的数据库文件，已把完整的新文件（%1）作为 %2 使用。")
                                  .arg(nameOf(file), nameOf(path));
                break;
            }
        if (!removeLeftovers) {
            QStringList names;
            for (const QString& file : leftovers) names << nameOf(file);
            said << cut + QStringLiteral("找不到数据库文件 %1，留下的 %2 也无法打开，都原样保留。")
                              .arg(nameOf(path), names.join(QStringLiteral("、")));
        }
    } else {
        said << cut + QStringLiteral("数据库文件没有被替换，和替换前一样。");
    }
    if (removeLeftovers && !leftovers.isEmpty()) {
        QStringList names;
        for (const QString& file : leftovers)
            if (QFile::remove(file)) names << nameOf(file);
        if (!names.isEmpty()) said << QStringLiteral("已删除未完成的临时文件：%1。").arg(names.join(QStringLiteral("、")));
    }
    FileReplace::syncFolder(folder);
    return said.join('\n');
}

void rebuildSizeViews(Database& db) {
    for (const QString& sql : SchemaSql::sizeDepotViewStatements(sizePositions(db))) db.exec(sql);
}

}  // namespace DatabaseSetup
