#include "DatabaseSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sqlite3.h>

#include "Database.h"
#include "FileReplace.h"
#include "LotLedger.h"
#include "MoveSummary.h"
#include "PasswordHash.h"
#include "SetupProgress.h"
#include "Transaction.h"
#include "schema/BillKinds.h"
#include "schema/LayoutRows.h"
#include "schema/LedgerSql.h"
#include "schema/NewDatabaseRows.h"
#include "schema/SchemaSql.h"
#include "schema/AuditSql.h"
#include "schema/SummarySql.h"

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

// Tells `progress` the steps of one stage as they begin.
class Steps {
public:
    Steps(SetupProgress* progress, const QString& stage) : m_progress(progress), m_stage(stage) {}
    void operator()(const char* what, int done = 0, int total = 0) const {
        if (m_progress) m_progress->step(m_stage, QString::fromUtf8(what), done, total);
    }

private:
    SetupProgress* m_progress;
    QString m_stage;
};

// While it lives, the engine calls `progress->working()` every thousand
// instructions of a statement on the connection, long ones included (a few
// microseconds apart: the receiver decides when to draw).
class EngineTicks {
public:
    EngineTicks(Database& db, SetupProgress* progress) : m_handle(progress ? db.handle() : nullptr) {
        if (m_handle) sqlite3_progress_handler(m_handle, kInstructions, &EngineTicks::tick, progress);
    }
    ~EngineTicks() {
        if (m_handle) sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    }
    EngineTicks(const EngineTicks&) = delete;
    EngineTicks& operator=(const EngineTicks&) = delete;

private:
    static constexpr int kInstructions = 1000;
    static int tick(void* progress) {
        try {
            static_cast<SetupProgress*>(progress)->working();
        } catch (...) {
            // nothing may leave through the engine; the statement goes on
        }
        return 0;
    }
    sqlite3* m_handle;
};

}  // namespace

namespace DatabaseSetup {

void populate(Database& db) {
    Transaction tx(db);
    for (const QString& sql : SchemaSql::tableStatements()) db.exec(sql);
    for (const QString& sql : SchemaSql::indexStatements()) db.exec(sql);
    for (const QString& sql : LedgerSql::statements()) db.exec(sql);
    for (const QString& sql : SummarySql::statements()) db.exec(sql);
    for (const QString& sql : AuditSql::statements()) db.exec(sql);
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

void addMissingBillKinds(Database& db) {
    // A kind added since the file was made gets its numbering row; a row
    // the shop renamed or re-prefixed stays as it is.
    for (const BillKind& kind : billKinds())
        db.exec("INSERT INTO tDictBill (id, caption, billType) SELECT ?, ?, ?"
                " WHERE NOT EXISTS (SELECT 1 FROM tDictBill WHERE id = ?)",
                {kind.id, kind.caption, kind.prefix, kind.id});
}

void addMissingIndexes(Database& db) {
    static const char* const added[] = {"ixCashMoveDate"};
    for (const QString& index : SchemaSql::indexStatements())
        for (const char* name : added)
            if (index.contains(QLatin1String(" ") + name + " "))
                db.exec(QString(index).replace("CREATE INDEX", "CREATE INDEX IF NOT EXISTS"));
}

void upgrade(Database& db, SetupProgress* progress) {
    const int version = db.scalar("SELECT DBVersion FROM tSoftMessage LIMIT 1").toInt();
    if (version > NewDatabaseRows::kSchemaVersion)
        throw DbError(QStringLiteral("数据库版本高于本程序，请使用新版程序打开。"));
    if (version == NewDatabaseRows::kSchemaVersion) {
        addMissingLayouts(db);
        addMissingBillKinds(db);
        // A file of this version made before the opening day was kept.
        if (!db.query("SELECT * FROM tSoftMessage LIMIT 0").hasColumn("OpeningDate")) rebuildTable(db, "tSoftMessage");
        return;
    }
    Transaction tx(db);
    const EngineTicks ticks(db, progress);
    const Steps step(progress, QStringLiteral("正在升级数据库…"));
    if (version < 9) step("正在为单据明细添加成本列…");
    // The lines' cost of goods back from a customer (version 9), before any
    // step reads the lines as the ledger moves them.
    if (version < 9)
        for (const char* table : {"tBillDetail", "tRetailDetail"})
            if (!db.query(QString("SELECT * FROM %1 LIMIT 0").arg(table)).hasColumn("costPrice"))
                db.exec(QString("ALTER TABLE %1 ADD COLUMN costPrice REAL").arg(table));
    // The movement summary and what the ledger's log keeps for it (version
    // 11), before any step rebuilds the ledger (which rebuilds the summary).
    if (version < 11) {
        for (const QString& sql : SummarySql::dropStatements() + SummarySql::statements()) db.exec(sql);
        if (version >= 6) {
            const RecordSet log = db.query("SELECT * FROM tLotChange LIMIT 0");
            for (const char* column : {"billType TEXT", "custName TEXT", "money REAL", "linePrice REAL",
                                       "costPrice REAL"})
                if (!log.hasColumn(QString(column).section(' ', 0, 0)))
                    db.exec(QString("ALTER TABLE tLotChange ADD COLUMN %1").arg(column));
        }
    }
    // Steps from each older version to the next, in order.
    if (version < 2) step("正在整理仓库、账户和职员表…");
    if (version < 2)  // depots, accounts and employees are listed in the order they were entered
        for (const char* table : {"tDepot", "Dict_bank", "tEmployee"}) rebuildTable(db, table);
    if (version < 3) step("正在重建按尺码的库存视图…");
    if (version < 3)  // the stock-by-size view sums before it joins the names
        rebuildSizeViews(db);
    if (version < 4) step("正在建立单据日期索引…");
    if (version < 4)  // the bill and line lists read heads in date order
        for (const QString& index : SchemaSql::indexStatements())
            if (index.contains("ixBillDate") || index.contains("ixRetailDate"))
                db.exec(QString(index).replace("CREATE INDEX", "CREATE INDEX IF NOT EXISTS"));
    // Which sizes the lines use (version 7): the lines the ledger counts
    // through its scopes, the others through an index of their own.
    if (version < 7) step("正在更新尺码索引…");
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
    if (version < 7) step(version < 6 ? "正在建立库存账…" : "正在更新库存账索引…");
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
    if (version < 8) step("正在更新单据选项…");
    if (version < 8) {
        rebuildTable(db, "tSoftMessage");
        db.exec("UPDATE tSoftMessage SET AskNegativeStock = 1, CheckoutSettles = 0");
    }
    // Goods back from a customer enter stock at what they cost (version 9):
    // the lines keep that cost, the triggers log it as the movement's price,
    // and the ledger is built again with it.
    if (version < 9) step("正在计算退货的成本…");
    if (version < 9) {
        for (const QString& sql : LedgerSql::dropTriggerStatements()) db.exec(sql);
        LotLedger::costReturns(db);
        step("正在重建库存账…");
        for (const QString& sql : LedgerSql::triggerStatements()) db.exec(sql);
        LotLedger::rebuild(db);
    }
    // The customer a new counter sale is made out to (version 10): a file
    // kept so far names none until the shop chooses one.
    if (version < 10) step("正在更新店铺设置…");
    if (version < 10) rebuildTable(db, "tSoftMessage");
    // The log's triggers write what the summary needs (the partner's
    // changes too); what they logged before is applied, then the summary is
    // built from every line.
    if (version < 11) step("正在建立销售汇总…");
    if (version < 11) {
        for (const QString& sql : LedgerSql::dropTriggerStatements()) db.exec(sql);
        LotLedger::applyPending(db);
        for (const QString& sql : LedgerSql::triggerStatements()) db.exec(sql);
        // a ledger built again above (version 9) built the summary with it
        if (version >= 9) MoveSummary::rebuild(db);
    }
    // Each goods item's totals per kind over all dates (version 12): the
    // average purchase price without reading the years of the shop.
    if (version == 11) {
        step("正在建立销售汇总…");
        MoveSummary::rebuild(db);
    }
    // The audit trail (version 13): it starts empty. The opening stock
    // kind and the shop's opening day came with it.
    if (version < 13) {
        step("正在建立操作日志…");
        for (const QString& sql : AuditSql::createIfMissingStatements()) db.exec(sql);
        rebuildTable(db, "tSoftMessage");
    }
    db.exec("UPDATE tSoftMessage SET DBVersion = ?", {QString::number(NewDatabaseRows::kSchemaVersion)});
    addMissingLayouts(db);
    addMissingBillKinds(db);
    step("正在保存升级后的数据库…");
    tx.commit();
}

// Tables every database of the program has.
const char* const kProgramTables[] = {"tSoftMessage", "tBill", "tBillDetail", "tRetail", "tRetailDetail",
                                      "tGoods",       "tDepot", "tFieldShow", "tDictBill", "tUser"};

bool hasProgramTables(Database& db) {
    for (const char* table : kProgramTables)
        if (db.scalar(SqlDialect::tableExists(db.engine()), {QString(table)}).toInt() == 0)
            return false;
    return true;
}

namespace {
// How thoroughly the engine checks a file: every page and every index
// against its table, or every page alone (a copy the engine just made
// from a database that passed the same).
enum class EngineCheck { Integrity, Quick };

// Opens `db` on `path` and checks what verifyFile and verifyCopy share.
void checkFile(Database& db, const QString& path, const QString& key, EngineCheck check,
               SetupProgress* progress = nullptr) {
    try {
        db.open(path, key);
    } catch (const DbError&) {
        throw DbError(QStringLiteral("文件不是本程序的数据库，或密码不符"));
    }
    if (!hasProgramTables(db)) throw DbError(QStringLiteral("文件中没有本程序的数据表"));
    {
        const EngineTicks ticks(db, progress);
        const QString said =
            db.scalar(check == EngineCheck::Integrity ? "PRAGMA integrity_check" : "PRAGMA quick_check").toString();
        if (said != "ok") throw DbError(QStringLiteral("文件已损坏"));
    }
    const int version = db.scalar("SELECT DBVersion FROM tSoftMessage LIMIT 1").toInt();
    if (version > NewDatabaseRows::kSchemaVersion) throw DbError(QStringLiteral("文件来自更新版本的程序"));
}

// A bill table as the user knows it: its name, the kinds it keeps, head or lines.
QString describeBillTable(const QString& table) {
    QStringList kinds;
    bool lines = false;
    for (const BillKind& kind : billKinds())
        if (kind.headTable == table || kind.lineTable == table) {
            kinds << kind.caption;
            lines = kind.lineTable == table;
        }
    const QString whose = kinds.size() > 1 ? kinds.first() + QStringLiteral("等") : kinds.value(0);
    return QStringLiteral("%1（%2的%3）").arg(table, whose, lines ? QStringLiteral("明细") : QStringLiteral("表头"));
}
}  // namespace

void verifyFile(const QString& path, const QString& key) {
    Database db;
    checkFile(db, path, key, EngineCheck::Integrity);
}

QStringList billTables() {
    QStringList tables;
    for (const BillKind& kind : billKinds())
        for (const QString& table : {kind.headTable, kind.lineTable})
            if (!tables.contains(table)) tables << table;
    return tables;
}

TableRows billTableRows(Database& db) {
    TableRows rows;
    for (const QString& table : billTables())
        rows.insert(table, db.scalar("SELECT count(*) FROM \"" + table + "\"").toLongLong());
    return rows;
}

TableRows copyDatabase(Database& live, Database& copy, const std::function<void(int, int)>& progress) {
    // The engine copies nothing from a connection in the middle of a write
    // (it would wait for ever): the write is finished first.
    if (live.transactionDepth() > 0) throw DbError(QStringLiteral("数据库正在保存数据，请稍后再备份"));
    // A read transaction (deferred: it takes no write lock) that the
    // engine's copy runs in.
    live.exec("BEGIN");
    try {
        const TableRows rows = billTableRows(live);
        live.backupTo(copy, progress);
        live.exec("COMMIT");
        return rows;
    } catch (...) {
        try {
            live.exec("ROLLBACK");
        } catch (const DbError&) {
        }
        throw;
    }
}

void verifyCopy(const QString& path, const QString& key, const TableRows& expected) {
    Database db;
    checkFile(db, path, key, EngineCheck::Quick);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const qint64 copied = db.scalar("SELECT count(*) FROM \"" + it.key() + "\"").toLongLong();
        if (copied != it.value())
            throw DbError(QStringLiteral("备份文件与数据库不一致：%1在数据库中有 %2 行，在备份文件中有 %3 行。"
                                         "这次备份没有保存，之前的备份保持不变；请再备份一次，仍然不一致时请检查磁盘。")
                              .arg(describeBillTable(it.key()))
                              .arg(it.value())
                              .arg(copied));
    }
}

namespace {
// Rows of every table: what a converted file must hold as the old one did.
// `step` hears each table counted.
QHash<QString, qint64> tableRows(Database& db, const std::function<void(int done, int total)>& step = {}) {
    QHash<QString, qint64> rows;
    QStringList names;
    const RecordSet tables = db.query("SELECT name FROM sqlite_master WHERE type = 'table'");
    for (int i = 0; i < tables.rowCount(); ++i)
        if (!tables.value(i, 0).toString().startsWith("sqlite_")) names << tables.value(i, 0).toString();
    for (int i = 0; i < names.size(); ++i) {
        if (step) step(i, names.size());
        rows.insert(names[i], db.scalar("SELECT count(*) FROM \"" + names[i] + "\"").toLongLong());
    }
    return rows;
}
}  // namespace

bool convertPages(Database& db, const QString& key, SetupProgress* progress) {
    if (db.pageSize() == Database::kPageSize) return false;
    const QString path = db.path();
    const QString converted = convertingPath(path);
    const Steps step(progress, QStringLiteral("正在转换数据库文件…"));
    QFile::remove(converted);
    try {
        FileReplace::reach(FileReplace::Step::Write);
        QHash<QString, qint64> before;
        {
            const EngineTicks ticks(db, progress);
            step("正在写入新的数据库文件…");
            db.exportTo(converted, key);
            step("正在清点原文件的数据…");
            before = tableRows(db);
        }
        step("正在检查新的数据库文件…");
        {
            Database copy;
            checkFile(copy, converted, key, EngineCheck::Integrity, progress);
            const EngineTicks ticks(copy, progress);
            const auto counting = [&](int done, int total) { step("正在核对新文件中每张表的行数…", done, total); };
            if (copy.pageSize() != Database::kPageSize || tableRows(copy, counting) != before)
                throw DbError(QStringLiteral("转换后的数据与原文件不一致"));
        }
        step("正在用新文件替换原文件…");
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
