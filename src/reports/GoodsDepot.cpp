/*
 * Runs the stock query window: depot, goods, colour and size ticks, the across-sizes tick and
 * quantity/money comparisons, over a kind tree and two grids. runQuery fills the stock grid with
 * either the sizes-across pivot or the FIFO summary, records which view is shown in the three
 * flags, then rebuilds m_short. The row look reads m_short to paint red rows. A row click reads
 * the same flags to build the movement filter for the second grid.
 */
#include "GoodsDepot.h"

#include <QComboBox>

#include "StockReport.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/DataGrid.h"
#include "masters/GoodsCatalogue.h"
#include "masters/SelectGoods.h"

namespace {
const QString kAllDepots = QStringLiteral("全部仓库");

QueryWindowDefinition goodsDepotDefinition(TfrmData& data) {
    using Kind = FilterPart::Kind;
    using Role = QueryWindowDefinition::Button::Role;
    QueryWindowDefinition s;
    s.className = "TfrmGoodsDepot";
    s.caption = QStringLiteral("货品库存状况表");
    FilterPart depot{Kind::Choice, QStringLiteral("仓  库："), "cmbDepot", {}, 96};
    // Depot names are read through a callback when the bar asks for them; data is captured by
    // reference, so it must outlive the filter bar.
    depot.items = [&data] { return GoodsCatalogue(data.conn()).depotNames(); };
    FilterPart goods{Kind::Picked, QStringLiteral("货品代码："), "RzBEGoodsCode", {}, 110};
    goods.pick = [&data](QWidget* parent) { return lookupGoods(data, 4, parent); };
    s.filters = {depot,
                 goods,
                 {Kind::Check, QStringLiteral("颜色"), "cbColor"},
                 {Kind::Check, QStringLiteral("尺码"), "cbSize"},
                 {Kind::Check, QStringLiteral("尺码横排显示"), "cbSizeHeng"},
                 {Kind::NewRow},
                 {Kind::Comparison, QStringLiteral("数量"), "cmbNumber", "edtNumber", 60},
                 {Kind::Comparison, QStringLiteral("金额"), "cmbMoney", "edtMoney", 60}};
    s.kindTreeName = "tvGoodsType";
    s.kindRootCaption = QStringLiteral("货品类别");
    s.gridNames = {"DBGEGoodsDepot", "DBGridEh1"};
    // The stock grid gets three shares of the space to the movement grid's two.
    s.gridStretch = {3, 2};
    s.buttons = {{Role::Query, "btnQuery", QStringLiteral("查询")},
                 {Role::Print, "btnPrint", QStringLiteral("打印")},
                 {Role::Close, "btnClose", QStringLiteral("关闭")}};
    s.printMarginMm = 2;
    s.savesLayoutsOnClose = false;
    return s;
}
}  // namespace

TfrmGoodsDepot::TfrmGoodsDepot(TfrmData& data, QWidget* parent)
    : QueryWindow(data, goodsDepotDefinition(data), parent) {
    // No depot chosen is every depot, and the field says so.
    auto* depots = findChild<QComboBox*>("cmbDepot");
    depots->setPlaceholderText(kAllDepots);
    // A blank first entry is renamed to the all-depots text; chosenDepot treats index 0 as every
    // depot either way.
    if (depots->count() > 0 && depots->itemText(0).isEmpty()) depots->setItemText(0, kAllDepots);
    // Stock below zero (issued beyond what came in) shows in red.
    stockGrid()->setRowLooks([this](int row) {
        GridRowLook look;
        if (isShort(row)) look.text = QColor(Qt::red);
        return look;
    });
}

QString TfrmGoodsDepot::chosenDepot() const {
    const auto* depots = findChild<QComboBox*>("cmbDepot");
    // Index 0, or -1 with nothing chosen, yields empty, meaning every depot; index 2 yields that
    // entry's trimmed text.
    return depots->currentIndex() <= 0 ? QString() : depots->currentText().trimmed();
}

bool TfrmGoodsDepot::isShort(int stockRow) const {
    // Rows outside m_short count as not short, so the row look can be asked about any row, even
    // before markShortRows has run.
    return stockRow >= 0 && stockRow < int(m_short.size()) && m_short[size_t(stockRow)];
}

void TfrmGoodsDepot::markShortRows() {
    // A row is short when its quantity, or across the sizes any size's, is below zero.
    const RecordSet& rows = model(0).recordSet();
    QList<int> quantities;
    // In the across view, every column whose name parses as an integer (a size position) is
    // checked, along with the "number" total. A row with -2 in column "3" and 5 in "number" is
    // short.
    if (m_acrossShown) {
        for (int c = 0; c < rows.columnCount(); ++c) {
            bool number = false;
            rows.columns()[c].toInt(&number);
            if (number || rows.columns()[c].compare("number", Qt::CaseInsensitive) == 0) quantities << c;
        }
    } else if (rows.hasColumn("goodsNumber")) {
        quantities << rows.columnIndex("goodsNumber");
    }
    // Reset to the current row count each time, so flags from an earlier result never carry over.
    m_short.assign(size_t(rows.rowCount()), false);
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c : quantities)
            if (rows.value(r, c).toDouble() < 0) {
                m_short[size_t(r)] = true;
                break;
            }
}

void TfrmGoodsDepot::runQuery(const QueryFilter& f) {
    Database& db = data().conn();
    if (f.checked("cbSizeHeng")) {
        // The depot and goods code on screen narrow this view as they do the other.
        StockReport::showUsedSizeColumns(db);
        showRows(0, StockReport::sizeAcross(db, f.kindName, chosenDepot(), f.text("RzBEGoodsCode")),
                 "goodsDepotDetail");
        // Set before markShortRows, which chooses its quantity columns by this flag.
        m_acrossShown = true;
        markShortRows();
        return;
    }
    StockFilter filter;
    filter.depot = chosenDepot();
    filter.goodsCode = f.text("RzBEGoodsCode");
    filter.kindName = f.kindName;
    filter.numberOp = f.comparison("cmbNumber").op;
    filter.number = f.comparison("cmbNumber").value;
    filter.moneyOp = f.comparison("cmbMoney").op;
    filter.money = f.comparison("cmbMoney").value;
    const bool byColour = f.checked("cbColor"), bySize = f.checked("cbSize");
    // The colour and size columns are added only when grouped by them, between the goods name and
    // the quantity.
    QStringList fields = {"depotName", "goodsCode", "goodsName"};
    if (byColour) fields << "colorName";
    if (bySize) fields << "sizeName";
    fields << "goodsNumber" << "avgprice" << "totalmoney" << "brandName" << "seasonName";
    showRows(0, StockReport::fifoStock(db, filter, byColour, bySize), "goodsDepot", fields);
    // The colour and size flags are left as they were in the across view, where showMovements does
    // not read them.
    m_acrossShown = false;
    m_colourShown = byColour;
    m_sizeShown = bySize;
    markShortRows();
}

void TfrmGoodsDepot::showMovements(int stockRow) {
    RecordSetModel& stock = stockModel();
    // Clicks outside the stock rows are ignored.
    if (stockRow < 0 || stockRow >= stock.rowCount()) return;
    StockReport::MovementFilter filter;
    filter.goodsCode = stock.value(stockRow, "goodsCode").toString();
    // An across row carries its own depot and colour name, and spans every size, so no size is
    // set. Otherwise the depot is the bar's choice, empty for all.
    if (m_acrossShown) {
        filter.colour = stock.value(stockRow, "colorName").toString();
        filter.depot = stock.value(stockRow, "depotName").toString();
    } else {
        filter.depot = chosenDepot();
        if (m_sizeShown) filter.size = stock.value(stockRow, "sizeName").toString();
        if (m_colourShown) filter.colour = stock.value(stockRow, "colorName").toString();
    }
    MessageService::guard(this, [&] { showRows(1, StockReport::movements(data().conn(), filter), "gdDetail"); });
}
