/*
 * Writes and reads the tAuditLog table through the one Database reference given at construction.
 * write() inserts one entry with bound values, and fills in the connection's actor when the entry
 * names no operator. It opens no transaction, so its row lands in whatever transaction the caller
 * holds. The readers add optional filters to one query over the same table, or fetch a single
 * entry's texts.
 */
#include "AuditTrail.h"

#include "Database.h"

// These captions are the stored action values, and list() matches them by exact equality, so rows
// written under a caption's earlier text no longer match a changed caption.
const QString AuditTrail::Post = QStringLiteral("单据过账");
const QString AuditTrail::EditPosted = QStringLiteral("修改已过账单据");
const QString AuditTrail::Delete = QStringLiteral("删除单据");
const QString AuditTrail::Backup = QStringLiteral("数据库备份");
const QString AuditTrail::Restore = QStringLiteral("数据库恢复");
const QString AuditTrail::Initialise = QStringLiteral("数据初始化");
const QString AuditTrail::OperatorAdd = QStringLiteral("新增操作员");
const QString AuditTrail::OperatorEdit = QStringLiteral("修改操作员及权限");
const QString AuditTrail::OperatorDelete = QStringLiteral("删除操作员");
const QString AuditTrail::Password = QStringLiteral("修改密码");
const QString AuditTrail::GoodsPrice = QStringLiteral("货品调价");
const QString AuditTrail::Options = QStringLiteral("选项设置");

// All twelve captions in one fixed order, as the filter offers them.
QStringList AuditTrail::actions() {
    return {Post,       EditPosted,   Delete,         Backup,   Restore,    Initialise,
            OperatorAdd, OperatorEdit, OperatorDelete, Password, GoodsPrice, Options};
}

void AuditTrail::write(const AuditEntry& e, const QDateTime& when) {
    // Only an entry with both operator fields empty is credited to the connection's actor; naming
    // just one keeps the entry's pair, the empty one stored as NULL.
    const bool own = e.operatorCode.isEmpty() && e.operatorName.isEmpty();
    // Empty texts go in as NULL, so operatorNames(), which skips NULL, never offers an empty name.
    const auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    m_db.exec("INSERT INTO tAuditLog (logTime, operatorCode, operatorName, action, docKind, docCode, summary,"
              " before, after) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {when.toString("yyyy-MM-dd HH:mm:ss"), orNull(own ? m_db.actorCode() : e.operatorCode),
               orNull(own ? m_db.actorName() : e.operatorName), e.action, orNull(e.docKind), orNull(e.docCode),
               orNull(e.summary), orNull(e.before), orNull(e.after)});
}

RecordSet AuditTrail::list(const Filter& filter) {
    QString sql =
        "SELECT ID, logTime, operatorName, action, docKind, docCode, summary FROM tAuditLog WHERE 1 = 1";
    QVariantList params;
    if (filter.from.isValid()) {
        sql += " AND logTime >= ?";
        // The bound compares as text against logTime's 'yyyy-MM-dd HH:mm:ss': the ISO date is a
        // prefix of every time on that day, and those sort after it, so the whole `from` day
        // passes.
        params << filter.from.toString(Qt::ISODate);
    }
    if (filter.to.isValid()) {
        sql += " AND logTime < ?";
        // The day after `to` is taken as an exclusive bound: with `to` as day N, the bound is day
        // N+1's ISO text, and every 'day N hh:mm:ss' sorts below it, so `to` itself is included.
        params << filter.to.addDays(1).toString(Qt::ISODate);
    }
    if (!filter.operatorName.isEmpty()) {
        sql += " AND operatorName = ?";
        params << filter.operatorName;
    }
    if (!filter.action.isEmpty()) {
        sql += " AND action = ?";
        params << filter.action;
    }
    return m_db.query(sql + " ORDER BY ID DESC", params);
}

// The before and after texts are fetched one entry at a time; list() does not select them.
RecordSet AuditTrail::texts(qint64 id) {
    return m_db.query("SELECT before, after FROM tAuditLog WHERE ID = ?", {id});
}

QStringList AuditTrail::operatorNames() {
    return m_db
        .query("SELECT DISTINCT operatorName FROM tAuditLog WHERE operatorName IS NOT NULL ORDER BY operatorName")
        .texts();
}
