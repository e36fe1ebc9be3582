/*
 * Lists a customer's open retail bills for a period, shows their total and that total at the
 * customer's rate, and passes them to the sales settlement window as a request.
 * settlementDefinition describes the filter bar, grid and buttons. The constructor adds three
 * amount fields to the bar's last row and wires them so the balance follows the receivable and the
 * rate. runQuery fills the grid and both amounts through RetailSettlementStore. settle checks the
 * rate, splits the balance over the listed bills, opens TfrmSaleBalance modally and then queries
 * again.
 */
#include "RetailSettlement.h"

#include "engine/ValueRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/MoneySums.h"
#include "RetailSettlementStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/WindowRegistry.h"
#include "app/Windows.h"
#include "common/NumericInput.h"
#include "common/QueryFilterBar.h"
#include "masters/SelectProvider.h"
#include "trading/SettlementRequest.h"

namespace {
// Class name of the sales settlement window: it decides whether "结算" is enabled and is the window
// settle opens.
const char* const kSalesSettlement = "TfrmSaleBalance";

QueryWindowDefinition settlementDefinition(TfrmData& data) {
    using Button = QueryWindowDefinition::Button;
    QueryWindowDefinition d;
    d.className = "TfrmLSBalance";
    d.caption = QStringLiteral("零售结算单");
    // The picker lambda keeps a pointer to the shop data, so that data has to outlive the window's
    // filter bar.
    TfrmData* shop = &data;
    d.filters = {{FilterPart::Kind::Period, QStringLiteral("起止日期："), "TPBeginDate", "TPEndDate"},
                 {FilterPart::Kind::Picked, QStringLiteral("客户："), "RzBEProvider", {}, 160, {}, {}, {},
                  [shop](QWidget* parent) { return pickPartner(*shop, 2, "custom", parent); }},
                 {FilterPart::Kind::NewRow, {}, {}}};
    d.gridNames = {"gridBills"};
    d.buttons = {{Button::Role::Query, "btnQuery", QStringLiteral("查询")},
                 {Button::Role::Own, "btnBalance", QStringLiteral("结算")},
                 {Button::Role::Close, "btnClose", QStringLiteral("关闭")}};
    d.savesLayoutsOnClose = false;
    return d;
}
}  // namespace

TfrmLSBalance::TfrmLSBalance(TfrmData& data, QWidget* parent) : QueryWindow(data, settlementDefinition(data), parent) {
    m_customer = filterBar()->findChild<QLineEdit*>("RzBEProvider");
    QHBoxLayout* row = filterBar()->lastRow();
    int at = 0;
    // Each call inserts its label and field at `at` and moves it on by two, so the fields appear
    // left to right in call order, ahead of what the row already holds.
    auto amount = [&](const QString& caption, const char* name, bool editable) {
        auto* label = new QLabel(caption, filterBar());
        auto* edit = new QLineEdit(filterBar());
        edit->setObjectName(name);
        edit->setReadOnly(!editable);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(100);
        row->insertWidget(at++, label);
        row->insertWidget(at++, edit);
        return edit;
    };
    m_receivable = amount(QStringLiteral("应收金额："), "edtReceiveMoney", false);
    m_rate = amount(QStringLiteral("扣率："), "edtDiscount", true);
    m_balance = amount(QStringLiteral("结算金额："), "edtBalanceMoney", false);
    row->insertSpacing(at, 12);
    // Either amount changing recomputes 结算金额. runQuery sets the receivable before the rate, so the
    // balance is computed twice, the second time with the customer's rate.
    connect(m_receivable, &QLineEdit::textChanged, this, &TfrmLSBalance::recomputeBalance);
    connect(m_rate, &QLineEdit::textChanged, this, &TfrmLSBalance::recomputeBalance);
    // Each change of the customer asks again.
    connect(m_customer, &QLineEdit::textChanged, this, [this] { query(); });
    // "结算" is enabled only if TfrmSaleBalance is registered when this window is built.
    findChild<QPushButton*>("btnBalance")->setEnabled(WindowRegistry::contains(kSalesSettlement));
    // Nothing listed until asked.
    showRows(0, RetailSettlementStore(data.conn()).openBills({}, {}, {}), "lsBalance");
}

// Each bill's payMoney is rounded to the session's money decimals before it is added, so 应收金额 is
// the sum of the rounded amounts.
void TfrmLSBalance::runQuery(const QueryFilter& filter) {
    const RecordSet bills =
        RetailSettlementStore(data().conn()).openBills(filter.from, filter.to, filter.text("RzBEProvider"));
    const int decimals = data().session().moneyDecimals;
    Money total;
    for (int r = 0; r < bills.rowCount(); ++r)
        total += MoneySums::of(bills.value(r, "payMoney")).rounded(decimals);
    // Only the first row's rate is used; with no customer chosen, the rows may belong to several
    // customers.
    const QVariant rate = bills.isEmpty() ? QVariant() : bills.value(0, "rebatePercent");
    showRows(0, bills, "lsBalance");
    m_receivable->setText(total.toString(decimals));
    // A customer without a rate (the customer editor offers 0) pays in full:
    // a rate of 0 would settle the bills for nothing.
    if (!bills.isEmpty())
        m_rate->setText(rate.toDouble() > 0 ? QString::number(rate.toDouble(), 'g', 15) : QStringLiteral("1"));
}

// If either field is blank or fails to parse, 结算金额 keeps its previous text. With two decimals, a
// receivable of 3.03 at 0.7 gives 2.121, shown as 2.12.
void TfrmLSBalance::recomputeBalance() {
    bool okRate = false;
    const std::optional<Money> total = Money::parse(m_receivable->text());
    const double rate = m_rate->text().trimmed().toDouble(&okRate);
    if (m_receivable->text().trimmed().isEmpty() || m_rate->text().trimmed().isEmpty()) return;
    // The rate is a factor, not money: the product is rounded once.
    if (total && okRate)
        m_balance->setText(
            total->times(1, rate, data().session().moneyDecimals).toString(data().session().moneyDecimals));
}

void TfrmLSBalance::runButton(const QString& objectName) {
    if (objectName == "btnBalance") settle();
}

void TfrmLSBalance::settle() {
    const RecordSet& bills = model(0).recordSet();
    const QString customer = m_customer->text().trimmed();
    // Bills of several customers never go into one settlement.
    if (bills.isEmpty() || customer.isEmpty()) {
        MessageService::information(this, QStringLiteral("此客户没有单据需要结算，请重新选择客户！"),
                                    QStringLiteral("提示"));
        return;
    }
    // A null value from readNumberField counts as a rate of 1; a false return stops here.
    QVariant rateValue;
    if (!readNumberField(this, m_rate, QStringLiteral("扣率"), rateValue)) return;
    const double rate = rateValue.isNull() ? 1 : rateValue.toDouble();
    // A rate is a factor: a bill is never settled for more than it asks.
    if (const QString refusal = ValueRules::factorRefusal(rate, QStringLiteral("扣率")); !refusal.isEmpty()) {
        MessageService::information(this, refusal, QStringLiteral("提示"));
        m_rate->setFocus();
        m_rate->selectAll();
        return;
    }
    recomputeBalance();
    const int decimals = data().session().moneyDecimals;
    // The balance is read back from the field that recomputeBalance just set; an unparsable text
    // counts as zero.
    const Money balance = Money::parse(m_balance->text()).value_or(Money()).rounded(decimals);

    SettlementRequest request;
    request.partner = customer;
    request.maker = data().session().operatorName;
    request.received = balance.toDouble();
    // Each bill at the rate, rounded; the last takes what is left, so the
    // lines add up to the amount received exactly.
    Money given;
    // Example, two decimals, three bills of 1.01 at 0.7: the balance is 3.03 × 0.7 = 2.121 → 2.12;
    // the first two owe 0.707 → 0.71 each, 1.42 together; the last owes 2.12 − 1.42 = 0.70, not
    // 0.71.
    for (int r = 0; r < bills.rowCount(); ++r) {
        const bool last = r == bills.rowCount() - 1;
        const Money owed =
            last ? balance - given : MoneySums::of(bills.value(r, "payMoney")).times(1, rate, decimals);
        given += owed;
        request.lines << SettlementRequest::Line{QStringLiteral("零售单"),
                                                 bills.value(r, "billCode").toString(),
                                                 bills.value(r, "makerDate").toString(),
                                                 owed.toDouble(),
                                                 0,
                                                 owed.toDouble(),
                                                 owed.toDouble()};
    }
    // When the modal window returns, the list is queried again so it shows the bills as they now
    // stand.
    Windows::openModal(data(), kSalesSettlement, request.toWindowRequest(), this);
    query();
}
