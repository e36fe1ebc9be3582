/*
 * A non-empty inUse text is shown and nothing is deleted. Otherwise the user confirms, and all
 * statements run in one transaction, so a DbError partway through commits none of them. The result
 * is true once a delete has been tried, even when it failed.
 */
#include "RecordDelete.h"

#include "app/Database.h"
#include "app/MessageService.h"
#include "app/Transaction.h"

bool deleteRecord(QWidget* parent, Database& db, const QString& questionStart,
                  const QList<BoundStatement>& statements, const QString& inUse) {
    const QString tip = QStringLiteral("提示");
    if (!inUse.isEmpty()) {
        MessageService::information(parent, inUse, tip);
        return false;
    }
    if (MessageService::question(parent, questionStart + QStringLiteral("】 的记录嘛？"), tip,
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 MessageService::Icon::Information) != QMessageBox::Ok)
        return false;
    try {
        Transaction tx(db);
        for (const BoundStatement& st : statements) db.exec(st.sql, st.params);
        tx.commit();
    } catch (const DbError&) {
        MessageService::error(parent, QStringLiteral("删除失败！"), tip);
    }
    return true;
}
