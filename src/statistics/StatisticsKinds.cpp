/*
 * Builds the description of each statistics window: its filter parts, grid, buttons, layout key,
 * optional chart and an answer function that runs one StatisticsStore query for the filter the
 * user sets. Small helpers turn out the filter parts that recur (period, goods name, customer,
 * depot, cost kind, checkbox), and analysis() gives the shared skeleton that each public maker
 * then adjusts field by field. Pickers and item lists capture the address of the TfrmData they
 * were built with, so that object must outlive the definition. registerStatisticsWindows ties each
 * window class name to its maker, opening the two bill-kind statistics modally and the rest as
 * documents.
 */
#include "StatisticsKinds.h"

#include "StatisticsStore.h"
#include "app/Data.h"
#include "app/WindowRegistry.h"
#include "common/QueryDialog.h"
#include "masters/GoodsCatalogue.h"
#include "masters/SelectGoods.h"
#include "masters/SelectProvider.h"

namespace StatisticsKinds {
namespace {

using Kind = FilterPart::Kind;
using Role = QueryWindowDefinition::Button::Role;
using Button = QueryWindowDefinition::Button;

// The separator caption defaults to "至"; the sales analyses pass "-" instead, so only this
// argument differs between the two looks of a date range.
FilterPart period(const QString& caption, const QString& first, const QString& second,
                  const QString& between = QStringLiteral("至")) {
    FilterPart p{Kind::Period, caption, first, second};
    p.between = between;
    return p;
}

// The lambda holds a pointer rather than the reference so it can be stored in the part; the picker
// mode is passed through unchanged to lookupGoods.
FilterPart goodsName(TfrmData& data, int pickerMode) {
    FilterPart p{Kind::Picked, QStringLiteral("货品名称："), "edtGoodsName", {}, 120};
    p.role = FilterRole::GoodsName;
    TfrmData* shop = &data;
    p.pick = [shop, pickerMode](QWidget* parent) { return lookupGoods(*shop, pickerMode, parent); };
    return p;
}

// Same shape as goodsName but for partners, always asking pickPartner for the "custom" type.
FilterPart customer(TfrmData& data, int pickerMode) {
    FilterPart p{Kind::Picked, QStringLiteral("客户："), "cmbCustomName", {}, 120};
    p.role = FilterRole::Partner;
    TfrmData* shop = &data;
    p.pick = [shop, pickerMode](QWidget* parent) { return pickPartner(*shop, pickerMode, "custom", parent); };
    return p;
}

// The depot names are read from the catalogue over the shop's connection each time the part asks
// for its items, not once here.
FilterPart depot(TfrmData& data) {
    FilterPart p{Kind::Choice, QStringLiteral("仓库："), "cmbDepot", {}, 100};
    p.role = FilterRole::Depot;
    TfrmData* shop = &data;
    p.items = [shop] { return GoodsCatalogue(shop->conn()).depotNames(); };
    return p;
}

// choices and items carry the same fixed two entries; the lambda captures its own copy, and the
// default index 0 selects the first entry.
FilterPart costKind() {
    FilterPart p{Kind::Choice, QStringLiteral("成本价："), "cmbCostKind", {}, 90};
    p.role = FilterRole::AverageCost;
    p.choices = {QStringLiteral("进货价"), QStringLiteral("进货均价")};
    const QStringList items = p.choices;
    p.items = [items] { return items; };
    p.fixedItems = true;
    p.defaultIndex = 0;
    return p;
}

FilterPart check(const QString& caption, const QString& name, FilterRole role) {
    FilterPart p{Kind::Check, caption, name};
    p.role = role;
    return p;
}

// Only the caption of the run button varies (ranking passes "查询"); the export, print and close
// buttons stay the same in every window built from this.
QList<Button> statButtons(const QString& run = QStringLiteral("统计")) {
    return {{Role::Query, "btnStat", run},
            {Role::Export, "btnExport", QStringLiteral("导出Excel")},
            {Role::Print, "btnPrint", QStringLiteral("打印")},
            {Role::Close, "btnClose", QStringLiteral("关闭")}};
}

// A document statistic with the grid on the page "表格显示".
StatisticsDefinition analysis(const QString& className, const QString& caption, const QString& layoutKey,
                              const QList<FilterPart>& filters) {
    // Callers overwrite fields after this returns (gainByDay replaces the grid name, ranking the
    // buttons), so the values set here are only defaults.
    StatisticsDefinition s;
    s.window.className = className;
    s.window.caption = caption;
    s.window.filters = filters;
    s.window.gridNames = {"DBGridEh1"};
    s.window.tablePage = QStringLiteral("表格显示");
    s.window.buttons = statButtons();
    s.layoutKey = layoutKey;
    return s;
}

// F is a pointer to a StatisticsStore member taking only the filter; each run builds a fresh store
// over the given database, so nothing is kept between runs.
template <typename F>
std::function<StatAnswer(Database&, const StatFilter&)> answer(F figure) {
    return [figure](Database& db, const StatFilter& f) {
        StatisticsStore store(db);
        return (store.*figure)(f);
    };
}

// One builder for both bill-kind windows; detail switches class name, caption suffix, picker
// modes, layout key and query, e.g. detail = true gives "TfrmStockDetail", modes 10 and 4, layout
// "stockDetail" and StatisticsStore::kindDetail.
StatisticsDefinition kindStatistic(TfrmData& data, const QString& billKind, bool detail) {
    StatisticsDefinition s;
    s.window.className = detail ? "TfrmStockDetail" : "TfrmStockCount";
    s.window.caption = billKind + (detail ? QStringLiteral("明细统计") : QStringLiteral("统计"));
    FilterPart goods{Kind::Picked, QStringLiteral("货品代码"), "Edit_Type", {}, 110};
    goods.role = FilterRole::GoodsCode;
    FilterPart partner{Kind::Picked, QStringLiteral("供应商名称"), "Edit_GoodsName", {}, 140};
    partner.role = FilterRole::Partner;
    TfrmData* shop = &data;
    const int goodsMode = detail ? 10 : 7, partnerMode = detail ? 4 : 3;
    goods.pick = [shop, goodsMode](QWidget* parent) { return lookupGoods(*shop, goodsMode, parent); };
    partner.pick = [shop, partnerMode](QWidget* parent) {
        return pickPartner(*shop, partnerMode, "provider", parent);
    };
    // Unlike the analyses, these windows set no table page and use their own button names and
    // captions.
    s.window.filters = {period(QStringLiteral("起止日期"), "dtpBegin", "dtpEnd"), goods, partner};
    s.window.gridNames = {"DBGridEh1"};
    s.window.buttons = {{Role::Query, "btnShow", QStringLiteral("显示&S")},
                        {Role::Print, "btnPrint", QStringLiteral("打印&P")},
                        {Role::Export, "btnExcel", QStringLiteral("Excel")},
                        {Role::Close, "btnExit", QStringLiteral("退出&Q")}};
    s.layoutKey = detail ? "stockDetail" : "stockCount";
    s.billKind = billKind;
    // The window waits for the user to press the show button rather than querying as soon as it
    // opens.
    s.runsOnShow = false;
    s.answer = answer(detail ? &StatisticsStore::kindDetail : &StatisticsStore::kindSummary);
    return s;
}

// slow selects every name at once: class, caption, layout key and goods picker mode (51 or 45), so
// the two windows differ only in these and in the flag handed to the store.
StatisticsDefinition sellerStatistic(TfrmData& data, bool slow) {
    StatisticsDefinition s = analysis(
        slow ? "TfrmZXHPTJ" : "TfrmCXHPTJ", slow ? QStringLiteral("滞销货品统计") : QStringLiteral("畅销货品统计"),
        slow ? "zxhptj" : "cxhptj",
        {period(QStringLiteral("起始日期："), "dtpBegin", "dtpEnd", "-"), goodsName(data, slow ? 51 : 45), depot(data),
         {Kind::NewRow}, check(QStringLiteral("颜色"), "chkColor", FilterRole::ByColour),
         check(QStringLiteral("尺码"), "chkSize", FilterRole::BySize)});
    // A lambda instead of answer() because sellers takes the extra slow flag, which answer()
    // cannot bind.
    s.answer = [slow](Database& db, const StatFilter& f) { return StatisticsStore(db).sellers(f, slow); };
    return s;
}

}  // namespace

StatisticsDefinition kindSummary(TfrmData& data, const QString& billKind) {
    return kindStatistic(data, billKind, false);
}

StatisticsDefinition kindDetail(TfrmData& data, const QString& billKind) {
    return kindStatistic(data, billKind, true);
}

// Built without analysis(), so it has no table page; the TfrmData argument goes unread.
StatisticsDefinition goodsFlow(TfrmData&) {
    StatisticsDefinition s;
    s.window.className = "TfrmJXC";
    s.window.caption = QStringLiteral("货品进销存统计");
    s.window.filters = {period(QStringLiteral("起止日期"), "TPBeginDate", "TPEndDate")};
    s.window.gridNames = {"DBGEJXC"};
    s.window.buttons = statButtons();
    // Its grid layout is not written back when the window closes.
    s.window.savesLayoutsOnClose = false;
    s.layoutKey = "jxc";
    s.answer = answer(&StatisticsStore::goodsFlow);
    return s;
}

StatisticsDefinition gainByDay(TfrmData&) {
    StatisticsDefinition s = analysis("TfrmGain", QStringLiteral("成本利润统计"), "gain",
                                      {period(QStringLiteral("起止日期："), "dtpBegin", "dtpEnd"), costKind()});
    // Replaces the grid name analysis() set; the chart draws sales money and profit per makerDate.
    s.window.gridNames = {"DBGEGain"};
    s.window.chart.title = QStringLiteral("每日销售与利润");
    s.window.chart.categoryField = "makerDate";
    s.window.chart.series = {{"sellMoney", QStringLiteral("销售金额")}, {"profit", QStringLiteral("利润")}};
    s.answer = answer(&StatisticsStore::gainByDay);
    return s;
}

StatisticsDefinition customerGain(TfrmData& data) {
    StatisticsDefinition s = analysis("TfrmCustomGain", QStringLiteral("客户利润统计"), "customGain",
                                      {period(QStringLiteral("起止日期："), "dtpBegin", "dtpEnd"), costKind(),
                                       goodsName(data, 46), {Kind::NewRow}, customer(data, 11)});
    s.answer = answer(&StatisticsStore::customerGain);
    return s;
}

StatisticsDefinition sellProfit(TfrmData& data) {
    StatisticsDefinition s = analysis("TfrmXHMLTJ", QStringLiteral("销货毛利统计"), "sellProfit",
                                      {period(QStringLiteral("起止日期："), "dtpBegin", "dtpEnd"), costKind(),
                                       goodsName(data, 48), {Kind::NewRow}, customer(data, 12), depot(data)});
    s.answer = answer(&StatisticsStore::sellProfit);
    return s;
}

StatisticsDefinition ranking(TfrmData& data) {
    StatisticsDefinition s =
        analysis("TfrmSaleTaxis", QStringLiteral("销售排行"), "taxis",
                 {period(QStringLiteral("查询日期："), "dtpBegin", "dtpEnd", "-"), goodsName(data, 8), depot(data)});
    // Like kindStatistic, this statistic does not run on show, so its run button reads "查询" rather
    // than the default caption.
    s.window.buttons = statButtons(QStringLiteral("查询"));
    s.runsOnShow = false;
    s.answer = answer(&StatisticsStore::ranking);
    return s;
}

StatisticsDefinition bestSellers(TfrmData& data) {
    return sellerStatistic(data, false);
}

StatisticsDefinition slowMovers(TfrmData& data) {
    return sellerStatistic(data, true);
}

StatisticsDefinition dailySales(TfrmData& data) {
    StatisticsDefinition s = analysis("TfrmXHZRTJ", QStringLiteral("销货逐日统计"), "xhzrtj",
                                      {period(QStringLiteral("起始日期："), "dtpBegin", "dtpEnd", "-"),
                                       goodsName(data, 47), depot(data), {Kind::NewRow},
                                       check(QStringLiteral("显示货品"), "chkGoods", FilterRole::ShowGoods),
                                       check(QStringLiteral("显示仓库"), "chkDepot", FilterRole::ShowDepot)});
    s.window.chart.title = QStringLiteral("每日销售金额");
    // Wholesale and retail money are stacked per day, so a bar's height is the day's total sales
    // money.
    s.window.chart.shape = ChartDefinition::Shape::StackedBars;
    s.window.chart.categoryField = "makerDate";
    s.window.chart.series = {{"batchMoney", QStringLiteral("批发金额")}, {"retailMoney", QStringLiteral("零售金额")}};
    s.answer = answer(&StatisticsStore::dailySales);
    return s;
}

StatisticsDefinition depotComparison(TfrmData& data) {
    StatisticsDefinition s = analysis("TfrmCKXCDBTJ", QStringLiteral("仓库销存对比统计"), "ckxcdbtj",
                                      {period(QStringLiteral("起始日期："), "dtpBegin", "dtpEnd", "-"),
                                       goodsName(data, 49),
                                       check(QStringLiteral("颜色"), "chkColor", FilterRole::ByColour),
                                       check(QStringLiteral("尺码"), "chkSize", FilterRole::BySize)});
    s.answer = answer(&StatisticsStore::depotComparison);
    return s;
}

StatisticsDefinition monthly(TfrmData& data) {
    // Two radio buttons whose role is ByDepot: the choices list the customer option first and the
    // depot option second, matching names.
    FilterPart owner{Kind::Radios};
    owner.names = {"rbCustom", "rbDepot"};
    owner.choices = {QStringLiteral("按客户统计"), QStringLiteral("按仓库统计")};
    owner.role = FilterRole::ByDepot;
    FilterPart customers{Kind::Choice, QStringLiteral("客户："), "cmbCustom", {}, 110};
    customers.role = FilterRole::Partner;
    TfrmData* shop = &data;
    // Customer names come from the statistics store over the shop's connection, read whenever the
    // part asks for its items.
    customers.items = [shop] { return StatisticsStore(shop->conn()).customerNames(); };
    FilterPart from = period(QStringLiteral("起始日期："), "dtpBegin", "dtpEnd", "-");
    // Only this window moves the period's first date, to one year before today, so the cross-tab
    // starts with twelve months.
    from.firstDate = [] { return QDate::currentDate().addYears(-1); };
    StatisticsDefinition s =
        analysis("TfrmXHAYFBTJ", QStringLiteral("销货按月分布统计"), "xhayfbtj",
                 {from, goodsName(data, 50), check(QStringLiteral("颜色"), "chkColor", FilterRole::ByColour),
                  check(QStringLiteral("尺码"), "chkSize", FilterRole::BySize), {Kind::NewRow}, owner, customers,
                  depot(data)});
    s.window.chart.title = QStringLiteral("每月销售数量");
    // Each month column of the grid becomes a category of the chart, with one series captioned
    // 销售数量.
    s.window.chart.columnsAsCategories = true;
    s.window.chart.seriesCaption = QStringLiteral("销售数量");
    s.answer = answer(&StatisticsStore::monthly);
    return s;
}

}  // namespace StatisticsKinds

void registerStatisticsWindows() {
    using Kind = WindowRegistry::Kind;
    // The summaries of one bill kind open modally with the kind to report on.
    WindowRegistry::add("TfrmStockCount", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        // The bill kind to report on comes from the request's modeText, so one registered name
        // serves every kind.
        return new QueryDialog(new StatisticsWindow(data, StatisticsKinds::kindSummary(data, r.modeText)));
    });
    WindowRegistry::add("TfrmStockDetail", Kind::Modal, [](TfrmData& data, const WindowRequest& r) {
        return new QueryDialog(new StatisticsWindow(data, StatisticsKinds::kindDetail(data, r.modeText)));
    });
    using Make = StatisticsDefinition (*)(TfrmData&);
    // Each name here equals the className its maker sets; changing one side means changing the
    // other.
    const std::pair<const char*, Make> documents[] = {
        {"TfrmJXC", &StatisticsKinds::goodsFlow},         {"TfrmGain", &StatisticsKinds::gainByDay},
        {"TfrmCustomGain", &StatisticsKinds::customerGain}, {"TfrmXHMLTJ", &StatisticsKinds::sellProfit},
        {"TfrmSaleTaxis", &StatisticsKinds::ranking},     {"TfrmCXHPTJ", &StatisticsKinds::bestSellers},
        {"TfrmZXHPTJ", &StatisticsKinds::slowMovers},     {"TfrmXHZRTJ", &StatisticsKinds::dailySales},
        {"TfrmCKXCDBTJ", &StatisticsKinds::depotComparison}, {"TfrmXHAYFBTJ", &StatisticsKinds::monthly}};
    // make runs each time a window is opened, so every window gets a fresh definition built
    // against the data it was opened with.
    for (const auto& [name, make] : documents)
        WindowRegistry::add(name, Kind::Document,
                            [make](TfrmData& data, const WindowRequest&) { return new StatisticsWindow(data, make(data)); });
}
