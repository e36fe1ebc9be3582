#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "BillKindDef.h"
#include "BillRecord.h"
#include "BillText.h"
#include "app/Session.h"
#include "ValueRules.h"

class CatalogueLookups;
class Database;

// A bill as a window (or an import, or another bill's write) hands it over.
struct BillDraft {
    BillHead head;
    QList<BillLine> lines;
    // Posting a stored draft from the list: the lines' own keys, in line
    // order, so that lines the user chose to drop are deleted.
    QList<qint64> storedKeys;
};

// Why a write was refused: the message the user reads, and where.
struct Refusal {
    QString message;
    int line = -1;   // the line it concerns, -1: the head
    QString column;  // the line's column ("number", "price", "discount") or the head field's
    // The bill changed or went on another counter since it was shown: the
    // window shows its bills afresh.
    bool stale = false;
};

// Something the user must answer before the write can go on.
struct Question {
    // ZeroQuantity is answered per line (drop or keep); the others are
    // accepted or the write is given up.
    enum class Kind { ZeroQuantity, LowBalance, NegativeStock };
    Kind kind = Kind::ZeroQuantity;
    int line = -1;
    QString text;
};

// The answers given so far, sent back with the same draft.
struct Answers {
    QSet<int> dropLines;  // zero-quantity lines to drop before writing
    QSet<int> keepLines;  // zero-quantity lines to keep as they are
    bool lowBalanceAccepted = false;  // pay beyond the account's balance
    bool negativeStockAccepted = false;  // post although a depot's stock goes below zero
    // Records a yes to a question that is accepted or not.
    void accept(Question::Kind kind) {
        if (kind == Question::Kind::LowBalance) lowBalanceAccepted = true;
        if (kind == Question::Kind::NegativeStock) negativeStockAccepted = true;
    }
};

// What became of a write.
struct BillOutcome {
    QString code;                     // the bill written (empty: nothing written)
    std::optional<Refusal> refusal;   // the first refusal
    std::optional<Question> question; // ask, record the answer, send again
    QList<int> droppedLines;          // lines the answers dropped, descending
    // The new code the bill asked for, which another program on the same
    // file took meanwhile: the bill was stored under `code` instead.
    QString codeTaken;
    bool stored() const { return !code.isEmpty(); }
    // Nothing to write, nothing to tell: the answers dropped every line.
    bool everyLineDropped = false;
    bool nothingLeft() const { return everyLineDropped; }
};

// The one door every bill write passes through. It checks the operator's
// right for the kind, the kind's checks (partner, depots, lines), every
// line's goods, colour and size, every value against its rule (quantity,
// price, discount), rounds money to the shop's decimals, and writes through
// the kind's store in one transaction, with the kind's hooks and the lot
// ledger brought up to date inside it.
class BillService {
public:
    static QString noRightMessage() { return QStringLiteral("您没有使用此功能的权限！"); }

    // `session`: the operator's rights and the shop's decimals.
    BillService(Database& db, const Session& session, const QDate& today = QDate::currentDate());
    // For the bills another bill's write causes (the profit-and-loss bill a
    // stocktaking writes, the adjustment a confirmed profit-and-loss bill
    // writes): the operator's right was checked on the bill that causes
    // them; the shop's decimals are read from the file.
    static BillService forChainedWrite(Database& db, const QDate& today);
    // A bill shown on this counter was saved again or deleted on another
    // since: posting, deleting or saving it again as shown is refused with this.
    static QString changedElsewhereMessage(const QString& code);

    // Writes a new bill (or re-saves the stored draft `replacing` names) as a
    // draft or posted.
    BillOutcome save(const BillKindDef& kind, BillDraft draft, bool asDraft, bool replacing,
                     const Answers& answers = {});
    // Posts a stored draft as the list shows it (checked unless the kind
    // posts drafts unchecked).
    BillOutcome post(const BillKindDef& kind, BillDraft draft, const Answers& answers = {});
    // Deletes a bill (and undoes what its hooks wrote).
    BillOutcome remove(const BillKindDef& kind, const QString& code);
    // Why the bill may not be deleted (asked before the delete question):
    // the operator's right, or a settlement that lists it.
    std::optional<Refusal> removalRefusal(const BillKindDef& kind, const QString& code);

    // The checks alone, the draft's lines as the answers leave them
    // (nothing is written). Used by save and post, and by tests.
    // `posting`: the bill is to count in stock (not a draft), so what it
    // takes out of a depot is asked about.
    BillOutcome check(const BillKindDef& kind, BillDraft& draft, const Answers& answers, bool posting = false);

    // Why the document a bill names in its link may not be followed: no
    // document of that code of the kind followed, or a cancelled one
    // (nothing when the link is empty or the kind follows none).
    std::optional<QString> linkRefusal(const BillKindDef& kind, const QString& link);

    // The rule of each value of a line, as the kind applies it.
    std::optional<Refusal> lineValueRefusal(const BillKindDef& kind, const BillLine& line, int row) const;

    const ValueRules::Decimals& decimals() const { return m_decimals; }

private:
    bool mayUse(const BillKindDef& kind) const;
    // A goods bill's amounts: the rebate within the lines' total, what it
    // asks (its total) is the lines less the rebate, the amount paid from
    // nothing up to that.
    std::optional<Refusal> amountsRefusal(const BillKindDef& kind, BillDraft& draft) const;
    // Posting would take a depot's stock of a variant below zero: the
    // question that lists them (when the shop asks).
    std::optional<Question> negativeStockQuestion(const BillKindDef& kind, const BillDraft& draft);
    // A return against its source bill takes back no more of a variant
    // than the source has left to return.
    std::optional<Refusal> returnRefusal(const BillKindDef& kind, const BillDraft& draft, CatalogueLookups& lookups);
    // An opening document takes the shop's opening day as its date (none
    // set: refused); any other bill must come after that day.
    std::optional<Refusal> openingDayRefusal(const BillKindDef& kind, BillDraft& draft);
    // Money and quantities rounded as the shop keeps them.
    void normalise(const BillKindDef& kind, BillDraft& draft) const;
    // The audit trail's entry of a write, inside its transaction: what the
    // bill held before (`before`) and holds now. Writes another bill causes
    // leave none of their own.
    void trace(const BillKindDef& kind, const QString& action, const QString& code,
               const BillText::Described& before);

    Database& m_db;
    Session m_session;
    bool m_chained = false;
    QDate m_today;
    ValueRules::Decimals m_decimals;
};
