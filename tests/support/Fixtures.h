#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Small fixtures written straight into the tables, the way the program's
// own windows store them.
namespace Fixtures {

void addColor(Database& db, const QString& code, const QString& name, int position = 0);
void addSize(Database& db, const QString& code, const QString& name, int rowPosition, int colPosition);
void addDepot(Database& db, const QString& code, const QString& name);
// A supplier ("provider") or a customer ("custom") with that code and name.
void addPartner(Database& db, const QString& side, const QString& code, const QString& name);
// A goods item offered in the given colour and size codes.
void addGoods(Database& db, const QString& code, const QString& name, const QStringList& colorCodes,
              const QStringList& sizeCodes, double buyPrice = 0, double sellPrice = 0);

struct Line {
    QString goods;
    QString color;
    QString size;
    double number = 0;
    double price = 0;
    double discount = 1;
};

struct Bill {
    int kind = 1;  // bill kind id (BillKindId)
    QString code;
    QString date = "2026-12-01";
    QString depot;    // depot the goods leave or enter
    QString toDepot;  // transfers: depot the goods enter
    QString partner;
    bool draft = false;
    QList<Line> lines;
};

// Writes the head and lines into the kind's tables; lines take sign 0 for a
// draft and the kind's posted sign otherwise.
void addBill(Database& db, const Bill& bill);
// The same with a code of its own ("B1", "B2", ...) and partner "甲".
void addNumberedBill(Database& db, int kind, const QString& date, const QString& depot,
                     const QList<Line>& lines, bool draft = false, const QString& toDepot = {});

}  // namespace Fixtures
