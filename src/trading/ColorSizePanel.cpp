/*
 * Edits one goods item's colour × size quantities in a strip of fields above a bill's lines. A
 * goods code, from typing plus Enter or from the picker, loads the price and default discount. The
 * quantity comes only from the colour × size window, and edits to price and discount recompute the
 * actual price and money. OK checks price and discount, emits one bill line per entered cell, then
 * zeroes the quantity. m_filling keeps recalculation off while the panel fills its own fields.
 */
#include "ColorSizePanel.h"

#include "engine/ValueRules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "BillKindDescription.h"
#include "GoodsEntry.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/Formatting.h"
#include "masters/GoodsCatalogue.h"
#include "common/NumericInput.h"
#include "common/WidgetHelpers.h"

namespace {
const QString kTip = QStringLiteral("提示");

// Each field takes two grid columns, caption then edit, so field 5 lands at grid columns 10 and 11
// and the OK button follows at 12.
QLineEdit* labelled(QWidget* parent, QGridLayout* grid, int column, const QString& caption,
                    const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(70);
    grid->addWidget(new QLabel(caption, parent), 0, column * 2);
    grid->addWidget(edit, 0, column * 2 + 1);
    return edit;
}
}  // namespace

ColorSizePanel::ColorSizePanel(TfrmData& data, const GoodsLinesDef& kind, std::function<QString()> depot,
                               QWidget* parent)
    : QWidget(parent), m_data(data), m_kind(kind), m_depot(std::move(depot)) {
    setObjectName("pnlColorSize");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    m_code = labelled(this, grid, 0, QStringLiteral("货品代码"), "edtGoodsCode");
    m_quantity = labelled(this, grid, 1, QStringLiteral("数量"), "edtQuantity");
    m_price = labelled(this, grid, 2, QStringLiteral("单价"), "edtPrice");
    m_discount = labelled(this, grid, 3, QStringLiteral("折扣"), "edtDiscount");
    m_actual = labelled(this, grid, 4, QStringLiteral("实际单价"), "edtActualPrice");
    m_money = labelled(this, grid, 5, QStringLiteral("金额"), "edtMoney");
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setObjectName("btnColorSizeOK");
    grid->addWidget(ok, 0, 12);
    grid->setColumnStretch(13, 1);

    // Quantity, actual price and money are computed, never typed; the quantity's pick button opens
    // the entry window.
    m_quantity->setReadOnly(true);
    m_actual->setReadOnly(true);
    m_money->setReadOnly(true);
    m_price->setValidator(new NumericValidator(NumericField::Decimal, 6, m_price));
    m_discount->setValidator(new NumericValidator(NumericField::Decimal, 6, m_discount));
    connect(addPickButton(m_code), &QAction::triggered, this, &ColorSizePanel::pickGoods);
    connect(addPickButton(m_quantity), &QAction::triggered, this, &ColorSizePanel::enterQuantities);
    onEnter(m_code, [this] { takeGoods(m_code->text()); });
    connect(m_code, &QLineEdit::textChanged, this,
            [this](const QString& text) { emit goodsCodeChanged(text.trimmed()); });
    connect(m_quantity, &QLineEdit::textChanged, this, [this] { recompute(false); });
    connect(m_price, &QLineEdit::textChanged, this, [this] { recompute(true); });
    connect(m_discount, &QLineEdit::textChanged, this, [this] { recompute(true); });
    connect(ok, &QPushButton::clicked, this, &ColorSizePanel::confirm);
}

// Finds a field by object name, such as "edtPrice"; returns null when there is none.
QLineEdit* ColorSizePanel::field(const char* objectName) const {
    return findChild<QLineEdit*>(objectName);
}

void ColorSizePanel::reset() {
    const Session& s = m_data.session();
    // Filling with m_filling set keeps the textChanged handlers from recomputing money from
    // half-set fields.
    m_filling = true;
    m_code->clear();
    m_quantities.clear();
    m_quantity->setText(formatNumber(0, numberFormat(2, s.quantityDecimals)));
    m_price->setText(formatNumber(0, numberFormat(1, s.priceDecimals)));
    m_actual->setText(formatNumber(0, numberFormat(1, s.priceDecimals)));
    m_discount->setText(formatNumber(0, numberFormat(3, s.moneyDecimals)));
    m_money->setText(formatNumber(0, numberFormat(3, s.moneyDecimals)));
    m_filling = false;
    m_code->setFocus();
}

bool ColorSizePanel::takeGoods(const QString& code) {
    QString name;
    double price = 0;
    // When the lookup refuses the code, the fields keep what they had and false is returned.
    if (!lookupBillGoods(this, m_data.conn(), code, m_kind.panelPrice, name, price)) return false;
    const Session& s = m_data.session();
    m_filling = true;
    if (m_code->text() != code.trimmed()) m_code->setText(code.trimmed());
    m_quantities.clear();
    m_quantity->setText("0");
    m_discount->setText(formatNumber(m_defaultDiscount, numberFormat(3, s.moneyDecimals)));
    m_price->setText(formatNumber(price, numberFormat(1, s.priceDecimals)));
    // The actual price starts as price × default discount.
    m_actual->setText(formatNumber(price * m_defaultDiscount, numberFormat(1, s.priceDecimals)));
    m_money->setText(formatNumber(0, numberFormat(3, s.moneyDecimals)));
    m_filling = false;
    return true;
}

void ColorSizePanel::enterQuantities() {
    const QString code = m_code->text().trimmed();
    // The depot is read at each opening, so the window shows the depot chosen now.
    const QString depot = m_depot();
    const QString name = checkGridEntry(this, m_data.conn(), code);
    if (name.isEmpty()) return;
    TfrmColorSizeEntry entry(m_data, m_kind.callerKey, depot, code, name, 0, this);
    if (Windows::runModal(&entry) == QDialog::Accepted) setQuantities(entry.result(), entry.total());
}

void ColorSizePanel::setQuantities(const QList<SizeQuantity>& quantities, int total) {
    m_quantities = quantities;
    // Setting the text fires recompute(false), so the money follows the new total.
    m_quantity->setText(QString::number(total));
}

// money = quantity × price × discount, for example 3 × 50 × 0.8 = 120. The actual price, 40 here,
// is redone only when price or discount changed, and any empty field leaves everything as it is.
void ColorSizePanel::recompute(bool actualPrice) {
    if (m_filling) return;
    const QString q = m_quantity->text().trimmed(), p = m_price->text().trimmed(),
                  d = m_discount->text().trimmed();
    if (q.isEmpty() || p.isEmpty() || d.isEmpty()) return;
    const Session& s = m_data.session();
    const double price = p.toDouble(), discount = d.toDouble();
    m_money->setText(formatNumber(q.toDouble() * price * discount, numberFormat(3, s.moneyDecimals)));
    if (actualPrice) m_actual->setText(formatNumber(price * discount, numberFormat(1, s.priceDecimals)));
}

void ColorSizePanel::confirm() {
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) {
        MessageService::warning(this, QStringLiteral("请先选择一个货品再保存！"), QString(" "));
        return;
    }
    // Price and discount meet the rules every entry path meets (a discount
    // over 1 is refused with the rule's message, as in the grid).
    for (QLineEdit* f : {m_price, m_discount}) {
        // An empty price is checked as "0", while the discount is checked as typed.
        const QString refusal = f == m_price ? ValueRules::priceRefusal(f->text().trimmed().isEmpty() ? "0" : f->text())
                                             : ValueRules::discountRefusal(f->text());
        if (refusal.isEmpty()) continue;
        MessageService::information(this, refusal, QStringLiteral("提示"));
        f->setFocus();
        f->selectAll();
        return;
    }
    const QString name = GoodsCatalogue(m_data.conn()).item(code).name;
    const double price = m_price->text().toDouble();
    // An empty discount counts as 1, the full price.
    const double discount = m_discount->text().trimmed().isEmpty() ? 1 : m_discount->text().toDouble();
    QList<BillLine> lines;
    // One line per entered cell, with money from Money::times at the session's money decimals.
    for (const SizeQuantity& q : m_quantities)
        lines << BillLine{code,
                          q.colorName,
                          q.sizeName,
                          double(q.quantity),
                          discount,
                          price,
                          Money(price).times(q.quantity, discount, m_data.session().moneyDecimals)};
    // With no quantities entered, the signal still goes out with an empty list.
    emit linesReady(lines, name);
    // The quantities went into the bill: a second OK adds nothing again.
    setQuantities({}, 0);
    // Clearing sets the quantity to "0", so the money follows that zero quantity.
    recompute(false);
}

void ColorSizePanel::pickGoods() {
    pickGoodsForBill(m_data, m_kind.pickerPanelMode, this,
                     [this](const GoodsPick& pick) { takeGoods(pick.goodsCode); });
}
