#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "BillKindDef.h"
#include "BillStorage.h"
#include "BillRecord.h"
#include "Money.h"
#include "BillWriteHook.h"
#include "app/RecordSet.h"

class Database;

// The list of a kind's bills on the bill window's left.
struct BillListFilter {
    bool thisMonth = false;  // from the first of the month to today
    QList<BillCondition> conditions;
    // The order-arrival list: no partner join.
    bool plain = false;
};

// Every read and write of a kind's bills, on the tables its storage names.
// Every write is one transaction, with what it causes elsewhere (the
// storage's hooks) and the lot ledger brought up to date inside it: a bill
// is stored whole or not at all. Windows and other bills write through the
// bill service (BillService), which checks a bill before it comes here.
class BillStore {
public:
    // A new bill whose code another bill already has.
    class CodeTaken : public std::runtime_error {
    public:
        CodeTaken() : std::runtime_error("bill code taken") {}
        static QString message() { return QStringLiteral("单据编号已存在，请重新新增单据！"); }
    };
    // A list condition on a column the head table does not have.
    class BadCondition : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };

    BillStore(Database& db, const BillStorage& storage) : m_db(db), m_storage(storage) {}
    const BillStorage& storage() const { return m_storage; }

    // Writes the bill. `replacing`: a stored draft is re-saved under its code
    // (its rows are replaced); otherwise the code must be new. A draft's lines
    // take sign 0, a posted bill's the kind's sign and `today` as saveDate.
    // A kind that delivers orders marks the linked order received once
    // nothing of it is outstanding. Posted lines that bring goods back from
    // a customer (storage receiptsAtCost) carry their cost, worked out from
    // the lines stored before (LotLedger::returnCost).
    void save(const BillHead& head, const QList<BillLine>& lines, bool draft, bool replacing,
              const QDate& today = QDate::currentDate());
    // Posts a stored draft: the head loses its draft mark, the lines take the
    // kind's sign. saveDate is not written. `droppedLines` (the lines' own
    // keys) are deleted first: lines the user removed before posting. Lines
    // that bring goods back from a customer are costed as the post finds
    // the stock.
    void post(const QString& code, const QList<qint64>& droppedLines = {});
    // The bill's lines become `lines` (a kind's write rule that rewrites the
    // lines just written: the adjustment against the book), inside the
    // caller's transaction; `draft` gives them sign 0.
    void replaceLines(const QString& code, const QList<BillLine>& lines, bool draft);
    // A settlement's effect on a bill it lists: the amount paid on it so far,
    // and, once nothing is owed, its settled mark and day.
    void markPaid(const QString& code, Money paid, const QDate& settledOn = {});
    // The settled mark alone (a retail bill keeps no amount paid).
    void markSettled(const QString& code);
    // A stored line's own columns take these values (a settlement line's
    // amounts as its post finds them).
    void setLineValues(qint64 lineId, const QVariantMap& values);
    // The same for a stored bill's head (a settlement's surplus as posted).
    void setHeadValues(const QString& code, const QVariantMap& values);
    // A settlement using up its partner's surplus: the partner's other
    // posted settlements keep none (payLeaveMoney 0).
    void clearSurplus(const QString& partner, const QString& except);

    // Every column of every kind's bills that keeps a master record, once
    // each (from the kind registry, so that a new kind is not forgotten).
    static QList<BillReference> references(MasterRecord record);
    // A master record's code or name changed: every one of those columns
    // holding the old value takes the new one, and the lot ledger follows,
    // in one transaction.
    static void renameReferences(Database& db, MasterRecord record, const QString& oldValue,
                                 const QString& newValue);

    // The day a stored bill was posted (a kind whose posting from the list
    // dates it: the confirmed profit-and-loss bill).
    void markPosted(const QString& code, const QDate& day);
    // A posted bill is a draft again (unconfirmed): its lines stop counting.
    void reopen(const QString& code);
    // Deletes the bill and its lines; an order it delivered is open again
    // when lines of it are outstanding once more.
    void remove(const QString& code, const QDate& today = QDate::currentDate());

    // The kind's caption from tDictBill.
    QString kindCaption();
    // The next free code of the day.
    QString newCode(const QDate& today = QDate::currentDate());
    // The kind's bills, newest first: the code, the draft mark, the date and
    // the shown fields that are head columns, joined to the partner's code
    // and name when the list shows them.
    RecordSet list(const QStringList& fields, PartnerJoin join, const BillListFilter& filter,
                   const QDate& today = QDate::currentDate());
    // The list's statement and its values (for plans and benchmarks).
    QString listStatement(const QStringList& fields, PartnerJoin join, const BillListFilter& filter,
                          const QDate& today, QVariantList& params);
    // The whole head row of a bill (no row when it is not stored).
    RecordSet head(const QString& code);
    // The bill's lines from the kind's line view in their order; an empty
    // code gives no rows with all the columns.
    RecordSet lines(const QString& code);
    // The own keys of a bill's stored lines, in line order.
    QList<qint64> lineKeys(const QString& code);
    // The depot of the kind's latest bill (empty when none).
    QString lastDepot();
    // Whether the catalogue has this goods code.
    bool goodsExists(const QString& goodsCode);
    // The head table's columns (what list conditions may name).
    const QStringList& headColumns();


private:
    QString column(HeadField field) const { return m_storage.headColumn(field); }
    // `date`: the bill's date, which the cost of goods coming back is
    // worked out for (posted lines of a kind whose receipts enter at cost).
    void insertLines(const QString& code, const QList<BillLine>& lines, bool draft, const QString& date);
    // A line of this quantity, posted, brings goods back from a customer.
    bool bringsGoodsBack(double number) const;
    // Gives the stored lines of a bill about to be posted their cost (the
    // others none).
    void costStoredLines(const QString& code);
    // A stored bill's date as the head keeps it (empty when none).
    QString storedDate(const QString& code);
    // The link stored on a bill (empty when none or the kind keeps none).
    QString storedLink(const QString& code);

    Database& m_db;
    BillStorage m_storage;
    QStringList m_headColumns;
};
