#include "Set.h"

#include <QApplication>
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
#include "app/Data.h"
#include "app/Desktop.h"
#include "app/MessageService.h"

TfrmSet::TfrmSet(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("TfrmSet");
    setWindowTitle(QStringLiteral("选项设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(314, 348);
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

    MessageService::guard(this, [&] {
        const MaintenanceStore::Options o = MaintenanceStore(data.conn()).options();
        m_name->setText(o.softName);
        m_price->setValue(o.priceDecimals);
        m_number->setValue(o.quantityDecimals);
        m_money->setValue(o.moneyDecimals);
    });
}

void TfrmSet::save() {
    MaintenanceStore::Options o;
    o.softName = m_name->text();
    o.priceDecimals = m_price->value();
    o.quantityDecimals = m_number->value();
    o.moneyDecimals = m_money->value();
    if (!MessageService::guard(this, [&] { MaintenanceStore(m_data.conn()).saveOptions(o); })) return;
    // Windows opened from now on use the new decimals; the caption stays.
    Session& s = m_data.session();
    s.priceDecimals = o.priceDecimals;
    s.quantityDecimals = o.quantityDecimals;
    s.moneyDecimals = o.moneyDecimals;
    if (MessageService::question(this, QStringLiteral("修改成功！需要重启才能生效，是否马上重启？")) != QMessageBox::Yes) {
        accept();
        return;
    }
    // This program file again, with the arguments it was started with (so
    // another database stays chosen); then the running one ends.
    if (!Desktop::start(QApplication::applicationFilePath(), QApplication::arguments().mid(1))) {
        MessageService::information(this, QStringLiteral("无法重新启动程序，请稍后手动启动。"));
        accept();
        return;
    }
    accept();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w)) w->close();
}
