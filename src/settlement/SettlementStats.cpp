#include "SettlementStats.h"

#include "app/Data.h"
#include "app/Database.h"
#include "common/BillNumbering.h"
#include "masters/SelectProvider.h"
#include "schema/BillKinds.h"

namespace {
QueryWindowDefinition statDefinition(TfrmData& data, const QString& kindText, bool detail) {
    const bool purchase = kindText == QStringLiteral("进货结算");
    QueryWindowDefinition d;
    d.className = detail ? "TfrmBalanceDetail" : "TfrmBalanceCount";
    d.caption = kindText + (detail ? QStringLiteral("明细统计") : QStringLiteral("汇总统计"));
    TfrmData* shop = &data;
    const int mode = detail ? 16 : 15;
    FilterPart partner{FilterPart::Kind::Picked, purchase ? QStringLiteral("供货商：") : QStringLiteral("客户："),
                       "RzBEProvider", {}, 160};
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
    query();
}

void TfrmBalanceStat::runQuery(const QueryFilter& f) {
    Database& db = data().conn();
    // The kind is told by the code's prefix; partners are looked up on their own side.
    const QString prefix = billPrefix(db, m_purchase ? BillKindId::PurchaseSettlement : BillKindId::SalesSettlement);
    const QString partners = m_purchase ? "SELECT providerCode AS code, providerName AS name FROM tProvider"
                                        : "SELECT customCode AS code, customName AS name FROM tCustom";
    QString settlements =
        "SELECT * FROM tBalance WHERE makeDate >= ? AND makeDate < ? AND billCode LIKE ? ESCAPE '\\'";
    QVariantList params{f.from.toString(Qt::ISODate), f.to.addDays(1).toString(Qt::ISODate),
                        escapeLike(prefix) + "%"};
    const QString partner = f.text("RzBEProvider");
    if (!partner.isEmpty()) {
        settlements += " AND connectUnit = ?";
        params << partner;
    }
    if (m_detail) {
        showRows(0,
                 db.query("SELECT d.balanceDetailCode AS balanceDetailCode, p.code AS providerCode,"
                          " COALESCE(p.name, s.connectUnit) AS providerName, d.totalMoney AS totalMoney,"
                          " d.costMoney AS costMoney, d.payMoney AS payMoney, d.oweMoney AS oweMoney FROM (" +
                              settlements + ") s LEFT JOIN tBalanceDetail d ON d.balanceCode = s.billCode LEFT JOIN (" +
                              partners + ") p ON p.name = s.connectUnit ORDER BY s.makeDate, s.billCode, d.id",
                          params),
                 "balanceDetail");
        return;
    }
    // Each bill's latest position in the period: its largest paid total, its smallest debt.
    RecordSet rows = db.query(
        "SELECT providerCode, providerName, SUM(cost) AS totalCost, SUM(owe) AS totalOwe, NULL AS leaveMoney FROM"
        " (SELECT d.balanceDetailCode, p.code AS providerCode, COALESCE(p.name, s.connectUnit) AS providerName,"
        " MAX(d.costMoney) AS cost, MIN(d.oweMoney) AS owe FROM (" +
            settlements + ") s JOIN tBalanceDetail d ON d.balanceCode = s.billCode LEFT JOIN (" + partners +
            ") p ON p.name = s.connectUnit GROUP BY d.balanceDetailCode, p.code, COALESCE(p.name, s.connectUnit))"
            " GROUP BY providerCode, providerName ORDER BY providerCode, providerName",
        params);
    // The surplus used by the latest settlement stands on its partner's row.
    const RecordSet latest =
        db.query("SELECT connectUnit, leaveMoney FROM (" + settlements + ") ORDER BY id DESC LIMIT 1", params);
    if (!latest.isEmpty())
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, "providerName").toString() == latest.value(0, "connectUnit").toString())
                rows.setValue(r, rows.columnIndex("leaveMoney"), latest.value(0, "leaveMoney"));
    showRows(0, std::move(rows), "balanceCount");
}
