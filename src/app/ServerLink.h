#pragma once

#include <QString>
#include <QVariantList>

#include "RecordSet.h"

// A connection to a database server that a Database stands on instead of
// its file (server/ServerConnection is the one there is). Statements come
// in the program's form, "?" for every value; the link numbers and binds
// them, and throws DbError for a statement the server refuses.
class ServerLink {
public:
    virtual ~ServerLink() = default;
    // Runs one statement; its rows when `rows` (nothing otherwise).
    virtual RecordSet run(const QString& sql, const QVariantList& params, bool rows) = 0;
    // Rows the last INSERT, UPDATE or DELETE changed.
    virtual int changes() const = 0;
    // Where the data is, as the status bar names it ("服务器 host:port/db").
    virtual QString description() const = 0;
};
