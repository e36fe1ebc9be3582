/*
 * Dialog that makes barcodes for many goods items at once: the goods codes passed in, a goods kind
 * with its sub-kinds from a tree, or every goods item. generate turns the checked choice into an
 * EntryStore::Scope, takes the rule from the combo box, and lets EntryStore::generateMissing write
 * barcodes for variants that still lack one, then shows the result's summary. The dialog stays
 * open after generating, so it can be run again with another scope or rule.
 */
#include "EntryBatch.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BarcodeRule.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/WidgetHelpers.h"

namespace {
const QString kTip = QStringLiteral("提示");

// Depth-first search by the code stored under Qt::UserRole, returning the first node that matches,
// the starting node included, or null.
QTreeWidgetItem* findKind(QTreeWidgetItem* node, const QString& code) {
    if (node->data(0, Qt::UserRole).toString() == code) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* found = findKind(node->child(i), code)) return found;
    return nullptr;
}
}  // namespace

TfrmEntryBatch::TfrmEntryBatch(TfrmData& data, const QStringList& goodsCodes, const QString& kindCode,
                               QWidget* parent)
    : QDialog(parent), m_data(data), m_goodsCodes(goodsCodes) {
    setObjectName("frmEntryBatch");
    setWindowTitle(QStringLiteral("批量生成条码"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_chosen = new QRadioButton(QStringLiteral("选中的货品（%1个）").arg(goodsCodes.size()), this);
    m_chosen->setObjectName("rbChosenGoods");
    // With no goods passed in, that choice is hidden and never checked.
    m_chosen->setVisible(!goodsCodes.isEmpty());
    m_byKind = new QRadioButton(QStringLiteral("货品类别（含下级类别）："), this);
    m_byKind->setObjectName("rbGoodsKind");
    m_all = new QRadioButton(QStringLiteral("全部货品"), this);
    m_all->setObjectName("rbAllGoods");
    m_kinds = new QTreeWidget(this);
    m_kinds->setObjectName("tvGoodsKind");
    m_kinds->setHeaderHidden(true);
    m_kinds->setMinimumHeight(140);
    MessageService::guard(this, [&] { loadKindTree(m_kinds, data.conn(), "goodsKind", QStringLiteral("货品类别")); });
    // The preselected kind is looked for only under the first top-level item; if it is not found,
    // no node is selected though the kind button may still be checked.
    if (!kindCode.isEmpty() && m_kinds->topLevelItemCount() > 0)
        if (QTreeWidgetItem* node = findKind(m_kinds->topLevelItem(0), kindCode)) m_kinds->setCurrentItem(node);
    // Clicking a kind picks the kind button. Initially, passed goods win, then a passed kind, else
    // all goods.
    connect(m_kinds, &QTreeWidget::itemClicked, this, [this] { m_byKind->setChecked(true); });
    (goodsCodes.isEmpty() ? (kindCode.isEmpty() ? m_all : m_byKind) : m_chosen)->setChecked(true);

    m_rule = new QComboBox(this);
    m_rule->setObjectName("ComboBox1");
    m_rule->addItems(BarcodeRule::captions());
    auto* ruleRow = new QFormLayout;
    ruleRow->addRow(QStringLiteral("条码规则："), m_rule);

    auto* note = new QLabel(
        QStringLiteral("只为还没有条码的款色码（颜色×尺码）生成条码，已有的条码保持不变；\n"
                       "生成的条码若已被其他货品使用，则不生成并列出。"),
        this);
    note->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* run = new QPushButton(QStringLiteral("生成&G"), this);
    run->setObjectName("btnGenerate");
    auto* close = new QPushButton(QStringLiteral("关闭&C"), this);
    close->setObjectName("btnClose");
    for (QPushButton* b : {run, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(run, &QPushButton::clicked, this, [this] { generate(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chosen);
    layout->addWidget(m_byKind);
    layout->addWidget(m_kinds, 1);
    layout->addWidget(m_all);
    layout->addLayout(ruleRow);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(460, 440);
}

// The all-goods button leaves the scope as Scope constructs it.
bool TfrmEntryBatch::generate() {
    EntryStore::Scope scope;
    if (m_chosen->isChecked()) {
        scope.kind = EntryStore::Scope::Kind::Goods;
        scope.goodsCodes = m_goodsCodes;
    } else if (m_byKind->isChecked()) {
        const QTreeWidgetItem* node = m_kinds->currentItem();
        const QString code = node ? node->data(0, Qt::UserRole).toString() : QString();
        // Kind button checked with no node selected, or a node without a code: refused before
        // anything is written.
        if (code.isEmpty()) {
            MessageService::information(this, QStringLiteral("请选择一个货品类别！"), kTip);
            m_kinds->setFocus();
            return false;
        }
        scope.kind = EntryStore::Scope::Kind::GoodsKind;
        scope.kindCode = code;
    }
    const BarcodeRule::Order order = BarcodeRule::fromIndex(m_rule->currentIndex());
    EntryStore::BatchResult result;
    // When guard returns false no summary is shown and generate returns false.
    const bool written = MessageService::guard(this, [&] {
        BusyCursor busy;
        result = EntryStore(m_data.conn()).generateMissing(scope, order);
    });
    if (!written) return false;
    MessageService::information(this, result.summary(), kTip);
    return true;
}
