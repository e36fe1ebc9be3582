/*
 * Builds the summary or the detail settlement statistics window for one kind and fills it from
 * SettlementStore as soon as it is built.
 */
#include "SettlementStats.h"

#include "app/Data.h"
#include "SettlementStore.h"
#include "masters/SelectProvider.h"

namespace {
QueryWindowDefinition statDefinition(TfrmData& data, const QString& kindText, bool detail) {
    // Only the exact text "进货结算" selects the purchase side; any other kind text is treated as
    // sales.
    const bool purchase = kindText == QStringLiteral("进货结算");
    QueryWindowDefinition d;
    d.className = detail ? "TfrmBalanceDetail" : "TfrmBalanceCount";
    d.caption = kindText + (detail ? QStringLiteral("明细统计") : QStringLiteral("汇总统计"));
    TfrmData* shop = &data;
    const int mode = detail ? 16 : 15;
    FilterPart partner{FilterPart::Kind::Picked, purchase ? QStringLiteral("供货商：") : QStringLiteral("客户："),
                       "RzBEProvider", {}, 160};
    // The picker keeps a pointer to the shop data and the mode chosen by detail, and looks
    // partners up on the chosen side.
    partner.pick = [shop, mode, purchase](QWidget* parent) {
        return pickPartner(*shop, mode, purchase ? "provider" : "custom", parent);
    };
    d.filters = {{FilterPart::Kind::Period, QStringLiteral("起止日期"), "dtpBegin", "dtpEnd"}, partner};
    d.gridNames = {"gridStat"};
    d.buttons = QueryWindowDefinition::standardButtons(QStringLiteral("Excel"));
    return d;
}
}  // namespace

TfrmBalanceStat::TfrmBalanceStat(TfrmData& data, const QString& kindText, bool detail, QWidget* parent)
    : QueryWindow(data, statDefinition(data, kindText, detail), parent),
      m_purchase(kindText == QStringLiteral("进货结算")), m_detail(detail) {
    setWindowTitle(definition().caption);
    // The query runs at construction, so the window opens already filled for the filter's initial
    // values.
    query();
}

void TfrmBalanceStat::runQuery(const QueryFilter& f) {
    SettlementStore store(data().conn());
    const QString partner = f.text("RzBEProvider");
    if (m_detail)
        showRows(0, store.statDetail(m_purchase, f.from, f.to, partner), "balanceDetail");
    else
        showRows(0, store.statSummary(m_purchase, f.from, f.to, partner), "balanceCount");
}
