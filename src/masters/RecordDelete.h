#pragma once

#include <QList>
#include <QString>

#include "schema/NewDatabaseRows.h"

class Database;
class QWidget;

// The delete of a master record, for both list bases: a record still in
// use is refused with `inUse` (what uses it); otherwise asks
// "<questionStart>】 的记录嘛？", runs the statements in one transaction, says
// "删除失败！" when the engine refuses. False when nothing was tried (the
// list need not be read again).
bool deleteRecord(QWidget* parent, Database& db, const QString& questionStart,
                  const QList<BoundStatement>& statements, const QString& inUse = {});
