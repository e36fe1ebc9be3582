#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "RecordSet.h"

class Database;

// One change to what the shop has posted, as the audit trail keeps it.
struct AuditEntry {
    QString action;   // one of AuditTrail's action captions
    QString docKind;  // the bill kind ("进货单") or what the record is ("货品", "操作员")
    QString docCode;
    QString summary;  // one line: what a reader of the list needs first
    QString before;   // what the document held before the change (empty: nothing)
    QString after;    // what it holds after (empty: nothing, as after a delete)
    // Empty: the operator working on the connection (Database::actorCode).
    QString operatorCode;
    QString operatorName;
};

// The audit trail (tAuditLog): written by the stores that make a change, in
// the change's own transaction, so that a change stands with its trace or
// neither stands. Rows are only ever added; the file refuses to change or
// delete one.
class AuditTrail {
public:
    // What was done, as the list and its filter show it.
    static const QString Post;          // a bill posted (settlements too)
    static const QString EditPosted;    // a posted bill saved again
    static const QString Delete;        // a bill deleted
    static const QString Backup;
    static const QString Restore;
    static const QString Initialise;    // 数据初始化
    static const QString OperatorAdd;
    static const QString OperatorEdit;  // the operator's record or rights
    static const QString OperatorDelete;
    static const QString Password;      // a password changed (never the password itself)
    static const QString GoodsPrice;
    static const QString Options;       // 选项设置
    static QStringList actions();

    explicit AuditTrail(Database& db) : m_db(db) {}

    // Adds the entry. It opens no transaction of its own: the caller's
    // change and this row are committed together.
    void write(const AuditEntry& entry, const QDateTime& when = QDateTime::currentDateTime());

    struct Filter {
        QDate from, to;        // by the day written, both included; invalid: open
        QString operatorName;  // empty: everyone
        QString action;        // empty: every action
    };
    // The entries the filter lets through, newest first: ID, logTime,
    // operatorName, action, docKind, docCode, summary.
    RecordSet list(const Filter& filter);
    // One entry's texts: before, after (no row when there is none).
    RecordSet texts(qint64 id);
    // The operators named in the trail, for the filter's list.
    QStringList operatorNames();

private:
    Database& m_db;
};
