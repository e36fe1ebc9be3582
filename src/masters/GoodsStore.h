#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "app/RecordSet.h"
#include "schema/NewDatabaseRows.h"

class Database;

// The goods catalogue's writes: a goods item with its colours and sizes,
// and a new code following into whatever keeps the old one.
class GoodsStore {
public:
    explicit GoodsStore(Database& db) : m_db(db) {}

    // The columns the goods editor writes, in the order of its values.
    static const QStringList& columns();
    static QList<BoundStatement> deleteStatements(const QString& code);

    QStringList colours(const QString& goodsCode);
    // Every goods item as stored, and every goods item's colours and sizes
    // (goodsCode, colorCode / sizeCode in the order they were chosen): what
    // an import checks its rows against.
    RecordSet allGoods();
    RecordSet allColours();
    RecordSet allSizes();
    QStringList sizes(const QString& goodsCode);
    void insert(const QVariantList& values, const QStringList& colours, const QStringList& sizes);
    // A new code follows everywhere the goods item is kept (RenameStore):
    // bill lines of every kind, opening stock, barcodes; a code or name
    // another item has is refused (DbError).
    void update(const QString& oldCode, const QVariantList& values, const QStringList& colours,
                const QStringList& sizes);

private:
    // The three prices as the audit trail keeps them.
    QString prices(const QString& goodsCode);
    void writeVariants(const QString& code, const QStringList& colours, const QStringList& sizes);
    Database& m_db;
};
