/*
 * Maintains the barcode table with four windows. A list shows the barcodes of goods/colour/size
 * variants. An editor handles one barcode, and a generator builds barcodes for every variant of
 * one goods name. A search dialog supplies "contains" conditions that filter the list. The list
 * opens the other three windows modally, and EntryStore holds all the SQL. A barcode must be
 * unique as a code, and each goods, colour and size combination may have only one.
 */
#include "Entries.h"

#include "EntryStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "Dictionaries.h"
#include "SelectGoods.h"
#include "Sizes.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Transaction.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "common/WidgetHelpers.h"

namespace {
using Field = MasterEditorWindow::Field;
const QString kTip = QStringLiteral("提示");

}  // namespace

// ---- list ------------------------------------------------------------------------

TfrmEntry::TfrmEntry(TfrmData& data, QWidget* parent)
    : MasterListWindow(data,
                       {QStringLiteral("货品条码对照表"), "entry", "DBGEEntry", "entryCode", "entryCode",
                        QStringLiteral("您确定要删除货品条码为【"), false},
                       parent) {
    setObjectName("frmEntry");
    auto* generate = new QPushButton(QStringLiteral("生成条码"), this);
    generate->setObjectName("btnCreate");
    auto* search = new QPushButton(QStringLiteral("查找"), this);
    search->setObjectName("btnFind");
    for (QPushButton* b : {generate, search}) {
        b->setAutoDefault(false);
        addToolButton(b);
    }
    connect(generate, &QPushButton::clicked, this, &TfrmEntry::openGenerator);
    connect(search, &QPushButton::clicked, this, &TfrmEntry::openSearch);
    // The list loads at once, with no conditions.
    reload();
}

QString TfrmEntry::listSql() const {
    // listStatement fills the parameters while it builds the text. Here only the text is kept, and
    // listParams calls it again to keep only the parameters, so both come from the same
    // m_conditions.
    QVariantList unused;
    return EntryStore::listStatement(m_conditions, unused);
}

QVariantList TfrmEntry::listParams() const {
    QVariantList params;
    EntryStore::listStatement(m_conditions, params);
    return params;
}

void TfrmEntry::setConditions(const QMap<QString, QString>& contains) {
    m_conditions = contains;
    // New conditions replace the old ones entirely, and the list reloads at once.
    reload();
}

void TfrmEntry::openEditor(bool add) {
    TfrmEntryAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    Windows::runModal(&editor);
}

QList<BoundStatement> TfrmEntry::deleteStatements(const QString& code) const {
    return EntryStore::deleteStatements(code);
}

void TfrmEntry::openGenerator() {
    TfrmEntryCreate generator(data(), this);
    Windows::runModal(&generator);
    // The list reloads whether or not anything was saved, since the generator saves inside the
    // dialog without closing it.
    reload();
}

void TfrmEntry::openSearch() {
    TfrmFindEntry search(this);
    // Cancelling keeps the current conditions.
    if (Windows::runModal(&search) == QDialog::Accepted) setConditions(search.conditions());
}

// ---- editor ----------------------------------------------------------------------

TfrmEntryAdd::TfrmEntryAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(data,
                         {QStringLiteral("编辑货品条码"),
                          QStringLiteral("货品条码--添加"),
                          QStringLiteral("货品条码--编辑"),
                          {Field{"entryCode", "edtEntryCode", QStringLiteral("货品条码：")},
                           Field{"goodsCode", "RzBEGoodsCode", QStringLiteral("货品代码：")},
                           Field{"colorCode", "RzBEColorCode", QStringLiteral("颜色代码：")},
                           Field{"sizeCode", "RzBESizeCode", QStringLiteral("尺码代码：")}},
                          {},
                          {}},
                         addMode, list, row, parent) {
    setObjectName("frmEntryAdd");
    // The goods code button: the goods picker in its code lookup (mode 1).
    QAction* goods = addPickButton(field("goodsCode"));
    connect(goods, &QAction::triggered, this, [this] {
        const QString code = lookupGoods(this->data(), 1, this);
        // An empty result means nothing was picked, and the field keeps its value.
        if (!code.isEmpty()) setValue("goodsCode", code);
    });
    for (const char* column : {"colorCode", "sizeCode"}) {
        QAction* pick = addPickButton(field(column));
        // column points to a string literal, so the captured pointer stays valid.
        connect(pick, &QAction::triggered, this, [this, column] { pickVariantPart(column); });
    }
}

// Both pickers are filtered to the chosen goods item, so a goods code is needed first. Mode 2
// makes the colour picker's pickedText return the code.
void TfrmEntryAdd::pickVariantPart(const QString& column) {
    const QString goods = value("goodsCode");
    if (goods.isEmpty()) {
        showTip(QStringLiteral("请先选择货品！"));
        return;
    }
    if (column == "colorCode") {
        TfrmDictionary picker(data(), DictionaryDef::colour(), this);
        picker.setPickerMode(2);
        picker.setGoodsFilter(goods);
        if (Windows::runModal(&picker) == QDialog::Accepted) setValue(column, picker.pickedText());
    } else {
        TfrmSizes picker(data(), this);
        picker.setPickerMode(2);
        picker.setGoodsFilter(goods);
        if (Windows::runModal(&picker) == QDialog::Accepted) setValue(column, picker.pickedText());
    }
}

bool TfrmEntryAdd::write() {
    Database& db = data().conn();
    const QString code = value("entryCode"), goods = value("goodsCode"), colour = value("colorCode"),
                  size = value("sizeCode");
    // All four fields are required; this check runs before any lookup.
    if (code.isEmpty() || goods.isEmpty() || colour.isEmpty() || size.isEmpty()) {
        showTip(QStringLiteral("部分内容为空，请填写完整！"));
        return false;
    }
    // In edit mode, codeChanged and variantChanged compare against the list row being edited, so a
    // check runs only for what changed. Take a barcode for goods A01, colour 02, size M: editing
    // only its code leaves the variant equal to the list row. The variant check, which would find
    // that same row and refuse, is then skipped.
    const bool codeChanged = isAddMode() || code != oldCode();
    const bool variantChanged = isAddMode() || goods != listValue("goodsCode").toString() ||
                                colour != listValue("colorCode").toString() ||
                                size != listValue("sizeCode").toString();
    if (codeChanged && EntryStore(db).exists(code)) {
        showTip(QStringLiteral("货品条码重复，请重新输入！"));
        field("entryCode")->setFocus();
        return false;
    }
    // A non-null barcode means another entry already has this goods, colour and size.
    if (variantChanged && !EntryStore(db).variantBarcode(goods, colour, size).isNull()) {
        showTip(QStringLiteral("已存在此组合的条码记录，请重新选择！"));
        field("goodsCode")->setFocus();
        return false;
    }
    // The update is keyed by the old code, so a changed barcode is written over the same row.
    if (isAddMode())
        EntryStore(db).insert(code, goods, colour, size);
    else
        EntryStore(db).update(oldCode(), code, goods, colour, size);
    return true;
}

// ---- generator ---------------------------------------------------------------------

TfrmEntryCreate::TfrmEntryCreate(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("frmEntryCreate");
    setWindowTitle(QStringLiteral("生成条码"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_goodsName = new QLineEdit(this);
    m_goodsName->setObjectName("RzBEGoodsName");
    // The goods name button: the goods picker in its name lookup (mode 29).
    QAction* pick = addPickButton(m_goodsName);
    connect(pick, &QAction::triggered, this, [this] {
        // The generator works by goods name, so the picked name, not a code, goes into the field.
        const QString name = lookupGoods(m_data, 29, this);
        if (!name.isEmpty()) m_goodsName->setText(name);
    });
    m_rule = new QComboBox(this);
    m_rule->setObjectName("ComboBox1");
    // Item 0 puts size before colour and item 1 puts colour before size. generate reads only the
    // index, so the order of these items matters.
    m_rule->addItems(
        {QStringLiteral("货品代码+尺码代码+颜色代码"), QStringLiteral("货品代码+颜色代码+尺码代码")});
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("货品名称："), m_goodsName);
    form->addRow(QStringLiteral("条码规则："), m_rule);

    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> captions[] = {{"生成条码&S", "btnCreate"},
                                                            {"清空明细&C", "btnClear"},
                                                            {"保存&S", "btnSave"},
                                                            {"退出&Q", "btnQuit"}};
    for (const auto& [caption, name] : captions) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        const QString n = name;
        // Any button other than the first three closes the dialog with reject.
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == "btnCreate")
                generate();
            else if (n == "btnClear")
                clearRows();
            else if (n == "btnSave")
                save();
            else
                reject();
        });
    }
    // save reads these column names back. The grid is editable, so generated codes can be changed
    // before saving.
    m_rows.setRecordSet(
        RecordSet({"entryCode", "goodsCode", "goodsName", "colorCode", "colorName", "sizeCode", "sizeName"}));
    m_rows.setEditable(true);
    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGECreateEntry");
    m_grid->setSourceModel(&m_rows);
    applyLayout(*m_grid, data, "createEntry");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    resize(720, 480);
}

void TfrmEntryCreate::generate() {
    const QString name = m_goodsName->text().trimmed();
    if (name.isEmpty()) {
        MessageService::information(this, QStringLiteral("请输入货品名称！"), kTip);
        m_goodsName->setFocus();
        return;
    }
    MessageService::guard(this, [&] {
        Database& db = m_data.conn();
        // Each variant row is read by index: 0 goods code, 1 goods name, 2 colour code, 3 colour
        // name, 4 size code, 5 size name. This matches the order appended below.
        const RecordSet variants = EntryStore(db).variantsOfGoodsNamed(name);
        const bool sizeFirst = m_rule->currentIndex() == 0;
        for (int r = 0; r < variants.rowCount(); ++r) {
            const QString goods = variants.value(r, 0).toString();
            const QString colour = variants.value(r, 2).toString(), size = variants.value(r, 4).toString();
            // The codes are joined without separators. Goods A01, size M and colour 02 give A01M02
            // with rule 0 and A0102M with rule 1.
            const QString code = goods + (sizeFirst ? size + colour : colour + size);
            // Rows are appended, so generating twice without clearing lists each variant twice.
            m_rows.appendRow({code, goods, variants.value(r, 1), colour, variants.value(r, 3), size,
                              variants.value(r, 5)});
        }
    });
}

void TfrmEntryCreate::clearRows() {
    m_rows.removeRows(0, m_rows.rowCount());
}

void TfrmEntryCreate::save() {
    Database& db = m_data.conn();
    QStringList refused;
    // Each row is saved on its own. A code that already exists is collected in refused and
    // skipped, and a database error drops only that row.
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        const QString code = m_rows.value(r, "entryCode").toString().trimmed();
        const QString goods = m_rows.value(r, "goodsCode").toString(),
                      colour = m_rows.value(r, "colorCode").toString(),
                      size = m_rows.value(r, "sizeCode").toString();
        try {
            if (EntryStore(db).exists(code)) {
                refused << code;
                continue;
            }
            // The variant lookup and the write share one transaction, so reading the current
            // barcode and replacing it happen together.
            Transaction tx(db);
            const QVariant current = EntryStore(db).variantBarcode(goods, colour, size);
            // A variant without a barcode gets a new row. A variant that has one gets that barcode
            // renamed to the new code, so each variant keeps a single barcode.
            if (current.isNull())
                EntryStore(db).insert(code, goods, colour, size);
            else  // the variant's barcode is replaced
                EntryStore(db).rename(current, code);
            tx.commit();
        } catch (const DbError&) {
            // this row is left out; the others are saved
        }
    }
    // Only codes that already existed are reported, separated by spaces; rows lost to database
    // errors are not listed.
    if (!refused.isEmpty()) {
        MessageService::information(
            this, QStringLiteral("下列条码已存在，导致部分条码未生成成功：") + refused.join(' '), kTip);
        // The grid keeps all its rows, saved or not, until it is cleared.
        m_goodsName->setFocus();
    }
}

// ---- search ------------------------------------------------------------------------

TfrmFindEntry::TfrmFindEntry(QWidget* parent) : QDialog(parent) {
    setObjectName("frmFindEntry");
    setWindowTitle(QStringLiteral("查找"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* form = new QFormLayout;
    const std::tuple<const char*, const char*, const char*> fields[] = {
        {"goodsCode", "edtGoodsCode", "货品代码："}, {"goodsName", "edtGoodsName", "货品名称："},
        {"colorCode", "edtColorCode", "颜色代码："}, {"colorName", "edtColorName", "颜色名称："},
        {"sizeCode", "edtSizeCode", "尺码代码："},   {"sizeName", "edtSizeName", "尺码名称："}};
    for (const auto& [column, name, label] : fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("包含"), this));
        row->addWidget(edit);
        form->addRow(QString::fromUtf8(label), row);
        // Each edit is paired with its column name, which is the key that conditions() returns.
        m_fields << qMakePair(QString(column), edit);
    }
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setObjectName("btnOK");
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

QLineEdit* TfrmFindEntry::field(const QString& column) const {
    for (const auto& [c, edit] : m_fields)
        if (c == column) return edit;
    // Returns nullptr when no edit belongs to the column.
    return nullptr;
}

QMap<QString, QString> TfrmFindEntry::conditions() const {
    QMap<QString, QString> out;
    for (const auto& [column, edit] : m_fields)
        if (!edit->text().trimmed().isEmpty()) out.insert(column, edit->text().trimmed());
    return out;
}
