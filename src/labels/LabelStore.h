#pragma once

#include <QString>
#include <QStringList>

#include "app/RecordSet.h"

class Database;

// What labels show, read from the database: the shop's name and the goods
// variants to label with their names, retail price and barcode.
class LabelStore {
public:
    explicit LabelStore(Database& db) : m_db(db) {}

    // The company name of 公司信息 (tCompany).
    QString shopName();
    // Every variant of these goods items, one row each with quantity 1:
    // goodsCode, goodsName, colorCode, colorName, sizeCode, sizeName,
    // sellPrice, entryCode (empty: no barcode yet), quantity.
    RecordSet goodsVariants(const QStringList& goodsCodes);
    // The variants a bill's lines hold, in the order first entered, with
    // the quantity of each (its lines added up); the same columns.
    RecordSet billVariants(const QString& billCode);

private:
    Database& m_db;
};
