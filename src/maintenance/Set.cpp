/*
 * Builds the options dialog and fills it from three sources: the settings row through
 * MaintenanceStore, the bill options through ShopOptionsStore, and the running-out days from the
 * configuration. On OK the two database parts are written in one guarded call. The configuration
 * file is written after that, and a failure there only warns. After a successful save the
 * session's decimals change at once. The user may then restart: the program starts itself again,
 * and every main window is closed.
 */
#include "Set.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

#include "MaintenanceStore.h"
#include "engine/ShopOptionsStore.h"
#include "engine/AccountMoves.h"
#include "masters/PartnerStore.h"
#include "app/Data.h"
#include "app/StartPageOptions.h"
#include "app/Desktop.h"
#include "app/MessageService.h"

TfrmSet::TfrmSet(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("TfrmSet");
    setWindowTitle(QStringLiteral("选项设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(340, 620);
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("选项设置"));
    auto* form = new QVBoxLayout(page);
    auto* nameRow = new QFormLayout;
    m_name = new QLineEdit(page);
    m_name->setObjectName("Edit_Name");
    nameRow->addRow(QStringLiteral("程序名称"), m_name);
    form->addLayout(nameRow);
    auto* group = new QGroupBox(QStringLiteral("小数点位数"), page);
    auto* decimals = new QFormLayout(group);
    // Each box is named so it can be found by object name, and its range is 0 up to the given
    // most. It is parented to the group box, so Qt deletes it with the dialog.
    auto spin = [group](const char* name, int most) {
        auto* box = new QSpinBox(group);
        box->setObjectName(name);
        box->setRange(0, most);
        return box;
    };
    m_price = spin("Edit_Price", 9);
    m_number = spin("Edit_Num", 9);
    m_money = spin("Edit_Mon", INT_MAX);
    decimals->addRow(QStringLiteral("价格"), m_price);
    decimals->addRow(QStringLiteral("数量"), m_number);
    decimals->addRow(QStringLiteral("金额"), m_money);
    form->addWidget(group);
    auto* bills = new QGroupBox(QStringLiteral("单据"), page);
    auto* billRows = new QFormLayout(bills);
    m_askNegative = new QCheckBox(QStringLiteral("出库后库存为负数时提示"), bills);
    m_askNegative->setObjectName("cbAskNegative");
    billRows->addRow(m_askNegative);
    m_checkoutSettles = new QCheckBox(QStringLiteral("零售收银时直接结算"), bills);
    m_checkoutSettles->setObjectName("cbCheckoutSettles");
    billRows->addRow(m_checkoutSettles);
    m_checkoutAccount = new QComboBox(bills);
    m_checkoutAccount->setObjectName("cmbCheckoutAccount");
    billRows->addRow(QStringLiteral("收银入账账户"), m_checkoutAccount);
    // This keeps the account box enabled only while settling at the checkout is ticked. After
    // loading, the state is also set directly, because setChecked with an unchanged value emits no
    // toggled signal.
    connect(m_checkoutSettles, &QCheckBox::toggled, m_checkoutAccount, &QWidget::setEnabled);
    m_walkIn = new QComboBox(bills);
    m_walkIn->setObjectName("cmbWalkInCustomer");
    billRows->addRow(QStringLiteral("零售默认客户"), m_walkIn);
    form->addWidget(bills);
    auto* start = new QGroupBox(QStringLiteral("首页"), page);
    auto* startRows = new QFormLayout(start);
    m_runOutDays = new QSpinBox(start);
    m_runOutDays->setObjectName("Edit_RunOutDays");
    m_runOutDays->setRange(1, StartPageOptions::kMostRunOutDays);
    m_runOutDays->setSuffix(QStringLiteral(" 天"));
    m_runOutDays->setToolTip(QStringLiteral("库存按近30天的销量只够卖不到这些天的货品，首页提示即将缺货"));
    // QSpinBox clamps the stored value to 1..kMostRunOutDays, so an out-of-range configuration
    // value shows at the nearest bound.
    m_runOutDays->setValue(StartPageOptions::runOutDays(data.config()));
    startRows->addRow(QStringLiteral("缺货提醒天数"), m_runOutDays);
    form->addWidget(start);
    auto* opening = new QGroupBox(QStringLiteral("期初"), page);
    auto* openingRows = new QFormLayout(opening);
    m_hasOpening = new QCheckBox(QStringLiteral("设定期初日期（期初单据的日期）"), opening);
    m_hasOpening->setObjectName("cbOpeningDay");
    openingRows->addRow(m_hasOpening);
    // The date starts at today and disabled. It is replaced only when a valid opening day is
    // stored, so with none set the box shows today but save ignores it.
    m_openingDay = new QDateEdit(QDate::currentDate(), opening);
    m_openingDay->setObjectName("dtpOpeningDay");
    m_openingDay->setDisplayFormat("yyyy-MM-dd");
    m_openingDay->setCalendarPopup(true);
    m_openingDay->setEnabled(false);
    openingRows->addRow(QStringLiteral("期初日期"), m_openingDay);
    connect(m_hasOpening, &QCheckBox::toggled, m_openingDay, &QWidget::setEnabled);
    form->addWidget(opening);
    form->addWidget(new QLabel(QStringLiteral("本系统使用FIFO（先进先出）算法。"), page));
    form->addStretch();
    layout->addWidget(pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定(&S)"), this);
    ok->setObjectName("btnOK");
    auto* close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    close->setObjectName("btnClose");
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmSet::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // If one of these store calls throws, the widgets filled after it keep their defaults, and the
    // dialog still opens.
    MessageService::guard(this, [&] {
        const MaintenanceStore::Options o = MaintenanceStore(data.conn()).options();
        m_name->setText(o.softName);
        m_price->setValue(o.priceDecimals);
        m_number->setValue(o.quantityDecimals);
        m_money->setValue(o.moneyDecimals);
        const ShopOptions bill = ShopOptionsStore(data.conn()).load();
        m_askNegative->setChecked(bill.asksNegativeStock);
        m_checkoutSettles->setChecked(bill.checkoutSettles);
        m_checkoutAccount->addItems(AccountMoves::accountNames(data.conn()));
        // On a non-editable combo, setCurrentText selects only an existing item. A stored account
        // that is no longer listed leaves the first account selected.
        if (!bill.checkoutAccount.isEmpty()) m_checkoutAccount->setCurrentText(bill.checkoutAccount);
        m_checkoutAccount->setEnabled(bill.checkoutSettles);
        // Index 0 is the "none" entry, so customer names start at index 1. Save turns index 0 back
        // into an empty name.
        m_walkIn->addItem(QStringLiteral("（无）"));
        m_walkIn->addItems(PartnerStore(data.conn()).activeNames("custom"));
        if (!bill.walkInCustomer.isEmpty()) m_walkIn->setCurrentText(bill.walkInCustomer);
        m_hasOpening->setChecked(bill.openingDay.isValid());
        if (bill.openingDay.isValid()) m_openingDay->setDate(bill.openingDay);
    });
}

void TfrmSet::save() {
    MaintenanceStore::Options o;
    o.softName = m_name->text();
    o.priceDecimals = m_price->value();
    o.quantityDecimals = m_number->value();
    o.moneyDecimals = m_money->value();
    ShopOptions bill;
    bill.asksNegativeStock = m_askNegative->isChecked();
    bill.checkoutSettles = m_checkoutSettles->isChecked();
    bill.checkoutAccount = m_checkoutAccount->currentText();
    // Choosing "（无）" saves an empty walk-in customer, not the placeholder text.
    bill.walkInCustomer = m_walkIn->currentIndex() > 0 ? m_walkIn->currentText() : QString();
    // When unticked, openingDay stays an invalid QDate, which the constructor reads back as no
    // opening day.
    if (m_hasOpening->isChecked()) bill.openingDay = m_openingDay->date();
    // When guard reports a failure, nothing else is written, the session keeps its old decimals
    // and the dialog stays open.
    if (!MessageService::guard(this, [&] { MaintenanceStore(m_data.conn()).saveSettings(o, bill); }))
        return;
    // The database settings are already saved at this point. A configuration write failure only
    // warns, and saving continues.
    try {
        StartPageOptions::setRunOutDays(m_data.config(), m_runOutDays->value());
    } catch (const std::exception&) {
        MessageService::warning(this, QStringLiteral("无法写入配置文件Config.ini，缺货提醒天数未保存。"));
    }
    // Windows opened from now on use the new decimals; the caption stays.
    Session& s = m_data.session();
    // These are copied before the restart question, so they hold even when the user declines.
    s.priceDecimals = o.priceDecimals;
    s.quantityDecimals = o.quantityDecimals;
    s.moneyDecimals = o.moneyDecimals;
    // Any answer other than Yes closes the dialog as accepted, without restarting.
    if (MessageService::question(this, QStringLiteral("修改成功！需要重启才能生效，是否马上重启？")) != QMessageBox::Yes) {
        accept();
        return;
    }
    // This program file again, with the arguments it was started with (so
    // another database stays chosen); then the running one ends.
    if (!Desktop::start(QApplication::applicationFilePath(), QApplication::arguments().mid(1))) {
        // If the new process cannot be started, the running one keeps going and the dialog still
        // closes as accepted.
        MessageService::information(this, QStringLiteral("无法重新启动程序，请稍后手动启动。"));
        accept();
        return;
    }
    // The dialog is accepted first. Then each top-level widget that is a QMainWindow is closed.
    accept();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w)) w->close();
}
