/*
 * Runs the goods-label dialog. load pulls variant rows for goods items or a purchase bill from
 * LabelStore and adds a copies column, which applyCopies fills. layout() reads the panel's fields
 * back into a LabelLayout, and every change to them reruns updateSummary and updatePreview. On
 * first show, offerBarcodes offers to generate missing barcodes and drops the rows still without
 * one. Preview and PDF export both go through collect, which checks the layout and every row and
 * expands rows into repeated LabelContent; keepLayout then stores the layout in the config before
 * LabelRenderer draws, and closing the dialog stores it as well.
 */
#include "LabelPrint.h"

#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "BarcodeSymbol.h"
#include "LabelRenderer.h"
#include "LabelStore.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "common/PagedPrint.h"
#include "masters/BarcodeRule.h"
#include "masters/EntryStore.h"

namespace {
const QString kTip = QStringLiteral("提示");
// Upper bound for one row's count, used by the copies spin box and by collect's check of each grid
// cell.
constexpr int kMostCopies = 9999;
// Cap on the total labels one print or export may build; collect refuses once its running sum
// passes it.
constexpr int kMostLabels = 20000;

QDoubleSpinBox* millimetres(QWidget* parent, const char* name, double low, double high) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setSuffix(QStringLiteral(" 毫米"));
    return spin;
}

QSpinBox* whole(QWidget* parent, const char* name, int low, int high) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    return spin;
}
}  // namespace

TfrmLabelPrint::TfrmLabelPrint(TfrmData& data, const Source& source, QWidget* parent)
    : QDialog(parent), m_data(data), m_source(source) {
    setObjectName("frmLabelPrint");
    setWindowTitle(source.billCode.isEmpty() ? QStringLiteral("打印货品标签")
                                             : QStringLiteral("打印货品标签 — 进货单 %1").arg(source.billCode));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // How many labels a variant: what the bill received, or a number each.
    m_perPiece = new QRadioButton(QStringLiteral("按进货数量（每件一张）"), this);
    m_perPiece->setObjectName("rbPerPiece");
    // The per-piece choice exists only for a bill, and applyCopies also checks billCode, so the
    // hidden button never takes effect for goods items; bills start counted by pieces received,
    // goods items at a fixed count each.
    m_perPiece->setVisible(!source.billCode.isEmpty());
    m_fixed = new QRadioButton(QStringLiteral("每个款色码打印"), this);
    m_fixed->setObjectName("rbFixedCopies");
    m_copies = whole(this, "spCopies", 0, kMostCopies);
    m_copies->setValue(1);
    m_copies->setSuffix(QStringLiteral(" 张"));
    (source.billCode.isEmpty() ? m_fixed : m_perPiece)->setChecked(true);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(m_perPiece);
    copiesRow->addWidget(m_fixed);
    copiesRow->addWidget(m_copies);
    copiesRow->addStretch();
    // Both radios have this dialog as parent and so are exclusive; switching either way flips
    // m_perPiece, so this one connection covers both.
    connect(m_perPiece, &QRadioButton::toggled, this, [this] { applyCopies(); });
    // Touching the count means a fixed count is wanted: it switches modes and rewrites every row's
    // copies, replacing counts edited in the grid.
    connect(m_copies, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        m_fixed->setChecked(true);
        applyCopies();
    });

    // Editable so the 张数 column can be changed row by row; dataChanged keeps the summary's totals
    // in step with those edits.
    m_rows.setEditable(true);
    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGELabels");
    m_grid->setSourceModel(&m_rows);
    m_grid->setFitsWidth(true);
    connect(&m_rows, &QAbstractItemModel::dataChanged, this, [this] { updateSummary(); });

    auto* hint = new QLabel(QStringLiteral("“张数”一列可逐行修改；张数为 0 的款色码不打印。"), this);

    auto* left = new QVBoxLayout;
    left->addLayout(copiesRow);
    left->addWidget(m_grid, 1);
    left->addWidget(hint);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(buildLayoutPanel());

    m_summary = new QLabel(this);
    m_summary->setObjectName("lblSummary");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    const std::pair<const char*, const char*> captions[] = {
        {"预览&P", "btnPreview"}, {"导出PDF&E", "btnPdf"}, {"关闭&C", "btnClose"}};
    for (const auto& [caption, name] : captions) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        const QString n = name;
        // The captured object name picks the action; anything other than preview or PDF is the
        // close button, whose reject ends in done and so keeps the layout.
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == "btnPreview")
                preview();
            else if (n == "btnPdf")
                exportPdf();
            else
                reject();
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(1000, 660);

    // Layout fields are set before load because load's applyCopies ends in updateSummary, which
    // reads them; load also selects row 0 and calls updatePreview itself.
    showLayout(LabelLayout::load(data.config()));
    load();
    connect(m_grid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { updatePreview(); });
}

QWidget* TfrmLabelPrint::buildLayoutPanel() {
    auto* box = new QGroupBox(QStringLiteral("标签版式"), this);
    box->setObjectName("gbLayout");
    m_sheet = new QRadioButton(QStringLiteral("整张纸（A4，多行多列）"), box);
    m_sheet->setObjectName("rbSheet");
    m_roll = new QRadioButton(QStringLiteral("卷筒标签（标签打印机，每张一页）"), box);
    m_roll->setObjectName("rbRoll");

    auto* sheetPage = new QWidget(box);
    auto* sheetForm = new QFormLayout(sheetPage);
    sheetForm->setContentsMargins(0, 0, 0, 0);
    // The sheet limits of 40 rows and 10 columns give at most 400 places a page, which is the top
    // of the start position's range.
    m_rowsSpin = whole(sheetPage, "spRows", 1, 40);
    m_columnsSpin = whole(sheetPage, "spColumns", 1, 10);
    m_marginTop = millimetres(sheetPage, "spMarginTop", 0, 100);
    m_marginBottom = millimetres(sheetPage, "spMarginBottom", 0, 100);
    m_marginLeft = millimetres(sheetPage, "spMarginLeft", 0, 100);
    m_marginRight = millimetres(sheetPage, "spMarginRight", 0, 100);
    m_columnGap = millimetres(sheetPage, "spColumnGap", 0, 50);
    m_rowGap = millimetres(sheetPage, "spRowGap", 0, 50);
    m_start = whole(sheetPage, "spStart", 1, 400);
    m_start->setToolTip(QStringLiteral("用过一部分的标签纸：从第几个位置开始打印，前面的位置留空"));
    auto* counts = new QHBoxLayout;
    counts->addWidget(m_rowsSpin);
    counts->addWidget(new QLabel(QStringLiteral("列数："), sheetPage));
    counts->addWidget(m_columnsSpin);
    sheetForm->addRow(QStringLiteral("行数："), counts);
    auto* topBottom = new QHBoxLayout;
    topBottom->addWidget(m_marginTop);
    topBottom->addWidget(new QLabel(QStringLiteral("下："), sheetPage));
    topBottom->addWidget(m_marginBottom);
    sheetForm->addRow(QStringLiteral("上边距："), topBottom);
    auto* leftRight = new QHBoxLayout;
    leftRight->addWidget(m_marginLeft);
    leftRight->addWidget(new QLabel(QStringLiteral("右："), sheetPage));
    leftRight->addWidget(m_marginRight);
    sheetForm->addRow(QStringLiteral("左边距："), leftRight);
    auto* gaps = new QHBoxLayout;
    gaps->addWidget(m_columnGap);
    gaps->addWidget(new QLabel(QStringLiteral("行："), sheetPage));
    gaps->addWidget(m_rowGap);
    sheetForm->addRow(QStringLiteral("间距 列："), gaps);
    sheetForm->addRow(QStringLiteral("起始位置："), m_start);

    auto* rollPage = new QWidget(box);
    auto* rollForm = new QFormLayout(rollPage);
    rollForm->setContentsMargins(0, 0, 0, 0);
    m_rollWidth = millimetres(rollPage, "spRollWidth", 10, 300);
    m_rollHeight = millimetres(rollPage, "spRollHeight", 10, 300);
    rollForm->addRow(QStringLiteral("标签宽度："), m_rollWidth);
    rollForm->addRow(QStringLiteral("标签高度："), m_rollHeight);

    m_kindPages = new QStackedWidget(box);
    m_kindPages->addWidget(sheetPage);
    m_kindPages->addWidget(rollPage);
    // m_sheet and m_roll share the group box as parent, so this signal fires on any switch of kind
    // and flips the stacked page: index 0 for sheet, 1 for roll.
    connect(m_roll, &QRadioButton::toggled, this, [this](bool roll) {
        m_kindPages->setCurrentIndex(roll ? 1 : 0);
        updateSummary();
        updatePreview();
    });
    // Every layout field redraws the summary and preview, so the label size, page count and
    // picture follow each change.
    for (QSpinBox* spin : {m_rowsSpin, m_columnsSpin, m_start})
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
            updateSummary();
            updatePreview();
        });
    for (QDoubleSpinBox* spin :
         {m_marginTop, m_marginBottom, m_marginLeft, m_marginRight, m_columnGap, m_rowGap, m_rollWidth, m_rollHeight})
        connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] {
            updateSummary();
            updatePreview();
        });

    m_labelSize = new QLabel(box);
    m_labelSize->setObjectName("lblLabelSize");
    m_labelSize->setWordWrap(true);
    m_preview = new QLabel(box);
    m_preview->setObjectName("lblPreview");
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedSize(300, 180);
    m_preview->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_sheet);
    layout->addWidget(m_roll);
    layout->addWidget(m_kindPages);
    layout->addWidget(m_labelSize);
    layout->addWidget(new QLabel(QStringLiteral("当前行的标签："), box));
    layout->addWidget(m_preview);
    layout->addStretch();
    box->setFixedWidth(324);
    return box;
}

// Fills the grid from the store: every variant of the chosen goods, or the bill's lines with their
// quantity column. Each row gets a trailing copies cell set to 0 here and filled by applyCopies.
// The shop name falls back to the session's company name when the store has none.
void TfrmLabelPrint::load() {
    MessageService::guard(this, [&] {
        LabelStore store(m_data.conn());
        m_shopName = store.shopName();
        if (m_shopName.isEmpty()) m_shopName = m_data.session().companyName;
        const RecordSet variants =
            m_source.billCode.isEmpty() ? store.goodsVariants(m_source.goodsCodes) : store.billVariants(m_source.billCode);
        QStringList columns = variants.columns();
        columns << "copies";
        RecordSet rows(columns);
        for (int r = 0; r < variants.rowCount(); ++r) {
            RecordSet::Row row = variants.row(r);
            row << 0;
            rows.appendRow(std::move(row));
        }
        m_rows.setRecordSet(std::move(rows));
        QStringList fields = {"goodsCode", "goodsName", "colorName", "sizeName", "sellPrice", "entryCode"};
        if (!m_source.billCode.isEmpty()) fields << "quantity";
        fields << "copies";
        applyLayout(*m_grid, m_data, "labelPrint", fields);
    });
    // Runs after the rows are replaced, so a reload after barcode generation resets every count to
    // the current mode's value.
    applyCopies();
    if (m_rows.rowCount() > 0) m_grid->setCurrentSourceRow(0);
    updatePreview();
}

void TfrmLabelPrint::applyCopies() {
    // Per piece rounds the received quantity and floors it at 0: 2.6 gives 3 labels and -1 gives
    // none; otherwise every row gets the spin box's count.
    const bool perPiece = m_perPiece->isChecked() && !m_source.billCode.isEmpty();
    for (int r = 0; r < m_rows.rowCount(); ++r)
        m_rows.setValue(r, "copies",
                        perPiece ? std::max(0, qRound(m_rows.value(r, "quantity").toDouble())) : m_copies->value());
    updateSummary();
}

LabelLayout TfrmLabelPrint::layout() const {
    // Both the sheet and the roll fields are copied whichever kind is chosen, so a saved layout
    // keeps the unused kind's sizes too.
    LabelLayout l;
    l.kind = m_roll->isChecked() ? LabelLayout::Kind::Roll : LabelLayout::Kind::Sheet;
    l.rows = m_rowsSpin->value();
    l.columns = m_columnsSpin->value();
    l.marginTop = m_marginTop->value();
    l.marginBottom = m_marginBottom->value();
    l.marginLeft = m_marginLeft->value();
    l.marginRight = m_marginRight->value();
    l.columnGap = m_columnGap->value();
    l.rowGap = m_rowGap->value();
    l.rollWidth = m_rollWidth->value();
    l.rollHeight = m_rollHeight->value();
    return l;
}

void TfrmLabelPrint::showLayout(const LabelLayout& l) {
    (l.kind == LabelLayout::Kind::Roll ? m_roll : m_sheet)->setChecked(true);
    // Set directly as well: when the kind is Sheet, m_roll stays unchecked and emits no toggled
    // signal, so the stacked page would not switch.
    m_kindPages->setCurrentIndex(l.kind == LabelLayout::Kind::Roll ? 1 : 0);
    m_rowsSpin->setValue(l.rows);
    m_columnsSpin->setValue(l.columns);
    m_marginTop->setValue(l.marginTop);
    m_marginBottom->setValue(l.marginBottom);
    m_marginLeft->setValue(l.marginLeft);
    m_marginRight->setValue(l.marginRight);
    m_columnGap->setValue(l.columnGap);
    m_rowGap->setValue(l.rowGap);
    m_rollWidth->setValue(l.rollWidth);
    m_rollHeight->setValue(l.rollHeight);
}

// Marks itself as offered first, so a call before the window is shown stops showEvent from asking
// again. The removal loop at the end runs from the last row down, so removing a row does not shift
// those still to be checked; it drops rows both when the user declines and when generation fails.
bool TfrmLabelPrint::offerBarcodes() {
    m_offered = true;
    QStringList goods, lines;
    int missing = 0;
    // Counts variants without a barcode and gathers their distinct goods codes, listing at most
    // 10; with 12 such goods, the question shows 10 lines plus one giving the total of 12.
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        if (!m_rows.value(r, "entryCode").toString().isEmpty()) continue;
        ++missing;
        const QString code = m_rows.value(r, "goodsCode").toString();
        if (goods.contains(code)) continue;
        goods << code;
        if (lines.size() < 10) lines << code + "  " + m_rows.value(r, "goodsName").toString();
    }
    // Nothing missing means nothing to ask; only a grid with no rows at all is reported.
    if (missing == 0) {
        if (m_rows.rowCount() == 0)
            MessageService::information(this, QStringLiteral("没有可以打印标签的货品。"), kTip);
        return false;
    }
    if (goods.size() > lines.size()) lines << QStringLiteral("……共%1个货品").arg(goods.size());
    const QString question =
        QStringLiteral("下列货品有%1个款色码还没有条码，不能打印标签：\n%2\n\n"
                       "要按条码规则“%3”现在为它们生成条码吗？\n（选“否”则这些款色码不打印标签。）")
            .arg(missing)
            .arg(lines.join('\n'), BarcodeRule::caption(BarcodeRule::Order::SizeColour));
    bool made = false;
    if (MessageService::question(this, question, kTip) == QMessageBox::Yes) {
        // Generation covers the whole goods items by code, with the same rule order the question
        // names.
        EntryStore::Scope scope;
        scope.kind = EntryStore::Scope::Kind::Goods;
        scope.goodsCodes = goods;
        EntryStore::BatchResult result;
        made = MessageService::guard(this, [&] {
            BusyCursor busy;
            result = EntryStore(m_data.conn()).generateMissing(scope, BarcodeRule::Order::SizeColour);
        });
        if (made) {
            MessageService::information(this, result.summary(), kTip);
            // Reloading brings in the new barcodes, but applyCopies also resets each row's count
            // and the current row returns to row 0.
            load();
        }
    }
    // What still has no barcode is not labelled.
    for (int r = m_rows.rowCount() - 1; r >= 0; --r)
        if (m_rows.value(r, "entryCode").toString().isEmpty()) m_rows.removeRows(r, 1);
    if (m_rows.rowCount() == 0) MessageService::information(this, QStringLiteral("没有可以打印标签的货品。"), kTip);
    updateSummary();
    updatePreview();
    return made;
}

// Checks run in order: a layout that cannot print, a start position past the page, then each row's
// count, barcode and the running total. The first failure is shown and false returned, possibly
// with labels partly filled; row failures also make that row current.
bool TfrmLabelPrint::collect(QList<LabelContent>& labels) {
    labels.clear();
    const LabelLayout l = layout();
    if (const QString problem = l.problem(); !problem.isEmpty()) {
        MessageService::information(this, problem, kTip);
        return false;
    }
    // The start position only matters on sheets; with 3 columns and 8 rows a page holds 24, so a
    // start of 25 is refused.
    if (l.kind == LabelLayout::Kind::Sheet && m_start->value() > l.perPage()) {
        MessageService::information(this, QStringLiteral("起始位置应在 1 到 %1 之间（每页%1个标签）！").arg(l.perPage()),
                                    kTip);
        m_start->setFocus();
        return false;
    }
    const int decimals = m_data.session().priceDecimals;
    int total = 0;
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        bool ok = false;
        const QVariant typed = m_rows.value(r, "copies");
        // The cell is read as text, trimmed and parsed, since a grid edit may leave a string: " 3
        // " gives 3, while "3.5" or "abc" fails.
        const int copies = typed.toString().trimmed().toInt(&ok);
        if (!ok || copies < 0 || copies > kMostCopies) {
            MessageService::information(this,
                                        QStringLiteral("第%1行（%2）的张数应为 0 到 %3 之间的整数！")
                                            .arg(r + 1)
                                            .arg(m_rows.value(r, "goodsCode").toString())
                                            .arg(kMostCopies),
                                        kTip);
            m_grid->setCurrentSourceRow(r);
            return false;
        }
        const QString barcode = m_rows.value(r, "entryCode").toString();
        // Rows without a barcode or with 0 copies are skipped before the barcode check, so they
        // never block printing.
        if (barcode.isEmpty() || copies == 0) continue;
        if (const BarcodeSymbol symbol(barcode); !symbol.isValid()) {
            MessageService::information(this,
                                        QStringLiteral("第%1行（%2）的条码“%3”不能打印：%4。")
                                            .arg(r + 1)
                                            .arg(m_rows.value(r, "goodsCode").toString(), barcode, symbol.problem()),
                                        kTip);
            m_grid->setCurrentSourceRow(r);
            return false;
        }
        total += copies;
        // The sum is checked after each row: with 15000 labels so far, a row of 6000 stops
        // collection at 21000.
        if (total > kMostLabels) {
            MessageService::information(this, QStringLiteral("一次最多打印%1张标签，请减少张数！").arg(kMostLabels), kTip);
            return false;
        }
        const LabelContent label{m_shopName,
                                 m_rows.value(r, "goodsCode").toString(),
                                 m_rows.value(r, "goodsName").toString(),
                                 m_rows.value(r, "colorName").toString(),
                                 m_rows.value(r, "sizeName").toString(),
                                 QString::number(m_rows.value(r, "sellPrice").toDouble(), 'f', decimals),
                                 barcode};
        // Each row's label is appended copies times, so the list is already in print order, one
        // entry per place.
        for (int i = 0; i < copies; ++i) labels << label;
    }
    if (labels.isEmpty()) {
        MessageService::information(this, QStringLiteral("没有要打印的标签：请在“张数”一列填写要打印的张数！"), kTip);
        return false;
    }
    return true;
}

bool TfrmLabelPrint::preview() {
    QList<LabelContent> labels;
    if (!collect(labels)) return false;
    // The layout is stored only after collect has accepted it; the start position goes straight to
    // the renderer.
    keepLayout();
    const LabelLayout l = layout();
    const int start = m_start->value();
    QPrinter printer(QPrinter::HighResolution);
    LabelRenderer::setUpPrinter(printer, l);
    // BusyCursor sits inside the callback so the wait cursor shows while pages are drawn for the
    // preview.
    previewPages(printer, QStringLiteral("货品标签"), this, [&](QPrinter& target) {
        BusyCursor busy;
        LabelRenderer::print(target, l, labels, start);
    });
    return true;
}

int TfrmLabelPrint::writePdf(const QString& path) {
    QList<LabelContent> labels;
    // 0 stands both for a refusal by collect and for a renderer that drew nothing.
    if (!collect(labels)) return 0;
    keepLayout();
    BusyCursor busy;
    return LabelRenderer::writePdf(path, layout(), labels, m_start->value());
}

bool TfrmLabelPrint::exportPdf(const std::function<QString()>& askFileName) {
    // askFileName, when given, replaces the save dialog; a blank answer or a cancelled dialog
    // returns false before anything is checked.
    QString path = askFileName ? askFileName()
                               : QFileDialog::getSaveFileName(this, QStringLiteral("导出PDF"),
                                                              QStringLiteral("货品标签.pdf"),
                                                              QStringLiteral("PDF文件(*.pdf)"));
    path = path.trimmed();
    if (path.isEmpty()) return false;
    if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
    QList<LabelContent> labels;
    if (!collect(labels)) return false;
    keepLayout();
    int pages = 0;
    {
        BusyCursor busy;
        pages = LabelRenderer::writePdf(path, layout(), labels, m_start->value());
    }
    // The renderer gives 0 pages when it could not paint to the file, reported here as a write
    // failure.
    if (pages == 0) {
        MessageService::warning(this, QStringLiteral("无法写入文件：%1").arg(path), kTip);
        return false;
    }
    MessageService::information(
        this, QStringLiteral("已导出%1张标签，共%2页：\n%3").arg(labels.size()).arg(pages).arg(path), kTip);
    return true;
}

// Shows the label size and per-page count, or the layout's problem in their place, and totals
// labels over the rows that have a barcode. Counts are parsed leniently here, bad text counting as
// 0, while collect refuses them. The start is clamped to the page so that a too-large value still
// gives a page count, and a layout problem shows 0 pages.
void TfrmLabelPrint::updateSummary() {
    const LabelLayout l = layout();
    // The start position means nothing on a roll, so its field is disabled there.
    m_start->setEnabled(l.kind == LabelLayout::Kind::Sheet);
    const QSizeF size = l.labelSize();
    const QString problem = l.problem();
    m_labelSize->setText(problem.isEmpty() ? QStringLiteral("每个标签 %1 × %2 毫米，每页%3个")
                                                 .arg(size.width(), 0, 'f', 1)
                                                 .arg(size.height(), 0, 'f', 1)
                                                 .arg(l.perPage())
                                           : problem);
    int total = 0;
    for (int r = 0; r < m_rows.rowCount(); ++r)
        if (!m_rows.value(r, "entryCode").toString().isEmpty())
            total += std::max(0, m_rows.value(r, "copies").toString().toInt());
    const int pages = problem.isEmpty() ? labelPages(l, total, std::min(m_start->value(), l.perPage())) : 0;
    m_summary->setText(QStringLiteral("共%1个款色码，%2张标签，%3页").arg(m_rows.rowCount()).arg(total).arg(pages));
}

void TfrmLabelPrint::updatePreview() {
    const int row = m_grid->currentSourceRow();
    const LabelLayout l = layout();
    // No current row, or a layout that cannot be printed, leaves the preview empty.
    if (row < 0 || !l.problem().isEmpty()) {
        m_preview->clear();
        return;
    }
    const LabelContent label{m_shopName,
                             m_rows.value(row, "goodsCode").toString(),
                             m_rows.value(row, "goodsName").toString(),
                             m_rows.value(row, "colorName").toString(),
                             m_rows.value(row, "sizeName").toString(),
                             QString::number(m_rows.value(row, "sellPrice").toDouble(), 'f',
                                             m_data.session().priceDecimals),
                             m_rows.value(row, "entryCode").toString()};
    const QSizeF size = l.labelSize();
    // Dots per millimetre that fit the label inside the panel less 8 pixels: a 50 × 30 mm label
    // gives min(292/50, 172/30) ≈ 5.73, a picture of about 287 × 172.
    const double dots = std::min((m_preview->width() - 8) / size.width(), (m_preview->height() - 8) / size.height());
    m_preview->setPixmap(QPixmap::fromImage(LabelRenderer::image(label, size, dots)));
}

void TfrmLabelPrint::keepLayout() {
    const LabelLayout l = layout();
    // Nothing is written for a layout that cannot print, or for one equal to what the config
    // already holds.
    if (!l.problem().isEmpty() || l == LabelLayout::load(m_data.config())) return;
    MessageService::guard(this, [&] { l.save(m_data.config()); });
}

void TfrmLabelPrint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_offered) {
        m_offered = true;
        // Posted to the event loop so the dialog is drawn before any question box; m_offered
        // limits this to the first show.
        QTimer::singleShot(0, this, [this] { offerBarcodes(); });
    }
}

void TfrmLabelPrint::done(int result) {
    // Closing by accept, reject or the close button all pass through done, so the current layout
    // is kept however the dialog ends.
    keepLayout();
    QDialog::done(result);
}
