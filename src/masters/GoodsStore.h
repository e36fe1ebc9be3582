#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "schema/NewDatabaseRows.h"

class Database;

// The goods catalogue's writes: a goods item with its colours and sizes,
// and the cascade of a new code into the bill lines and the opening stock.
class GoodsStore {
public:
    explicit GoodsStore(Database& db) : m_db(db) {}

    // The columns the goods editor writes, in the order of its values.
    static const QStringList& columns();
    static QList<BoundStatement> deleteStatements(const QString& code);

    QStringList colours(const QString& goodsCode);
    QStringList sizes(const QString& goodsCode);
    // Another goods item than `except` with this code or this name.
    bool codeOrNameTaken(const QString& code, const QString& name, const QString& except);
    bool nameTaken(const QString& name);

    void insert(const QVariantList& values, const QStringList& colours, const QStringList& sizes);
    // Bill lines of both line tables, profit-and-loss lines and opening stock
    // follow a new code; barcodes keep the code they were made with.
    void update(const QString& oldCode, const QVariantList& values, const QStringList& colours,
                const QStringList& sizes);

private:
    void writeVariants(const QString& code, const QStringList& colours, const QStringList& sizes);
    Database& m_db;
};
