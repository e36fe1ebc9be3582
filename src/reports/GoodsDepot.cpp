#include "GoodsDepot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "StockReport.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/DataGrid.h"
#include "common/Formatting.h"
#include "common/GridPrint.h"
#include "common/Layouts.h"
#include "common/NumericInput.h"
#include "common/WidgetHelpers.h"
#include "masters/SelectGoods.h"

namespace {
const QString kTitle = QStringLiteral("货品库存状况表");

QComboBox* comparisons(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(comparisonOperatorCaptions());
    box->setFixedWidth(84);
    return box;
}
}  // namespace

TfrmGoodsDepot::TfrmGoodsDepot(TfrmData& data, QWidget* parent) : DocumentWindow(data, parent) {
    setObjectName("TfrmGoodsDepot");
    setWindowTitle(kTitle);
    setSavesLayoutsOnClose(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* top = new QFrame(this);
    top->setObjectName("pnlTop");
    top->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(top);
    rows->setContentsMargins(6, 4, 6, 4);
    auto* bar = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(bar);
    rows->addLayout(second);
    m_depot = new QComboBox(top);
    m_depot->setObjectName("cmbDepot");
    m_depot->setFixedWidth(96);
    fillListFromQuery(data.conn(), "SELECT depotName FROM tDepot ORDER BY id", m_depot);
    m_depot->setCurrentIndex(-1);
    m_goods = new QLineEdit(top);
    m_goods->setObjectName("RzBEGoodsCode");
    m_goods->setFixedWidth(110);
    connect(addPickButton(m_goods), &QAction::triggered, this, [this] {
        const QString code = lookupGoods(this->data(), 4, this);
        if (!code.isEmpty()) m_goods->setText(code);
    });
    m_byColour = new QCheckBox(QStringLiteral("颜色"), top);
    m_byColour->setObjectName("cbColor");
    m_bySize = new QCheckBox(QStringLiteral("尺码"), top);
    m_bySize->setObjectName("cbSize");
    m_sizeAcross = new QCheckBox(QStringLiteral("尺码横排显示"), top);
    m_sizeAcross->setObjectName("cbSizeHeng");
    m_numberOp = comparisons(top, "cmbNumber");
    m_number = new QLineEdit(top);
    m_number->setObjectName("edtNumber");
    m_number->setFixedWidth(60);
    m_moneyOp = comparisons(top, "cmbMoney");
    m_money = new QLineEdit(top);
    m_money->setObjectName("edtMoney");
    m_money->setFixedWidth(60);
    auto* find = new QPushButton(QStringLiteral("查询"), top);
    find->setObjectName("btnQuery");
    auto* printButton = new QPushButton(QStringLiteral("打印"), top);
    printButton->setObjectName("btnPrint");
    auto* close = new QPushButton(QStringLiteral("关闭"), top);
    close->setObjectName("btnClose");
    bar->addWidget(new QLabel(QStringLiteral("仓  库："), top));
    bar->addWidget(m_depot);
    bar->addWidget(new QLabel(QStringLiteral("货品代码："), top));
    bar->addWidget(m_goods);
    bar->addSpacing(8);
    bar->addWidget(m_byColour);
    bar->addWidget(m_bySize);
    bar->addWidget(m_sizeAcross);
    bar->addStretch();
    second->addWidget(new QLabel(QStringLiteral("数量"), top));
    second->addWidget(m_numberOp);
    second->addWidget(m_number);
    second->addSpacing(8);
    second->addWidget(new QLabel(QStringLiteral("金额"), top));
    second->addWidget(m_moneyOp);
    second->addWidget(m_money);
    second->addStretch();
    for (QPushButton* b : {find, printButton, close}) {
        b->setMinimumWidth(64);
        second->addWidget(b);
    }
    layout->addWidget(top);

    auto* split = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName("tvGoodsType");
    m_tree->setHeaderHidden(true);
    loadKindTree(m_tree, data.conn(), "goodsKind", QStringLiteral("货品类别"));
    auto* grids = new QSplitter(Qt::Vertical, split);
    m_stockGrid = new DataGrid(grids);
    m_stockGrid->setObjectName("DBGEGoodsDepot");
    m_stockGrid->setSourceModel(&m_stock);
    m_stockGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_movementGrid = new DataGrid(grids);
    m_movementGrid->setObjectName("DBGridEh1");
    m_movementGrid->setSourceModel(&m_movements);
    m_movementGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 2);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 900});
    layout->addWidget(split, 1);

    connect(find, &QPushButton::clicked, this, &TfrmGoodsDepot::query);
    connect(printButton, &QPushButton::clicked, this, &TfrmGoodsDepot::print);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { query(); });
    connect(m_stockGrid->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        showMovements(m_stockGrid->layoutModel()->sourceRow(index.row()));
    });
    arrangeTabOrder(this, true);
}

QString TfrmGoodsDepot::kindName() const {
    const QTreeWidgetItem* node = m_tree->currentItem();
    if (!node || !node->text(0).contains('-')) return {};
    return kindNameOfNode(node->text(0));
}

bool TfrmGoodsDepot::query() {
    Database& db = data().conn();
    if (m_sizeAcross->isChecked()) {
        BusyCursor busy;
        const bool ok = MessageService::guard(this, [&] {
            StockReport::showUsedSizeColumns(db);
            RecordSet rows = StockReport::sizeAcross(db, kindName());
            m_stockGrid->setColumns({});
            m_stock.setRecordSet(std::move(rows));
            applyLayout(*m_stockGrid, data(), "goodsDepotDetail");
        });
        if (ok) m_acrossShown = true;
        return ok;
    }
    StockFilter filter;
    filter.depot = m_depot->currentText().trimmed();
    filter.goodsCode = m_goods->text().trimmed();
    filter.kindName = kindName();
    // A comparison needs a number: nothing runs otherwise.
    auto comparison = [this](QComboBox* op, QLineEdit* edit, const QString& caption, QString& opOut,
                             double& valueOut) {
        opOut = comparisonOperator(op->currentIndex());
        if (opOut.isEmpty() || edit->text().trimmed().isEmpty()) {
            opOut.clear();
            return true;
        }
        QVariant value;
        if (!readNumberField(this, edit, caption, value)) return false;
        valueOut = value.toDouble();
        return true;
    };
    if (!comparison(m_numberOp, m_number, QStringLiteral("数量"), filter.numberOp, filter.number) ||
        !comparison(m_moneyOp, m_money, QStringLiteral("金额"), filter.moneyOp, filter.money))
        return false;
    const bool byColour = m_byColour->isChecked(), bySize = m_bySize->isChecked();
    BusyCursor busy;
    const bool ok = MessageService::guard(this, [&] {
        RecordSet rows = StockReport::fifoStock(db, filter, byColour, bySize);
        m_stockGrid->setColumns({});
        m_stock.setRecordSet(std::move(rows));
        QStringList fields = {"depotName", "goodsCode", "goodsName"};
        if (byColour) fields << "colorName";
        if (bySize) fields << "sizeName";
        fields << "goodsNumber"
               << "avgprice"
               << "totalmoney"
               << "brandName"
               << "seasonName";
        applyLayout(*m_stockGrid, data(), "goodsDepot", fields);
    });
    if (ok) {
        m_acrossShown = false;
        m_colourShown = byColour;
        m_sizeShown = bySize;
    }
    return ok;
}

void TfrmGoodsDepot::showMovements(int stockRow) {
    if (stockRow < 0 || stockRow >= m_stock.rowCount()) return;
    StockReport::MovementFilter filter;
    filter.goodsCode = m_stock.value(stockRow, "goodsCode").toString();
    if (m_acrossShown) {
        filter.colour = m_stock.value(stockRow, "colorName").toString();
        filter.depot = m_stock.value(stockRow, "depotName").toString();
    } else {
        filter.depot = m_depot->currentText().trimmed();
        if (m_sizeShown) filter.size = m_stock.value(stockRow, "sizeName").toString();
        if (m_colourShown) filter.colour = m_stock.value(stockRow, "colorName").toString();
    }
    MessageService::guard(this, [&] {
        RecordSet rows = StockReport::movements(data().conn(), filter);
        m_movementGrid->setColumns({});
        m_movements.setRecordSet(std::move(rows));
        applyLayout(*m_movementGrid, data(), "gdDetail");
    });
}

void TfrmGoodsDepot::print() {
    GridPrintOptions options;
    options.title = kTitle;
    options.marginMm = 2;
    previewGrid(*m_stockGrid, options, this);
}
