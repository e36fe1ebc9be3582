/*
 * Lists each initialisation step from MaintenanceStore as a checkable item, all ticked at first.
 * Two bool lists, parallel to the rows, record what each step removes. stepChanged keeps the
 * dependency between steps whenever a tick changes. The clear button sends the ticked captions, in
 * row order, to MaintenanceStore::initialise.
 */
#include "Start.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "MaintenanceStore.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/MessageService.h"

TfrmStart::TfrmStart(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("TfrmStart");
    setWindowTitle(QStringLiteral("数据初始化"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("注意,此操作将把本软件里的所有数据都删除掉,如果您有重要数据,我们建议您先\n"
                                           "备份一下数据库."),
                            this);
    note->setObjectName("lblNote");
    layout->addWidget(note);
    m_steps = new QListWidget(this);
    m_steps->setObjectName("CheckListBox1");
    layout->addWidget(m_steps, 1);
    m_linked = new QLabel(this);
    m_linked->setObjectName("lblLinked");
    m_linked->setWordWrap(true);
    m_linked->setStyleSheet("color: #b00000");
    layout->addWidget(m_linked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_clear = new QPushButton(QStringLiteral("清除(&C)"), this);
    m_clear->setObjectName("btnClear");
    auto* close = new QPushButton(QStringLiteral("关闭(&Q)"), this);
    close->setObjectName("btnClose");
    buttons->addWidget(m_clear);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_clear, &QPushButton::clicked, this, &TfrmStart::clear);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 360);

    MessageService::guard(this, [&] {
        for (const MaintenanceStore::Step& step : MaintenanceStore(data.conn()).initialisationSteps()) {
            auto* item = new QListWidgetItem(step.caption, m_steps);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            // Both lists are indexed by row, so they must be appended in item order. value(i)
            // gives false for a row with no entry.
            m_removesBills << step.removesBills;
            m_removesNamed << step.removesWhatBillsName;
        }
    });
    connect(m_steps, &QListWidget::itemChanged, this, &TfrmStart::stepChanged);
    // A null item means no row changed, so only the note is refreshed. With every step ticked at
    // first, the note shows whenever any step removes what bills name.
    stepChanged(nullptr);
}

void TfrmStart::stepChanged(QListWidgetItem* item) {
    // -1 stands for "no row", and it skips both cascades below.
    const int changed = item ? m_steps->row(item) : -1;
    auto ticked = [this](int i) { return m_steps->item(i)->checkState() == Qt::Checked; };
    // itemChanged is blocked while other rows are ticked or unticked, so setCheckState does not
    // re-enter this method once per row.
    const QSignalBlocker quiet(m_steps);
    // For example, ticking a goods step ticks every bill step, and unticking any bill step unticks
    // every goods or partner step.
    if (changed >= 0 && ticked(changed) && m_removesNamed.value(changed)) {
        for (int i = 0; i < m_steps->count(); ++i)
            if (m_removesBills.value(i)) m_steps->item(i)->setCheckState(Qt::Checked);
    } else if (changed >= 0 && !ticked(changed) && m_removesBills.value(changed)) {
        for (int i = 0; i < m_steps->count(); ++i)
            if (m_removesNamed.value(i)) m_steps->item(i)->setCheckState(Qt::Unchecked);
    }
    bool named = false;
    for (int i = 0; i < m_steps->count(); ++i) named = named || (ticked(i) && m_removesNamed.value(i));
    m_linked->setText(named ? QStringLiteral("清除货品、往来单位、仓库、账户或颜色尺码等资料时，"
                                             "引用它们的全部单据也将一并清除（已自动勾选）。")
                            : QString());
}

void TfrmStart::clear() {
    if (!MessageService::confirm(this, QStringLiteral("提醒,执行本操作您将清除所有的数据,您确定要数据初始化吗?")))
        return;
    QStringList ticked;
    // Captions are collected top to bottom, and initialise runs them in that order.
    for (int i = 0; i < m_steps->count(); ++i)
        if (m_steps->item(i)->checkState() == Qt::Checked) ticked << m_steps->item(i)->text();
    // The button is disabled so a second click cannot start another run. BusyCursor lives only in
    // the inner block, so the normal cursor is back before any message box appears.
    m_clear->setEnabled(false);
    bool done = false;
    {
        BusyCursor busy;
        try {
            MaintenanceStore(m_data.conn()).initialise(ticked);
            done = true;
        } catch (const std::exception&) {
        }
    }
    m_clear->setEnabled(true);
    // On failure the dialog stays open with the same ticks, so the user can try again.
    if (!done) {
        MessageService::information(this, QStringLiteral("数据初始化时有部分项目失败,请再尝试一次!"));
        return;
    }
    MessageService::information(this, QStringLiteral("数据初始化成功,数据已成功删除!"));
    accept();
}
