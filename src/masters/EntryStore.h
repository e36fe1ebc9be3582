#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include "BarcodeRule.h"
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

    // Which goods a batch takes: the goods items named, those of a goods
    // kind and the kinds below it (tKind code prefix), or every goods item.
    struct Scope {
        enum class Kind { Goods, GoodsKind, All };
        Kind kind = Kind::All;
        QStringList goodsCodes;  // Kind::Goods
        QString kindCode;        // Kind::GoodsKind
    };
    // The variants of the goods in scope, each colour × size of a goods item
    // (a goods item without colours or sizes gives rows with those codes
    // empty), in goods, colour and size order: goodsCode, goodsName,
    // colorCode, colorName, sizeCode, sizeName, sellPrice and entryCode (the
    // variant's barcode, empty when it has none).
    RecordSet variants(const Scope& scope);

    // What a batch did.
    struct BatchResult {
        int goods = 0;      // goods items in scope
        int made = 0;       // barcodes written
        int madeGoods = 0;  // goods items that got one or more
        int kept = 0;       // variants that had a barcode and kept it
        QStringList refused;  // generated codes another variant already has
        // The owner's summary, in Chinese.
        QString summary() const;
    };
    // A barcode by the rule for every variant in scope that has none, in one
    // transaction; variants with a barcode keep it, and a generated code
    // that already names another variant is left out and listed.
    BatchResult generateMissing(const Scope& scope, BarcodeRule::Order order);

private:
    Database& m_db;
};
