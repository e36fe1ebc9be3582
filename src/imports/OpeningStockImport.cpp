/*
 * Writes opening stock as one opening-stock bill per depot, in the map's key order, through
 * BillService. Each bill gets the next free code, the operator as maker and one line per row.
 * Processing stops at the first depot whose save is refused or asks a question, and that depot's
 * outcome comes last in the list.
 */
#include "OpeningStockImport.h"

#include "app/Session.h"
#include "engine/BillNumbering.h"
#include "engine/BillService.h"
#include "schema/BillKinds.h"

namespace OpeningStockImport {

QList<OpeningStockOutcome> write(Database& db, const Session& session,
                                 const QMap<QString, QList<OpeningStockRow>>& byDepot) {
    const BillKindDef& kind = KindRegistry::kind(BillKindId::OpeningStock);
    BillService service(db, session);
    QList<OpeningStockOutcome> out;
    for (auto d = byDepot.constBegin(); d != byDepot.constEnd(); ++d) {
        OpeningStockOutcome o{d.key(), {}, {}, {}};
        BillDraft draft;
        // Each code is the next free one: the bills before it are stored.
        draft.head.code = newBillCode(db, billPrefix(db, kind.storage.kindId), kind.storage.headTable);
        draft.head.depot = d.key();
        draft.head.maker = session.operatorName;
        draft.head.remark = QStringLiteral("数据导入");
        // The service dates it on the shop's opening day.
        draft.head.date = QDate::currentDate();
        for (const OpeningStockRow& r : d.value()) {
            const Money price(r.cost);
            // Each line holds the row's quantity at its cost, and the line amount is cost times
            // quantity.
            draft.lines << BillLine{r.goods, r.colourName, r.sizeName, r.number, 1, price, Money(r.cost * r.number), {}};
            o.rows << r.row;
        }
        // The service's refusal and question are both treated as failures, since no one is asked
        // during an import.
        const BillOutcome outcome = service.save(kind, draft, false, false);
        if (outcome.refusal) {
            o.refusal = outcome.refusal->message;
            // The refusal's line indexes this depot's rows. The stored row is a 0-based data row,
            // so +2 counts the header row and numbers from 1: data row 0 is shown as "第2行".
            if (outcome.refusal->line >= 0 && outcome.refusal->line < d.value().size())
                o.refusal = QStringLiteral("第%1行：").arg(d.value()[outcome.refusal->line].row + 2) + o.refusal;
        } else if (outcome.question) {
            o.refusal = outcome.question->text;
        } else {
            o.billCode = outcome.code;
        }
        out << o;
        // Later depots are not tried once one fails.
        if (!o.refusal.isEmpty()) break;
    }
    return out;
}

}  // namespace OpeningStockImport
