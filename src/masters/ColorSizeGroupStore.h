#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/RecordSet.h"
#include "schema/NewDatabaseRows.h"

class Database;

// The colour-size groups (tColorSizes with their colours in tColors and
// sizes in tSizes), and the colour and size dictionaries the choosers list.
class ColorSizeGroupStore {
public:
    explicit ColorSizeGroupStore(Database& db) : m_db(db) {}

    static QString listStatement() { return "SELECT * FROM tColorSizes ORDER BY colorSizesCode"; }
    static QList<BoundStatement> deleteStatements(const QString& code);

    // All colours in their order, all sizes in the size grid's order.
    RecordSet allColours();
    RecordSet allSizes();
    // A group's colour and size codes in the order they were chosen.
    QStringList groupColours(const QString& groupCode);
    QStringList groupSizes(const QString& groupCode);
    QStringList groupNames();
    QString groupCode(const QString& groupName);

    // Writes a group with its colours and sizes; `oldCode` empty: a new group.
    void write(const QString& oldCode, const QString& code, const QString& name, const QString& remark,
               const QStringList& colours, const QStringList& sizes);

private:
    Database& m_db;
};
