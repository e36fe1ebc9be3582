#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <stdexcept>

#include "app/RecordSet.h"
#include "schema/BillKinds.h"

class Database;

// A bill head as the bill windows hold it.
struct BillHead {
    QString code;
    QString partner;  // custName
    QString oldBill;  // hand-written number
    QString depot;
    QString toDepot;  // transfers: the depot the goods enter
    QString handler;  // f_user
    QString maker;
    QDate date;  // makerDate
    QString remark;
    QString orderCode;    // GLbillcode
    QVariant totalMoney;  // null: the field was blank
    QVariant payMoney;
    QVariant rebateMoney;
};

// A working line: goods by code, colour and size by name.
struct BillLine {
    QString goodsCode;
    QString colorName;
    QString sizeName;
    double number = 0;
    double discount = 1;
    double price = 0;
    double money = 0;
};

// Saving, posting and deleting the bills of tBill / tBillDetail. Every
// operation is one transaction: a bill is stored whole or not at all.
class BillStore {
public:
    // A new bill whose code another bill already has.
    class CodeTaken : public std::runtime_error {
    public:
        CodeTaken() : std::runtime_error("bill code taken") {}
        static QString message() { return QStringLiteral("单据编号已存在，请重新新增单据！"); }
    };

    BillStore(Database& db, const BillKind& kind) : m_db(db), m_kind(kind) {}

    // Writes the bill. `replacing`: a stored draft is re-saved under its code
    // (its rows are replaced); otherwise the code must be new. A draft's lines
    // take sign 0, a posted bill's the kind's sign and today's saveDate. When
    // the bill delivers an order (`deliveringKind` given) and nothing of the
    // order is outstanding afterwards, the order is marked received.
    void save(const BillHead& head, const QList<BillLine>& lines, bool draft, bool replacing,
              const QDate& today = QDate::currentDate());
    // Posts a stored draft: the head loses its draft mark, the lines take the
    // kind's sign. saveDate is not written. `droppedLines` (BillDetailID) are
    // deleted first: lines the user removed before posting.
    void post(const QString& code, const QList<qint64>& droppedLines = {});
    // Deletes the bill and its lines.
    void remove(const QString& code);

    // The order's lines still awaited: goodsCode, colorCode, sizeCode,
    // number (outstanding quantity > 0), with price and discount of the line.
    // Delivered = lines of bills of `deliveringKind` naming the order, drafts included.
    static RecordSet outstandingLines(Database& db, const QString& orderCode, const QString& deliveringKind);

private:
    Database& m_db;
    const BillKind& m_kind;
};
