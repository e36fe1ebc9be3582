#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <utility>

#include "BillRecord.h"
#include "BillStorage.h"

// A check the bill service runs before a write, in the order the kind
// lists them.
struct BillCheck {
    enum class What {
        Partner,
        Depot,
        ToDepot,
        DifferentDepots,
        HasLines,
        GoodsLines,
        Account,             // the head's account (extra balanceKind) is one of the list
        LinkedSettlement,    // a link, when given, names a stored settlement
        LineAccounts,        // every line's account (extra moveObjectCode) is one of the list
        ExpenseObject,       // who an expense is paid for or by is named, and on its list
        ExpenseAccount,      // an expense the shop pays names its account
        ReturnWithinSource,  // a return takes back no more of a variant than its source bill has left
        SettledBills,        // every line names a posted bill of the partner and pays no more than its total
        PositiveTotal,       // the head's total is an amount above 0
        UnsettledWhenSaved,  // a bill a settlement lists is kept as it is
        OnePerPartner,       // no other bill of the kind names the partner
        OnePerAccount,       // no other bill of the kind (nor another line) names a line's account
    };
    What what;
    QString message;  // what the refusal says (GoodsLines has its own per line)
    // The check is skipped while the head's extra `skipColumn` holds
    // `skipValue` (a settlement of an advance settles no bills).
    QString skipColumn = {};
    QString skipValue = {};
    // A check of what is typed by hand: a bill another one writes skips it
    // (an account move an expense books links the expense, not a settlement).
    bool byHandOnly = false;
};

// A column of a kind's bills that keeps a master record's code or name, on
// the rows where each `when` column holds its value (the kind's own rows of
// a table kinds share, the side an expense names); no condition: every row.
struct BillReference {
    QString table;
    QString column;
    QList<std::pair<QString, QString>> when;

    bool operator==(const BillReference& o) const {
        return table == o.table && column == o.column && when == o.when;
    }
};

// A head column of a kind's own that keeps a master record's name while
// another head column holds `whenValue` (an expense's object is a supplier
// when chooseObject is "供应商").
struct HeadReference {
    MasterRecord record;
    QString column;
    QString whenColumn;
    QString whenValue;
};

// Everything about one bill kind that is not about its window: where its
// bills are stored, what a bill must hold to be written, which values its
// lines may carry, and which right governs it. The window's description
// (trading/BillKindDescription) adds what is only about the window.
struct BillKindDef {
    BillStorage storage;
    QList<BillCheck> checks;
    // Whose list the partner must be on: "provider", "custom"; empty: any
    // name (or no partner).
    QString partnerKind;
    // Lines may carry a negative quantity (a profit-and-loss line entered by hand).
    bool negativeQuantities = false;
    // The line value the user's quantity is (the adjustment: number2, the
    // count, its difference to the book in number); empty: number.
    QString countedColumn;
    // Which lines the save asks about as quantity 0; unset: quantity 0.
    std::function<bool(const BillLine&)> zeroLine;
    // A stored draft is posted without the checks (the retail return).
    bool postsDraftUnchecked = false;
    // An opening document: the service dates it on the shop's opening day
    // (refused while none is set); every other kind's bills come after that day.
    bool datedOnOpeningDay = false;
    // The operator right that governs the kind's bills (0: none).
    int right = 0;
    // The amount paid on the bill and the amount it asks, as the refusals
    // name them ("已付金额", "付款总额"); empty: the kind keeps no amount paid.
    QString paidCaption;
    QString payableCaption;
    // Settlements: the amount paid out of an account (extra balanceMoney)
    // beyond its balance is asked about first.
    bool asksAccountBalance = false;
    // A bill is kept while a posted bill of `followerKind` links to it (the
    // profit-and-loss bill of a stocktaking, the adjustment it confirmed):
    // deleting it is refused with `message`, which says what to delete first.
    struct KeptWhileFollowed {
        int followerKind;
        QString message;
    };
    QList<KeptWhileFollowed> keptWhileFollowed;
    // Head columns beyond the depots, the partner and the handler that keep
    // a master record's name.
    QList<HeadReference> headReferences;

    int kindId() const { return storage.kindId; }
    // Posted lines count in stock.
    bool countsInStock() const;
    // Lines are goods: goods code, colour and size.
    bool hasGoodsLines() const { return !storage.lineColumn(LineField::Goods).isEmpty(); }
    bool isZeroLine(const BillLine& line) const;
    // Where the kind's bills keep a master record: its depots, the partner
    // of its partner list (on its own rows), the handler, the line codes,
    // and its head references.
    QList<BillReference> referencesTo(MasterRecord record) const;
};

// One definition per bill kind, by tDictBill id (schema/BillKinds.h).
namespace KindRegistry {
// Throws std::out_of_range for an unknown id.
const BillKindDef& kind(int kindId);
// The kind whose head stores this kind text ("进货单"); nullptr for none.
const BillKindDef* byKindText(const QString& kindText);
const QList<int>& kindIds();
}  // namespace KindRegistry
