/*
 * Turns an import plan into stored records and reports the result as an ImportSummary whose text()
 * is the sentence shown to the user. write opens one Transaction and either hands opening stock to
 * OpeningStockImport, one bill per depot, or walks the plan's records through the goods,
 * barcode-entry and partner stores. The optional progress callback is asked along the way, and a
 * false answer cancels the import. Every path that ends early returns before tx.commit(), and a
 * DbError discards the counts, keeping only the refused-row count and the described failure.
 */
#include "ImportWriter.h"

#include "ImportPlan.h"
#include "OpeningStockImport.h"
#include "app/EngineErrors.h"
#include "app/Transaction.h"
#include "masters/EntryStore.h"
#include "masters/GoodsStore.h"
#include "masters/PartnerStore.h"

QString ImportSummary::text() const {
    // A cancelled or failed import reports only that, whatever counts the summary holds.
    if (cancelled) return QStringLiteral("导入已取消，没有写入任何数据。");
    if (!failure.isEmpty()) return QStringLiteral("导入失败，没有写入任何数据：\n") + failure;
    QString s = QStringLiteral("导入完成：新增 %1 条，更新 %2 条，跳过 %3 行。").arg(added).arg(updated).arg(skipped);
    if (barcodes > 0) s += QStringLiteral("\n写入条码 %1 个。").arg(barcodes);
    if (!bills.isEmpty()) s += QStringLiteral("\n生成期初库存单：") + bills.join(QStringLiteral("、"));
    return s;
}

namespace {
// The progress callback is asked this often.
constexpr int kStep = 200;
}  // namespace

ImportSummary ImportWriter::write(const ImportPlan& plan, const std::function<bool(int, int)>& progress) {
    ImportSummary summary;
    // Refused rows are counted from the plan up front, because they never reach the loop.
    summary.skipped = plan.count(RowStatus::Refused);
    // The callback is asked only every kStep records and on the last one. With 450 records it is
    // asked at 200, 400 and 450. With no callback the import can never be cancelled.
    const auto cancelled = [&](int done, int total) {
        return progress && (done % kStep == 0 || done == total) && !progress(done, total);
    };
    try {
        Transaction tx(m_db);
        if (plan.kind() == ImportKind::OpeningStock) {
            // Opening stock is written depot by depot inside this same transaction, so a later
            // refusal also keeps earlier depots' bills from being committed.
            const auto outcomes = OpeningStockImport::write(m_db, m_session, plan.stockByDepot());
            for (const OpeningStockOutcome& o : outcomes) {
                if (!o.refusal.isEmpty()) {
                    summary.failure = QStringLiteral("仓库“%1”：").arg(o.depot) + o.refusal;
                    // Returns at the first refused depot, without reaching commit.
                    return summary;
                }
                summary.bills << o.billCode;
                summary.added += int(o.rows.size());
            }
            // Opening stock gives no per-record progress, so the callback is asked once, as 1 of
            // 1, after every bill is saved.
            if (cancelled(1, 1)) {
                summary.cancelled = true;
                return summary;
            }
        } else {
            GoodsStore goods(m_db);
            EntryStore entries(m_db);
            PartnerStore partners(m_db);
            const auto& records = plan.records();
            const int total = int(records.size());
            for (int i = 0; i < total; ++i) {
                const PlannedRecord& r = records[i];
                switch (plan.kind()) {
                case ImportKind::Goods:
                    // r.update picks between changing the keyed record and inserting a new one.
                    // The goods key is passed as text, while customers and suppliers get the key
                    // as it is.
                    if (r.update)
                        goods.update(r.key.toString(), r.values, r.colours, r.sizes);
                    else
                        goods.insert(r.values, r.colours, r.sizes);
                    for (const PlannedRecord::Barcode& b : r.barcodes) {
                        // A barcode with no replaces value is new. Otherwise the stored code it
                        // names is rewritten to the new code.
                        if (b.replaces.isEmpty())
                            entries.insert(b.code, r.code, b.colour, b.size);
                        else
                            entries.update(b.replaces, b.code, r.code, b.colour, b.size);
                        ++summary.barcodes;
                    }
                    break;
                case ImportKind::Customers:
                    r.update ? partners.updateCustom(r.key, r.values) : partners.insertCustom(r.values);
                    break;
                case ImportKind::Suppliers:
                    r.update ? partners.updateProvider(r.key, r.values) : partners.insertProvider(r.values);
                    break;
                case ImportKind::Employees:
                    r.update ? partners.updateEmployee(r.key.toString(), r.values) : partners.insertEmployee(r.values);
                    break;
                case ImportKind::OpeningStock:
                    break;
                }
                // Each planned record counts once, as updated or added, whatever its kind.
                ++(r.update ? summary.updated : summary.added);
                // The check runs after record i is written, so done is i + 1. Cancelling clears
                // every count, skipped included, and returns before commit.
                if (cancelled(i + 1, total)) {
                    summary = ImportSummary{};
                    summary.cancelled = true;
                    return summary;
                }
            }
        }
        tx.commit();
    } catch (const DbError& e) {
        // Keeps the refused-row count across the reset, since those rows were left out by the plan
        // rather than lost to the failure.
        const int skipped = summary.skipped;
        summary = ImportSummary{};
        summary.skipped = skipped;
        summary.failure = EngineErrors::describe(e);
    }
    return summary;
}
