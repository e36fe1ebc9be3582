#pragma once

#include <QString>
#include <QStringList>

class Database;

// Reads of the catalogue that the bill windows make while lines are
// entered, and the name lists of their header.
class GoodsCatalogue {
public:
    explicit GoodsCatalogue(Database& db) : m_db(db) {}

    // The goods code as stored (the catalogue's letter case); empty when unknown.
    QString storedCode(const QString& goodsCode);
    // The goods item's colours in the colour order, its sizes in the size grid's order.
    QStringList colourNames(const QString& goodsCode);
    QStringList sizeNames(const QString& goodsCode);
    // The depots and the staff, in the order they were entered.
    QStringList depotNames();
    QStringList employeeNames();

private:
    QStringList column(const QString& sql, const QString& value = {});
    Database& m_db;
};
