/*
 * Edits the five kind trees (customer, supplier, goods, depot and staff kinds), one tree per tab,
 * through KindStore. The current tab's key picks the family. refresh() reloads that family's tree,
 * and selectNode() splits a node's text into code and name. Adding or editing puts the dialog into
 * an editing state that locks the tree, the tabs and the browse buttons until save() or cancel().
 * save() writes through KindStore and reloads while keeping the expanded branches open. In picker
 * form the tab is locked and choose() returns the current name.
 */
#include "Basic.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "KindStore.h"
#include "app/Data.h"
#include "app/EngineErrors.h"
#include "app/MessageService.h"
#include "common/WidgetHelpers.h"

namespace {
const QString kTip = QStringLiteral("提示");

// A kind tree's tab caption and its family key, which is stored on the tab as data.
struct Family {
    const char* caption;
    const char* key;
};
// These are in tab order. The default constructor selects index 2 by position, so reordering this
// list moves its starting page.
const Family kFamilies[] = {{"客户类别", "custKind"},
                            {"供应商类别", "providerKind"},
                            {"货品类别", "goodsKind"},
                            {"仓库类别", "depotKind"},
                            {"员工类别", "empKind"}};
}  // namespace

TfrmBasic::TfrmBasic(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    build();
    m_pages->setCurrentIndex(2);  // "货品类别"
    refresh();
}

TfrmBasic::TfrmBasic(TfrmData& data, const QString& familyCaption, const QString& family, QWidget* parent)
    : QDialog(parent), m_data(data), m_picker(true) {
    build();
    // Selects the tab whose key equals family. If no key matches, the first tab stays current,
    // since it became current when it was added.
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->tabData(i).toString() == family) m_pages->setCurrentIndex(i);
    Q_UNUSED(familyCaption);
    refresh();
}

void TfrmBasic::build() {
    setObjectName("frmBasic");
    setWindowTitle(QStringLiteral("基本信息设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* tools = new QHBoxLayout;
    auto button = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        tools->addWidget(b);
        return b;
    };
    // "新增&A" adds a child; its drop-down offers a sibling or a child.
    auto* add = new QToolButton(this);
    add->setObjectName("btnAdd");
    add->setText(QStringLiteral("新增&A"));
    add->setPopupMode(QToolButton::MenuButtonPopup);
    add->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* addMenu = new QMenu(add);
    addMenu->addAction(QStringLiteral("新增同级节点"), this, [this] { startAdd(Adding::Sibling); });
    addMenu->addAction(QStringLiteral("新增下级节点"), this, [this] { startAdd(Adding::Child); });
    add->setMenu(addMenu);
    connect(add, &QToolButton::clicked, this, [this] { startAdd(Adding::Child); });
    tools->addWidget(add);
    QPushButton* edit = button(QStringLiteral("编辑&E"), "btnEdit");
    QPushButton* del = button(QStringLiteral("删除&D"), "btnDelete");
    m_save = button(QStringLiteral("保存&S"), "btnSave");
    m_cancel = button(QStringLiteral("取消&C"), "btnCancel");
    QPushButton* chooseButton = button(QStringLiteral("选择&C"), "btnChoose");
    QPushButton* refreshButton = button(QStringLiteral("刷新&R"), "btnRefresh");
    QPushButton* quit = button(QStringLiteral("退出&Q"), "btnQuit");
    tools->addStretch();
    // Only these three are disabled while editing. Choose, refresh and quit stay enabled, so
    // choose() and refresh() check isEditing() themselves.
    m_browseButtons = {add, edit, del};
    connect(edit, &QPushButton::clicked, this, &TfrmBasic::startEdit);
    connect(del, &QPushButton::clicked, this, &TfrmBasic::removeSelected);
    connect(m_save, &QPushButton::clicked, this, &TfrmBasic::save);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmBasic::cancel);
    connect(chooseButton, &QPushButton::clicked, this, &TfrmBasic::choose);
    connect(refreshButton, &QPushButton::clicked, this, &TfrmBasic::refresh);
    // Quitting rejects, so a picker's chosenName() stays empty.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    m_pages = new QTabBar(this);
    m_pages->setObjectName("PageControl1");
    for (const Family& f : kFamilies) {
        const int i = m_pages->addTab(QString::fromUtf8(f.caption));
        // family() reads this key back from the current tab and passes it to KindStore.
        m_pages->setTabData(i, QString(f.key));
    }
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("tvBasic");
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { selectNode(node); });
    // A double-click chooses only in picker form; choose() ignores it otherwise.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });

    auto* frame = new QGroupBox(QStringLiteral("当前节点"), this);
    auto* form = new QFormLayout(frame);
    m_code = new QLineEdit(frame);
    m_code->setObjectName("edtCode");
    // The code is never typed. startAdd() proposes it, and an edit keeps the node's code.
    m_code->setReadOnly(true);
    m_name = new QLineEdit(frame);
    m_name->setObjectName("edtName");
    form->addRow(QStringLiteral("编码："), m_code);
    form->addRow(QStringLiteral("名称："), m_name);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_pages);
    layout->addWidget(m_tree, 1);
    layout->addWidget(frame);
    resize(560, 520);
    // Connected after the tabs are filled, so filling them triggers no reload. Switching tabs
    // later reloads the tree.
    connect(m_pages, &QTabBar::currentChanged, this, [this] { refresh(); });
    setEditingState(false);
}

QString TfrmBasic::family() const {
    return m_pages->tabData(m_pages->currentIndex()).toString();
}
QString TfrmBasic::code() const {
    return m_code->text();
}
QString TfrmBasic::name() const {
    return m_name->text();
}
void TfrmBasic::setName(const QString& name) {
    m_name->setText(name);
}

void TfrmBasic::setEditingState(bool editing) {
    for (QAbstractButton* b : m_browseButtons) b->setEnabled(!editing);
    m_save->setEnabled(editing);
    m_cancel->setEnabled(editing);
    m_name->setEnabled(editing);
    m_tree->setEnabled(!editing);
    // In picker form the tabs stay locked even while browsing.
    m_pages->setEnabled(!editing && !m_picker);
    // Leaving the editing state clears both flags that isEditing() reads. This is how save, cancel
    // and refresh end an add or an edit.
    if (!editing) {
        m_adding = Adding::None;
        m_editing = false;
    }
}

void TfrmBasic::refresh() {
    // No reload while editing, since the tree would be rebuilt under the pending add or edit.
    if (isEditing()) return;
    MessageService::guard(this, [&] {
        loadKindTree(m_tree, m_data.conn(), family(), m_pages->tabText(m_pages->currentIndex()));
    });
    // Fills code and name from whatever item is current after loading, if there is one.
    selectNode(m_tree->currentItem());
    setEditingState(false);
}

// The text is split at its first dash: "0102-Shirts" gives code 0102 and name Shirts. Text without
// a dash clears the code and fills only the name.
void TfrmBasic::selectNode(QTreeWidgetItem* node) {
    if (!node || isEditing()) return;
    const QString text = node->text(0);
    const int dash = text.indexOf('-');
    m_code->setText(dash < 0 ? QString() : text.left(dash));
    m_name->setText(dash < 0 ? text : text.mid(dash + 1));
}

// Walks the whole tree, matching the code kept in each item's UserRole data rather than the shown
// text. Returns null when the code is absent.
QTreeWidgetItem* TfrmBasic::nodeWithCode(const QString& code) const {
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == code) return *it;
    return nullptr;
}

void TfrmBasic::startAdd(Adding how) {
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node) return;
    const QString selected = node->data(0, Qt::UserRole).toString();
    // Codes grow by two characters per level. A sibling's parent is the selected code minus its
    // last two characters: 0102 gives 01, and a code of two characters or fewer gives an empty
    // parent code.
    const QString parentCode =
        how == Adding::Child ? selected : selected.left(std::max(0, int(selected.size()) - 2));
    try {
        m_code->setText(KindStore(m_data.conn()).proposeCode(family(), parentCode));
    } catch (const KindStore::LevelFull&) {
        MessageService::information(this, KindStore::LevelFull::message(), kTip);
        return;
    } catch (const DbError& e) {
        MessageService::error(this, EngineErrors::describe(e));
        return;
    }
    m_name->clear();
    setEditingState(true);
    // save() uses this flag to choose between inserting and renaming.
    m_adding = how;
    m_name->setFocus();
}

void TfrmBasic::startEdit() {
    QTreeWidgetItem* node = m_tree->currentItem();
    // A top-level item is treated as the root and cannot be renamed.
    if (!node || node->parent() == nullptr) {
        MessageService::information(this, QStringLiteral("根节点不能编辑，请重新选择！"), kTip);
        return;
    }
    // m_code keeps the node's code, and save() renames the kind that has that code.
    setEditingState(true);
    m_editing = true;
    m_name->setFocus();
}

void TfrmBasic::save() {
    if (!isEditing()) return;
    const QString code = m_code->text().trimmed();
    const QString name = m_name->text().trimmed();
    const bool written = MessageService::guard(this, [&] {
        KindStore store(m_data.conn());
        if (m_adding != Adding::None)
            store.insert(family(), code, name);
        else
            store.rename(family(), code, name);
    });
    if (!written) return;  // the editor stays as it is
    // Read before setEditingState(false) clears m_adding.
    const bool added = m_adding != Adding::None;
    // The tree is read again as it was opened; a new kind's parent stays
    // selected, so that the next "新增&A" adds beside the new kind.
    QSet<QString> open;
    // Expanded branches are remembered by code, because refresh() rebuilds every item.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->isExpanded()) open << (*it)->data(0, Qt::UserRole).toString();
    // Editing must end first, or refresh() returns without reloading.
    setEditingState(false);
    refresh();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (open.contains((*it)->data(0, Qt::UserRole).toString())) (*it)->setExpanded(true);
    // After an edit, the renamed node itself becomes current. After an add, its ancestors are
    // opened, it is scrolled into view, and its parent is selected.
    QTreeWidgetItem* node = nodeWithCode(code);
    if (node && added) {
        for (QTreeWidgetItem* above = node->parent(); above; above = above->parent()) above->setExpanded(true);
        m_tree->scrollToItem(node);
        node = node->parent();
    }
    if (node) {
        m_tree->setCurrentItem(node);
        m_tree->setFocus();
    }
}

void TfrmBasic::cancel() {
    // Ending the edit first lets selectNode() refill code and name from the current node, which
    // discards what was typed.
    setEditingState(false);
    selectNode(m_tree->currentItem());
}

void TfrmBasic::removeSelected() {
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node) {
        MessageService::information(this, QStringLiteral("您没有选择节点，请选择！"), kTip);
        return;
    }
    // Top-level items are the roots and are refused here, as in startEdit().
    if (!node->parent()) {
        MessageService::information(this, QStringLiteral("根节点不能删除，请重新选择！"), kTip);
        return;
    }
    if (MessageService::question(this,
                                 QStringLiteral("如果您选择的是父节点，其子节点也将会删除，点击确定继续！"),
                                 kTip, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const QString code = node->data(0, Qt::UserRole).toString();
    // KindStore removes the kind together with everything below it. The tree is reloaded whether
    // or not the removal succeeded.
    MessageService::guard(this, [&] { KindStore(m_data.conn()).removeWithDescendants(family(), code); });
    refresh();
}

void TfrmBasic::choose() {
    if (!m_picker || isEditing()) return;  // from the main menu the button writes nothing
    // While browsing, the name field holds the selected node's name, as filled by selectNode().
    m_chosen = m_name->text();
    accept();
}
