/*
 * Lists each customer, supplier or account with its opening document, and writes the user's edited
 * amounts back as documents through BillService. rows() reads the documents in one query per list.
 * apply() uses rows() to map each record code to its document code. It then removes, replaces or
 * creates each document inside one Transaction, returning at the first refusal without committing.
 */
#include "OpeningBalances.h"

#include <QHash>

#include "BillNumbering.h"
#include "BillService.h"
#include "app/Database.h"
#include "app/Transaction.h"
#include "schema/BillKinds.h"

namespace OpeningBalances {

// Accounts, and any value the switch does not name, fall through to the opening account kind.
int kindOf(Of of) {
    switch (of) {
        case Of::Customers: return BillKindId::OpeningReceivable;
        case Of::Suppliers: return BillKindId::OpeningPayable;
        case Of::Accounts: break;
    }
    return BillKindId::OpeningAccount;
}

QList<Row> rows(Database& db, Of of) {
    const QString kindText = billKind(kindOf(of)).kindText;
    RecordSet found;
    // An account's document is a cash movement with one detail line per account, matched to its
    // head by the kind text. paid and settled are fixed at 0 for accounts.
    if (of == Of::Accounts) {
        found = db.query(
            "SELECT k.bankCode AS code, k.bankName AS name, m.billcode AS billCode, d.moveMoney AS amount,"
            " 0 AS paid, 0 AS settled, m.remark AS remark FROM Dict_bank k"
            " LEFT JOIN (tCashMoveDetail d JOIN tCashMove m ON m.billcode = d.moveCode AND m.moveType = ?)"
            " ON d.moveObjectCode = k.bankCode ORDER BY k.bankCode",
            {kindText});
    } else {
        const bool customers = of == Of::Customers;
        const QString table = customers ? "tCustom" : "tProvider";
        const QString code = customers ? "customCode" : "providerCode";
        const QString name = customers ? "customName" : "providerName";
        const QString stopped = customers ? "isStop" : "stop";
        // Partner documents are matched by partner name, not code. A stopped partner is listed
        // only while it has a document. settled is true when any settlement detail names the bill.
        found = db.query("SELECT p." + code + " AS code, p." + name +
                             " AS name, b.billCode AS billCode, b.totalMoney AS amount, b.payMoney AS paid,"
                             " EXISTS (SELECT 1 FROM tBalanceDetail s WHERE s.balanceDetailCode = b.billCode) AS settled,"
                             " b.remark AS remark FROM " +
                             table + " p LEFT JOIN tBill b ON b.billType = ? AND b.custName = p." + name +
                             " WHERE COALESCE(p." + stopped + ", 0) = 0 OR b.billCode IS NOT NULL ORDER BY p." + code,
                         {kindText});
    }
    QList<Row> out;
    out.reserve(found.rowCount());
    // A record without a document has NULL amounts, which read as zero Money.
    for (int r = 0; r < found.rowCount(); ++r)
        out << Row{found.value(r, "code").toString(),
                   found.value(r, "name").toString(),
                   found.value(r, "billCode").toString(),
                   Money::fromVariant(found.value(r, "amount")).value_or(Money()),
                   Money::fromVariant(found.value(r, "paid")).value_or(Money()),
                   found.value(r, "settled").toInt() != 0,
                   found.value(r, "remark").toString()};
    return out;
}

Outcome apply(Database& db, const Session& session, Of of, const QList<Change>& changes, const QDate& today) {
    const BillKindDef& kind = KindRegistry::kind(kindOf(of));
    BillService service(db, session, today);
    QHash<QString, QString> documents;  // record code -> its opening document
    // Records without a document are left out, so looking them up below gives an empty code. If
    // one code has several documents, the later row's replaces the earlier in the hash.
    for (const Row& r : rows(db, of))
        if (!r.billCode.isEmpty()) documents.insert(r.code, r.billCode);
    Outcome out;
    Transaction tx(db);
    for (int i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        const QString stored = documents.value(c.code);
        BillOutcome written;
        // A zero amount deletes the stored document. When there is none, the change is skipped and
        // not counted in written.
        if (c.amount.isZero()) {
            if (stored.isEmpty()) continue;
            written = service.remove(kind, stored);
        } else {
            BillDraft draft;
            // A new document gets a fresh code from the kind's prefix and head table. An existing
            // one keeps its code, and the last save argument is true so the save replaces it.
            draft.head.code = stored.isEmpty()
                                  ? newBillCode(db, billPrefix(db, kind.kindId()), kind.storage.headTable, today)
                                  : stored;
            draft.head.maker = session.operatorName;
            draft.head.remark = c.remark;
            // An account's amount goes on a detail line. A partner's amount goes on the head as
            // the total, with nothing paid.
            if (of == Of::Accounts) {
                BillLine line;
                line.extra = {{"moveObjectCode", c.code}, {"moveObjectName", c.name}, {"moveMoney", c.amount.toDouble()}};
                draft.lines << line;
            } else {
                draft.head.partner = c.name;
                draft.head.totalMoney = c.amount.toDouble();
                draft.head.payMoney = 0.0;
            }
            written = service.save(kind, draft, false, !stored.isEmpty());
        }
        // A refusal or a question from the service ends the batch. The question is not asked here;
        // its text is reported as the refusal.
        if (written.refusal || written.question) {
            out.failedChange = i;
            out.refusal = written.refusal ? written.refusal->message : written.question->text;
            // Reset to 0 because none of the earlier writes survive the rollback.
            out.written = 0;
            return out;  // the transaction rolls back
        }
        ++out.written;
    }
    // Only a run with no refusal reaches the commit.
    tx.commit();
    return out;
}

}  // namespace OpeningBalances
