/*
 * Builds the barcode search dialog with one "contains" line edit per searchable column. Each edit
 * is kept paired with its column key, so field() lookups and conditions() both go by column. The
 * six keys are the same ones EntryStore::listStatement names for its search texts.
 */
#include "FindEntry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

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

TfrmFindEntry::TfrmFindEntry(QWidget* parent) : QDialog(parent) {
    setObjectName("frmFindEntry");
    setWindowTitle(QStringLiteral("查找"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* form = new QFormLayout;
    // Each entry holds the column key, the widget object name and the label. The order of this
    // table is both the order of the form's rows and the order of m_fields.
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
        // The labels are narrow UTF-8 literals, so they go through fromUtf8 to keep the Chinese
        // text intact.
        form->addRow(QString::fromUtf8(label), row);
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
    // Searches the six pairs in order. An unknown column gives nullptr, so callers must check the
    // result before use.
    for (const auto& [c, edit] : m_fields)
        if (c == column) return edit;
    return nullptr;
}

QMap<QString, QString> TfrmFindEntry::conditions() const {
    QMap<QString, QString> out;
    for (const auto& [column, edit] : m_fields)
        if (!edit->text().trimmed().isEmpty()) out.insert(column, edit->text().trimmed());
    return out;
}
