#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include "app/RecordSet.h"
#include "schema/NewDatabaseRows.h"

class Database;

// The barcodes of the goods variants (tGoodsEntry): one barcode a variant.
class EntryStore {
public:
    explicit EntryStore(Database& db) : m_db(db) {}

    // The barcode list with goods, colour and size names; `contains` holds
    // the search texts by column (goodsCode, goodsName, colorCode,
    // colorName, sizeCode, sizeName), each matched literally.
    static QString listStatement(const QMap<QString, QString>& contains, QVariantList& params);
    static QList<BoundStatement> deleteStatements(const QString& code);

    bool exists(const QString& code);
    // Every barcode: entryCode, goodsCode, colorCode, sizeCode.
    RecordSet allBarcodes();
    // The barcode of a variant; null when it has none.
    QVariant variantBarcode(const QString& goods, const QString& colour, const QString& size);
    void insert(const QString& code, const QString& goods, const QString& colour, const QString& size);
    void update(const QString& oldCode, const QString& code, const QString& goods, const QString& colour,
                const QString& size);
    void rename(const QVariant& current, const QString& code);
    // The goods item of this name and its variants: goodsCode, goodsName,
    // colorCode, colorName, sizeCode, sizeName in colour and size order.
    RecordSet variantsOfGoodsNamed(const QString& name);

private:
    Database& m_db;
};
