#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Database;

// Reads of the catalogue that the bill windows make while lines are
// entered, and the name lists of their header.
class GoodsCatalogue {
public:
    explicit GoodsCatalogue(Database& db) : m_db(db) {}

    // A goods item as a bill takes it: name, stopped or not, one of its
    // prices ("buyPrice", "tradePrice", "sellPrice"; empty: none).
    struct Item {
        bool found = false;
        QString name;
        bool stopped = false;
        double price = 0;
    };
    Item item(const QString& goodsCode, const QString& priceColumn = {});
    // The variant of a barcode whose goods are not stopped.
    struct Scan {
        bool found = false;
        QString goodsCode, goodsName, colorName, sizeName;
        double price = 0;
    };
    Scan barcode(const QString& entryCode, const QString& priceColumn);
    // The goods item's colours (code, name) in the colour order and its sizes
    // in the size grid's order.
    QList<QPair<QString, QString>> colours(const QString& goodsCode);
    QList<QPair<QString, QString>> sizes(const QString& goodsCode);

    // The goods code as stored (the catalogue's letter case); empty when unknown.
    QString storedCode(const QString& goodsCode);
    // The goods item's colours in the colour order, its sizes in the size grid's order.
    QStringList colourNames(const QString& goodsCode);
    QStringList sizeNames(const QString& goodsCode);
    // Every colour and size of the dictionaries, in their order.
    QStringList allColourNames();
    QStringList allSizeNames();
    // The depots and the staff, in the order they were entered.
    QStringList depotNames();
    QStringList employeeNames();

private:
    QStringList column(const QString& sql, const QString& value = {});
    Database& m_db;
};
