/*
 * Dialog that proposes one barcode per colour and size of a goods item found by name, lets the
 * user edit the proposals in a grid, and saves them. generate reads the variants through
 * EntryStore and appends a row per variant with the code BarcodeRule makes under the chosen rule;
 * rows pile up across presses until clearRows empties them. save writes each row on its own,
 * inserting a barcode for a variant without one and renaming the existing barcode otherwise, then
 * reports how many were saved and which codes were already taken.
 */
#include "EntryCreate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "BarcodeRule.h"
#include "Dictionary.h"
#include "EntryStore.h"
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
const QString kTip = QStringLiteral("提示");
}  // namespace

TfrmEntryCreate::TfrmEntryCreate(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("frmEntryCreate");
    setWindowTitle(QStringLiteral("生成条码"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_goodsName = new QLineEdit(this);
    m_goodsName->setObjectName("RzBEGoodsName");
    // The goods name button: the goods picker in its name lookup (mode 29).
    QAction* pick = addPickButton(m_goodsName);
    connect(pick, &QAction::triggered, this, [this] {
        const QString name = lookupGoods(m_data, 29, this);
        if (!name.isEmpty()) m_goodsName->setText(name);
    });
    m_rule = new QComboBox(this);
    m_rule->setObjectName("ComboBox1");
    m_rule->addItems(BarcodeRule::captions());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("货品名称："), m_goodsName);
    form->addRow(QStringLiteral("条码规则："), m_rule);

    auto* buttons = new QHBoxLayout;
    // Each button its own Alt key: "保存&S" as in every window, G generates.
    const std::pair<const char*, const char*> captions[] = {{"生成条码&G", "btnCreate"},
                                                            {"清空明细&C", "btnClear"},
                                                            {"保存&S", "btnSave"},
                                                            {"退出&Q", "btnQuit"}};
    // All four buttons share one slot that dispatches on the object name; any name not matched
    // before falls through to reject, the quit button.
    for (const auto& [caption, name] : captions) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        // Copied into a QString so the lambda holds its own value to compare.
        const QString n = name;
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
    // The column order is the order generate appends values in, and save reads these same names.
    m_rows.setRecordSet(
        RecordSet({"entryCode", "goodsCode", "goodsName", "colorCode", "colorName", "sizeCode", "sizeName"}));
    // Editable so the proposed codes can be changed before saving.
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
        const RecordSet variants = EntryStore(db).variantsOfGoodsNamed(name);
        const BarcodeRule::Order order = BarcodeRule::fromIndex(m_rule->currentIndex());
        // Variant columns by position follow the variant query: 0 goods code, 1 goods name, 2
        // colour code, 3 colour name, 4 size code, 5 size name; e.g. a variant row (G, name, C,
        // colour name, S, size name) becomes a grid row whose barcode is BarcodeRule::code(G, C,
        // S, order).
        for (int r = 0; r < variants.rowCount(); ++r) {
            const QString goods = variants.value(r, 0).toString();
            const QString colour = variants.value(r, 2).toString(), size = variants.value(r, 4).toString();
            const QString code = BarcodeRule::code(goods, colour, size, order);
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
    int saved = 0;
    // Each row is checked and written by itself, so a refused or failing row does not stop the
    // rest.
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        const QString code = m_rows.value(r, "entryCode").toString().trimmed();
        const QString goods = m_rows.value(r, "goodsCode").toString(),
                      colour = m_rows.value(r, "colorCode").toString(),
                      size = m_rows.value(r, "sizeCode").toString();
        try {
            // A code already in use anywhere is refused, even when it belongs to this same
            // variant.
            if (EntryStore(db).exists(code)) {
                refused << code;
                continue;
            }
            Transaction tx(db);
            // Keeps one barcode per variant: an existing one is renamed to the new code instead of
            // adding a second row.
            const QVariant current = EntryStore(db).variantBarcode(goods, colour, size);
            if (current.isNull())
                EntryStore(db).insert(code, goods, colour, size);
            else  // the variant's barcode is replaced
                EntryStore(db).rename(current, code);
            tx.commit();
            // Counted only after the commit, so a row that threw is not counted.
            ++saved;
        } catch (const DbError&) {
            // this row is left out; the others are saved
        }
    }
    // The owner learns what was saved; codes already in use are listed after.
    QString message = QStringLiteral("已保存%1个条码。").arg(saved);
    if (!refused.isEmpty())
        message += "\n" + QStringLiteral("下列条码已存在，导致部分条码未生成成功：") + refused.join(' ');
    MessageService::information(this, message, kTip);
    if (!refused.isEmpty()) m_goodsName->setFocus();
}
