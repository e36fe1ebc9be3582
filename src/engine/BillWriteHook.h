#pragma once

#include <QString>

class Database;
class QDate;
struct BillHead;
struct BillStorage;

// What a bill write causes beyond its own rows: run inside the write's
// transaction, so that either both stand or neither.
class BillWriteHook {
public:
    virtual ~BillWriteHook() = default;
    virtual void afterSave(Database&, const BillStorage&, const BillHead&, bool /*draft*/,
                           const QDate& /*today*/) const {}
    virtual void afterPost(Database&, const BillStorage&, const QString& /*code*/) const {}
    virtual void beforeRemove(Database&, const BillStorage&, const QString& /*code*/) const {}
};
