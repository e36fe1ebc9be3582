/*
 * Builds the field chooser: two lists of layout entry names, hidden on the left and shown on the
 * right, filled from the layout store for the key. Names move between the lists with the arrow
 * buttons or by double click. Confirming writes the left list back as hidden and the right list as
 * shown. Each arrow button is enabled only while its source list has items.
 */
#include "FieldShow.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "LayoutStore.h"
#include "app/Data.h"
#include "app/MessageService.h"

TfrmFieldShow::TfrmFieldShow(TfrmData& data, const QString& key, QWidget* parent)
    : QDialog(parent), m_data(data), m_key(key) {
    setObjectName("frmFieldShow");
    setWindowTitle(QStringLiteral("选择显示的字段"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_left = new QListWidget(this);
    m_left->setObjectName("lbLeft");
    m_left->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_right = new QListWidget(this);
    m_right->setObjectName("lbRight");
    m_right->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // No button becomes the dialog's default just by taking focus.
        b->setAutoDefault(false);
        return b;
    };
    m_add = button(">", "btnAdd");
    m_remove = button("<", "btnRemove");
    m_addAll = button(">>", "btnAddAll");
    m_removeAll = button("<<", "btnRemoveAll");
    QPushButton* ok = button(QStringLiteral("确定(&Y)"), "btnOK");
    QPushButton* quit = button(QStringLiteral("退出(&E)"), "btnExit");

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    for (QPushButton* b : {m_add, m_remove, m_addAll, m_removeAll}) arrows->addWidget(b);
    arrows->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("未选择的字段"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("已选择的字段"), this), 0, 2);
    grid->addWidget(m_left, 1, 0);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(m_right, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(quit);
    grid->addLayout(bottom, 2, 0, 1, 3);
    resize(460, 380);

    connect(m_add, &QPushButton::clicked, this, [this] { moveSelected(true); });
    connect(m_remove, &QPushButton::clicked, this, [this] { moveSelected(false); });
    connect(m_addAll, &QPushButton::clicked, this, [this] { moveAll(true); });
    connect(m_removeAll, &QPushButton::clicked, this, [this] { moveAll(false); });
    connect(m_left, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(true); });
    connect(m_right, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(false); });
    connect(ok, &QPushButton::clicked, this, &TfrmFieldShow::confirm);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    // Money entries are left out of both lists for an operator without right 41, so confirm never
    // writes them back.
    const bool money = data.session().hasRight(41);
    MessageService::guard(this, [&] {
        // Each entry's show flag decides its side. Entries keep the order allEntries returns.
        for (const LayoutEntry& e : LayoutStore(data.conn()).allEntries(key)) {
            if (e.showMoney && !money) continue;
            (e.show ? m_right : m_left)->addItem(e.name);
        }
    });
    updateButtons();
}

void TfrmFieldShow::moveSelected(bool toShown) {
    QListWidget* from = toShown ? m_left : m_right;
    QListWidget* to = toShown ? m_right : m_left;
    const QList<QListWidgetItem*> selected = from->selectedItems();
    // takeItem removes the item from the source list, and addItem appends it at the end of the
    // destination.
    for (QListWidgetItem* item : selected) to->addItem(from->takeItem(from->row(item)));
    // The source list's current row goes back to its first item, so another move can follow at
    // once.
    if (from->count() > 0) from->setCurrentRow(0);
    updateButtons();
}

// Moves every item, taking the first one each time, so the destination keeps the source's order
// after its own items.
void TfrmFieldShow::moveAll(bool toShown) {
    QListWidget* from = toShown ? m_left : m_right;
    QListWidget* to = toShown ? m_right : m_left;
    while (from->count() > 0) to->addItem(from->takeItem(0));
    updateButtons();
}

// Called after every move, so a button never acts on an empty list.
void TfrmFieldShow::updateButtons() {
    m_add->setEnabled(m_left->count() > 0);
    m_addAll->setEnabled(m_left->count() > 0);
    m_remove->setEnabled(m_right->count() > 0);
    m_removeAll->setEnabled(m_right->count() > 0);
}

void TfrmFieldShow::confirm() {
    auto names = [](QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    };
    // Both lists are written inside one guard. If it returns false, the dialog stays open with no
    // confirmation message.
    const bool saved = MessageService::guard(this, [&] {
        LayoutStore store(m_data.conn());
        // The hidden list is written first, then the shown list; the two calls use the same store.
        store.setShown(m_key, names(m_left), false);
        store.setShown(m_key, names(m_right), true);
    });
    if (!saved) return;
    MessageService::information(this, QStringLiteral("修改完成！"));
    accept();
}
