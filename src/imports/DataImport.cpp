/*
 * Runs the import window: the user picks a kind and a file, SheetReader turns the file into a
 * Sheet, ImportKinds::matchColumns guesses a column for each field, and the mapping combo boxes
 * let the user override those guesses. Every change of kind, file or mapping goes through recheck,
 * which rebuilds the ImportPlan from m_sheet and m_mapping and refreshes the preview model, the
 * counts label and the import button. m_mapping is indexed by field position in the current kind's
 * definition, in step with m_mappingBoxes, so buildMapping must run after m_mapping is recomputed.
 * importRows hands the plan to ImportWriter with a progress callback that can cancel the write.
 */
#include "DataImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "ImportPreviewModel.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/ExcelExport.h"
#include "common/WidgetHelpers.h"
#include "engine/ValueRules.h"

namespace {
const QString kTip = QStringLiteral("提示");
const QString kNotRead = QStringLiteral("（不导入）");

// Carries the session's price, quantity and money decimal places into a plan; used both at
// construction and when recheck replaces a plan whose build failed.
ValueRules::Decimals decimalsOf(const TfrmData& data) {
    const Session& s = data.session();
    return {s.priceDecimals, s.quantityDecimals, s.moneyDecimals};
}

// Field pairs (caption and column) across the mapping panel.
constexpr int kPairsPerRow = 4;
}  // namespace

// Builds the widgets top to bottom, then calls kindChanged so the mapping panel and preview show
// the first kind before any file is loaded; with an empty header every field starts at -1.
TfrmDataImport::TfrmDataImport(TfrmData& data, QWidget* parent)
    : DocumentWindow(data, parent), m_plan(std::make_unique<ImportPlan>(data.conn(), decimalsOf(data))) {
    setObjectName("frmDataImport");
    setWindowTitle(QStringLiteral("数据导入"));

    m_kind = new QComboBox(this);
    m_kind->setObjectName("cbKind");
    auto* kinds = new QStandardItemModel(m_kind);
    for (const ImportKindDef& def : ImportKinds::all()) {
        auto* item = new QStandardItem(def.title);
        // The kind enum is stored as UserRole data, so kind() and chooseKind look it up by value
        // rather than by row position.
        item->setData(int(def.kind), Qt::UserRole);
        kinds->appendRow(item);
    }
    m_kind->setModel(kinds);
    m_file = new QLineEdit(this);
    m_file->setObjectName("edtFile");
    m_file->setReadOnly(true);
    m_file->setPlaceholderText(QStringLiteral("请选择Excel(.xlsx)或CSV(.csv)文件"));
    QPushButton* browseButton = makeButton(this, QStringLiteral("选择文件..."), "btnBrowse");
    QPushButton* templateButton = makeButton(this, QStringLiteral("生成模板..."), "btnTemplate");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("导入内容："), this));
    top->addWidget(m_kind);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("文件："), this));
    top->addWidget(m_file, 1);
    top->addWidget(browseButton);
    top->addWidget(templateButton);

    auto* mappingBox = new QGroupBox(QStringLiteral("列对应（文件中的列 → 程序中的项目）"), this);
    auto* scroll = new QScrollArea(mappingBox);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_mappingPanel = new QWidget(scroll);
    m_mappingGrid = new QGridLayout(m_mappingPanel);
    m_mappingGrid->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_mappingPanel);
    auto* mappingLayout = new QVBoxLayout(mappingBox);
    mappingLayout->setContentsMargins(6, 4, 6, 4);
    mappingLayout->addWidget(scroll);
    // Caps the mapping area's height; with four field pairs per row, kinds with many fields scroll
    // inside it.
    mappingBox->setMaximumHeight(170);

    m_preview = new QTableView(this);
    m_preview->setObjectName("gridPreview");
    m_model = new ImportPreviewModel(m_preview);
    m_preview->setModel(m_model);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->setVisible(false);
    m_preview->verticalHeader()->setDefaultSectionSize(22);
    m_preview->horizontalHeader()->setStretchLastSection(true);

    m_counts = new QLabel(this);
    m_counts->setObjectName("lblCounts");
    m_skip = new QCheckBox(QStringLiteral("跳过被拒绝的行"), this);
    m_skip->setObjectName("cbSkip");
    m_import = makeButton(this, QStringLiteral("导入"), "btnImport");
    QPushButton* close = makeButton(this, QStringLiteral("关闭"), "btnClose");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_counts, 1);
    bottom->addWidget(m_skip);
    bottom->addWidget(m_import);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mappingBox);
    layout->addWidget(m_preview, 1);
    layout->addLayout(bottom);

    connect(m_kind, &QComboBox::currentIndexChanged, this, &TfrmDataImport::kindChanged);
    connect(browseButton, &QPushButton::clicked, this, &TfrmDataImport::browse);
    connect(templateButton, &QPushButton::clicked, this, &TfrmDataImport::saveTemplate);
    // The import button follows whether the plan has rows to write under the current skip choice;
    // recheck sets the same state after every rebuild.
    connect(m_skip, &QCheckBox::toggled, this, [this] { m_import->setEnabled(m_plan->writable(m_skip->isChecked())); });
    connect(m_import, &QPushButton::clicked, this, [this] { importRows(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Without this first call m_mapping would be empty and the mapping panel blank until the user
    // changed the kind.
    kindChanged();
}

ImportKind TfrmDataImport::kind() const {
    return ImportKind(m_kind->currentData(Qt::UserRole).toInt());
}

void TfrmDataImport::chooseKind(ImportKind kind) {
    // findData gives -1 for a kind not in the list, which clears the selection; a changed index
    // fires currentIndexChanged and so kindChanged.
    m_kind->setCurrentIndex(m_kind->findData(int(kind), Qt::UserRole));
}

QComboBox* TfrmDataImport::mappingBox(const QString& key) const {
    // Null for a key the current kind lacks; value() also gives null if that box has not been
    // built.
    const int i = ImportKinds::of(kind()).indexOf(key);
    return i < 0 ? nullptr : m_mappingBoxes.value(i);
}

void TfrmDataImport::kindChanged() {
    // The mapping is recomputed from the header names on every kind switch, so hand edits made
    // under another kind are discarded.
    m_mapping = ImportKinds::matchColumns(ImportKinds::of(kind()), m_sheet.header);
    buildMapping();
    recheck();
}

void TfrmDataImport::buildMapping() {
    // Old boxes and all grid items are removed before the current kind's fields are laid out
    // again, so no box from a previous kind remains connected to m_mapping.
    qDeleteAll(m_mappingBoxes);
    m_mappingBoxes.clear();
    while (QLayoutItem* item = m_mappingGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ImportKindDef& def = ImportKinds::of(kind());
    for (int i = 0; i < def.fields.size(); ++i) {
        const ImportField& f = def.fields[i];
        auto* label = new QLabel(f.caption + QStringLiteral("："), m_mappingPanel);
        // Red captions mark key fields: for opening stock every required field, for the other
        // kinds only the first field.
        const bool key = kind() == ImportKind::OpeningStock ? f.required : i == 0;
        if (key) label->setStyleSheet("color: red;");
        auto* box = new QComboBox(m_mappingPanel);
        box->setObjectName("map_" + f.key);
        // Item data -1 means not read; column items carry their 0-based index, and a column with
        // an empty heading is shown by its 1-based position, e.g. c = 2 appears as 第3列.
        box->addItem(kNotRead, -1);
        for (int c = 0; c < m_sheet.header.size(); ++c)
            box->addItem(m_sheet.header[c].isEmpty() ? QStringLiteral("第%1列").arg(c + 1) : m_sheet.header[c], c);
        // value(i, -1) falls back to not read if the mapping is shorter than the fields list.
        box->setCurrentIndex(box->findData(m_mapping.value(i, -1)));
        box->setMinimumContentsLength(8);
        // activated fires only on a user choice, not on setCurrentIndex, so mapField's
        // programmatic selection does not cause a second recheck.
        connect(box, &QComboBox::activated, this, [this, i, box] {
            m_mapping[i] = box->currentData().toInt();
            recheck();
        });
        // Field i goes to grid row i / 4, caption in column (i % 4) * 2 and its box just right of
        // it; e.g. field 5 sits in row 1, columns 2 and 3.
        m_mappingGrid->addWidget(label, i / kPairsPerRow, (i % kPairsPerRow) * 2, Qt::AlignRight);
        m_mappingGrid->addWidget(box, i / kPairsPerRow, (i % kPairsPerRow) * 2 + 1);
        m_mappingBoxes << box;
    }
    // Only the box columns stretch, so captions keep their natural width.
    for (int c = 0; c < kPairsPerRow; ++c) m_mappingGrid->setColumnStretch(c * 2 + 1, 1);
}

void TfrmDataImport::mapField(const QString& key, int column) {
    const int i = ImportKinds::of(kind()).indexOf(key);
    // Unknown keys are ignored without a recheck; for known keys m_mapping has one entry per
    // field, as matchColumns returns it.
    if (i < 0) return;
    m_mapping[i] = column;
    if (QComboBox* box = m_mappingBoxes.value(i)) box->setCurrentIndex(box->findData(column));
    recheck();
}

void TfrmDataImport::recheck() {
    BusyCursor busy;
    const ImportKindDef& def = ImportKinds::of(kind());
    // When guard reports failure, the plan is replaced by a fresh one with the current session
    // decimals, and that plan is what the preview, counts and import button then use.
    if (!MessageService::guard(this, [&] { m_plan->build(kind(), m_sheet, m_mapping); }))
        m_plan = std::make_unique<ImportPlan>(data().conn(), decimalsOf(data()));
    m_model->show(&m_sheet, m_plan.get(), def.fields, m_mapping);
    // Fixed widths address the model's first three columns; every further column gets 90 pixels.
    m_preview->resizeColumnToContents(0);
    m_preview->setColumnWidth(1, 50);
    m_preview->setColumnWidth(2, 300);
    for (int c = 3; c < m_model->columnCount(); ++c) m_preview->setColumnWidth(c, 90);
    // In order of precedence: a prompt when no file is loaded, the plan's mapping refusal, or the
    // totals of all rows and of added, updated and refused rows.
    if (m_sheet.header.isEmpty())
        m_counts->setText(QStringLiteral("请选择要导入的文件。"));
    else if (!m_plan->mappingRefusal().isEmpty())
        m_counts->setText(m_plan->mappingRefusal());
    else
        m_counts->setText(QStringLiteral("共 %1 行：新增 %2 行，更新 %3 行，拒绝 %4 行")
                              .arg(m_sheet.rows.size())
                              .arg(m_plan->count(RowStatus::Add))
                              .arg(m_plan->count(RowStatus::Update))
                              .arg(m_plan->count(RowStatus::Refused)));
    m_import->setEnabled(m_plan->writable(m_skip->isChecked()));
}

bool TfrmDataImport::loadFile(const QString& path) {
    // Reads into a local sheet so a failed or empty read leaves the loaded file, mapping and plan
    // untouched.
    Sheet sheet;
    try {
        // The busy cursor lives only inside the try, so it is gone before the warning box appears.
        BusyCursor busy;
        sheet = SheetReader::read(path);
    } catch (const SheetError& e) {
        MessageService::warning(this, e.message(), kTip);
        return false;
    }
    if (sheet.header.isEmpty()) {
        MessageService::warning(this, QStringLiteral("文件中没有数据！"), kTip);
        return false;
    }
    // Sheet and path are replaced only after a successful, non-empty read; kindChanged then
    // rematches columns against the new header.
    m_sheet = std::move(sheet);
    m_file->setText(QDir::toNativeSeparators(path));
    kindChanged();
    return true;
}

void TfrmDataImport::browse() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择要导入的文件"), QString(),
                                                      QStringLiteral("表格文件(*.xlsx *.csv);;Excel文件(*.xlsx);;CSV文件(*.csv)"));
    // A cancelled dialog gives an empty path and nothing happens.
    if (!path.isEmpty()) loadFile(path);
}

bool TfrmDataImport::writeTemplate(const QString& path) {
    const ImportKindDef& def = ImportKinds::of(kind());
    QStringList header;
    QVariantList example;
    for (const ImportField& f : def.fields) {
        header << f.caption;
        // Numeric fields get their example written as a number when it parses, so the template
        // cell is numeric, e.g. a buy price of 50; other examples such as A1001 stay text.
        const bool numeric = (f.master && (f.master->kind == MasterFieldKind::Decimal ||
                                           f.master->kind == MasterFieldKind::Factor)) ||
                             f.key == ImportKinds::kNumber || f.key == ImportKinds::kCost;
        const std::optional<double> number = ValueRules::parseNumber(f.example);
        example << (numeric && number ? QVariant(*number) : QVariant(f.example));
    }
    // The template is the caption row plus one example row; guard turns a write failure into a
    // message and a false result.
    return MessageService::guard(this, [&] { writeRowsToExcel(path, header, {example}); });
}

void TfrmDataImport::saveTemplate() {
    const QString chosen = QFileDialog::getSaveFileName(this, QString(), ImportKinds::of(kind()).templateName,
                                                        QStringLiteral("EXCEL文件(*.xlsx)"));
    // A cancelled dialog gives an empty name; otherwise excelFileName normalises the chosen name
    // before writing.
    if (chosen.trimmed().isEmpty()) return;
    const QString path = excelFileName(chosen);
    if (writeTemplate(path))
        MessageService::information(this, QStringLiteral("模板已保存到") + QDir::toNativeSeparators(path), kTip);
}

ImportSummary TfrmDataImport::importRows() {
    ImportSummary summary;
    // Checks run in order: mapping refusal, then refused rows without skip, then nothing writable;
    // each shows a message and returns an empty summary.
    if (!m_plan->mappingRefusal().isEmpty()) {
        MessageService::information(this, m_plan->mappingRefusal(), kTip);
        return summary;
    }
    const int refused = m_plan->count(RowStatus::Refused);
    if (refused > 0 && !m_skip->isChecked()) {
        MessageService::information(
            this, QStringLiteral("有 %1 行被拒绝，请修改文件后重新选择，或选择“跳过被拒绝的行”！").arg(refused), kTip);
        return summary;
    }
    if (!m_plan->writable(m_skip->isChecked())) {
        MessageService::information(this, QStringLiteral("没有可导入的行！"), kTip);
        return summary;
    }
    // The initial 0 to 100 range is replaced by the writer's total on each callback; the dialog
    // appears only if the write lasts beyond 400 ms.
    QProgressDialog progress(QStringLiteral("正在导入..."), QStringLiteral("取消"), 0, 100, this);
    progress.setWindowTitle(QStringLiteral("数据导入"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    {
        BusyCursor busy;
        // The callback returns false once Cancel is pressed, which asks the writer to stop.
        summary = ImportWriter(data().conn(), data().session()).write(*m_plan, [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    }
    progress.reset();
    // Written and cancelled outcomes are shown as information; any other outcome is shown as an
    // error.
    if (summary.written())
        MessageService::information(this, summary.text(), kTip);
    else if (summary.cancelled)
        MessageService::information(this, summary.text(), kTip);
    else
        MessageService::error(this, summary.text(), kTip);
    // Rebuilds the plan and preview only after rows were written.
    if (summary.written()) recheck();
    return summary;
}
