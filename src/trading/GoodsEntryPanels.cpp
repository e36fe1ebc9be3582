/*
 * Builds the two entry strips shown above a bill's lines and the goods helpers they share. The
 * colour × size panel holds a goods code with price and discount, and read-only quantity, actual
 * price and money. Picking or typing a code fills it through takeGoods, and the colour × size
 * window fills the per-variant quantities. Text changes drive recompute, and OK emits one BillLine
 * for each stored variant. The barcode panel emits the trimmed barcode with its quantity on Enter
 * or OK. m_filling guards the batch fills so recompute never runs on half-filled fields.
 */
#include "GoodsEntryPanels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "BillKindDescription.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/BillNumbering.h"
#include "common/Formatting.h"
#include "common/Layouts.h"
#include "common/NumericInput.h"
#include "common/WidgetHelpers.h"
#include "masters/SearchList.h"

namespace {
const QString kTip = QStringLiteral("提示");

// Enter in a line edit runs `work` (and is not passed on to the dialog).
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> work) : QObject(parent), m_work(std::move(work)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Returning true consumes the key, so the dialog's default button never sees this
                // Enter.
                m_work();
                return true;
            }
        }
        // Other events and other keys go on to normal handling.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_work;
};

void onEnter(QLineEdit* edit, std::function<void()> work) {
    // The filter's parent is the edit itself, so Qt deletes it together with the edit.
    edit->installEventFilter(new EnterFilter(edit, std::move(work)));
}

QLineEdit* labelled(QWidget* parent, QGridLayout* grid, int column, const QString& caption,
                    const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(70);
    // The caption goes into grid column 2×column and the edit into 2×column+1 of row 0; column 3
    // puts the label at 6 and the edit at 7, so six pairs fill columns 0 to 11.
    grid->addWidget(new QLabel(caption, parent), 0, column * 2);
    grid->addWidget(edit, 0, column * 2 + 1);
    return edit;
}
}  // namespace

void pickGoodsForBill(TfrmData& data, int mode, QWidget* parent,
                      const std::function<void(const GoodsPick&)>& picked) {
    const GoodsPickerMode* m = GoodsPickerMode::find(mode);
    if (!m || m->isLookup()) return;
    TfrmSelectGoods picker(data, *m, parent);
    // The picker is the connection's context, so the callback is disconnected once the stack
    // picker is destroyed at the end of this function.
    QObject::connect(&picker, &TfrmSelectGoods::picked, &picker, picked);
    Windows::runModal(&picker);
    // The grid layout is saved after the modal loop returns, whatever the user did in it.
    saveLayout(*picker.search()->grid(), data, "selectGoods", 0);
}

bool lookupBillGoods(QWidget* parent, Database& db, const QString& code, GoodsPickerMode::Price price,
                     QString& name, double& priceValue) {
    // The price column name is built into the SQL text, while the trimmed code is a bound
    // parameter.
    const RecordSet goods = db.query(QString("SELECT goodsName, stop, %1 FROM tGoods WHERE goodsCode = ?")
                                         .arg(GoodsPickerMode::priceColumn(price)),
                                     {code.trimmed()});
    if (goods.isEmpty()) {
        MessageService::information(parent, QStringLiteral("不存在此代码的货品，请重新输入！"), kTip);
        return false;
    }
    // Only the first row is read; any nonzero stop value refuses the goods.
    if (goods.value(0, 1).toInt() != 0) {
        MessageService::information(parent, QStringLiteral("此货品已停用，请重新输入！"), kTip);
        return false;
    }
    name = goods.value(0, 0).toString();
    priceValue = goods.value(0, 2).toDouble();
    return true;
}

ColorSizePanel::ColorSizePanel(TfrmData& data, const GoodsLinesSpec& kind, std::function<QString()> depot,
                               QWidget* parent)
    : QWidget(parent), m_data(data), m_kind(kind), m_depot(std::move(depot)) {
    // Six labelled edits sit in one row, followed by OK; quantity, actual price and money are
    // read-only and change only through code.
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
    // Column 13 takes the leftover width, so the fields keep to the left.
    grid->setColumnStretch(13, 1);

    m_quantity->setReadOnly(true);
    m_actual->setReadOnly(true);
    m_money->setReadOnly(true);
    m_price->setValidator(new NumericValidator(NumericField::Decimal, 6, m_price));
    m_discount->setValidator(new NumericValidator(NumericField::Decimal, 6, m_discount));
    connect(addPickButton(m_code), &QAction::triggered, this, &ColorSizePanel::pickGoods);
    connect(addPickButton(m_quantity), &QAction::triggered, this, &ColorSizePanel::enterQuantities);
    // Enter in the code field runs the lookup; a refused code leaves every field as it was,
    // because takeGoods returns before touching them.
    onEnter(m_code, [this] { takeGoods(m_code->text()); });
    connect(m_code, &QLineEdit::textChanged, this,
            [this](const QString& text) { emit goodsCodeChanged(text.trimmed()); });
    // A quantity change recomputes the money only; price and discount changes also recompute the
    // actual price.
    connect(m_quantity, &QLineEdit::textChanged, this, [this] { recompute(false); });
    connect(m_price, &QLineEdit::textChanged, this, [this] { recompute(true); });
    connect(m_discount, &QLineEdit::textChanged, this, [this] {
        // A discount is a factor of at most 1.
        bool ok = false;
        // Parseable values above 1 are clamped: typing 1.2 sets the text to "1", which fires this
        // handler again, and recompute then runs on the clamped text.
        if (m_discount->text().toDouble(&ok) > 1 && ok) m_discount->setText("1");
        recompute(true);
    });
    connect(ok, &QPushButton::clicked, this, &ColorSizePanel::confirm);
}

QLineEdit* ColorSizePanel::field(const char* objectName) const {
    // Finds a child edit by object name, such as "edtPrice"; an unknown name gives null.
    return findChild<QLineEdit*>(objectName);
}

void ColorSizePanel::reset() {
    const Session& s = m_data.session();
    // m_filling stays true across the batch, so the textChanged handlers do not recompute from a
    // mix of old and new values.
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
    // A refused code (its message already shown) returns false with all fields unchanged.
    if (!lookupBillGoods(this, m_data.conn(), code, m_kind.panelPrice, name, price)) return false;
    const Session& s = m_data.session();
    m_filling = true;
    // The field ends up holding the trimmed code, whether it was typed or picked.
    if (m_code->text() != code.trimmed()) m_code->setText(code.trimmed());
    // Quantities of the previous goods are dropped, so pressing OK before the colour × size window
    // has been used yields no lines.
    m_quantities.clear();
    m_quantity->setText("0");
    m_discount->setText(formatNumber(1, numberFormat(3, s.moneyDecimals)));
    m_price->setText(formatNumber(price, numberFormat(1, s.priceDecimals)));
    m_actual->setText(formatNumber(price, numberFormat(1, s.priceDecimals)));
    m_money->setText(formatNumber(0, numberFormat(3, s.moneyDecimals)));
    m_filling = false;
    return true;
}

void ColorSizePanel::enterQuantities() {
    // The code and depot are read when the button is pressed; the depot comes from the bill
    // through the callback.
    const QString code = m_code->text().trimmed();
    const QString depot = m_depot();
    const QString name = checkGridEntry(this, m_data.conn(), code);
    // An empty name from checkGridEntry stops here, and the window is not opened.
    if (name.isEmpty()) return;
    TfrmColorSizeEntry entry(m_data, m_kind.callerKey, depot, code, name, 0, this);
    // Only an accepted window replaces the quantities; cancelling keeps the earlier ones.
    if (Windows::runModal(&entry) == QDialog::Accepted) setQuantities(entry.result(), entry.total());
}

void ColorSizePanel::setQuantities(const QList<SizeQuantity>& quantities, int total) {
    m_quantities = quantities;
    // Setting this text fires recompute(false), which updates the money but leaves the actual
    // price alone.
    m_quantity->setText(QString::number(total));
}

void ColorSizePanel::recompute(bool actualPrice) {
    if (m_filling) return;
    const QString q = m_quantity->text().trimmed(), p = m_price->text().trimmed(),
                  d = m_discount->text().trimmed();
    // If any of the three fields is empty, money and actual price keep their old text.
    if (q.isEmpty() || p.isEmpty() || d.isEmpty()) return;
    const Session& s = m_data.session();
    const double price = p.toDouble(), discount = d.toDouble();
    // Quantity 12, price 50 and discount 0.8 give money 480 and actual price 40; text that does
    // not parse counts as 0.
    m_money->setText(formatNumber(q.toDouble() * price * discount, numberFormat(3, s.moneyDecimals)));
    if (actualPrice) m_actual->setText(formatNumber(price * discount, numberFormat(1, s.priceDecimals)));
}

void ColorSizePanel::confirm() {
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) {
        MessageService::warning(this, QStringLiteral("请先选择一个货品再保存！"), QString(" "));
        return;
    }
    // The name is read again from the goods table by code, and it goes out with the lines.
    const QString name = lookupValue(m_data.conn(), "tGoods", "goodsName", "goodsCode", code);
    const double price = m_price->text().toDouble();
    // An empty discount counts as 1; the price is the field's text as it stands, not the looked-up
    // price.
    const double discount = m_discount->text().trimmed().isEmpty() ? 1 : m_discount->text().toDouble();
    QList<BillLine> lines;
    // One line for each colour/size entry: quantity 3 at price 50 and discount 0.9 gives money
    // 135. With no entries the signal still fires, with an empty list.
    for (const SizeQuantity& q : m_quantities)
        lines << BillLine{code,
                          q.colorName,
                          q.sizeName,
                          double(q.quantity),
                          discount,
                          price,
                          discount * q.quantity * price};
    emit linesReady(lines, name);
}

void ColorSizePanel::pickGoods() {
    // Each goods handed back by the picker is taken into the panel as if it had been typed.
    pickGoodsForBill(m_data, m_kind.pickerPanelMode, this,
                     [this](const GoodsPick& pick) { takeGoods(pick.goodsCode); });
}

BarcodePanel::BarcodePanel(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlBarcode");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName("edtBarcode");
    m_barcode->setMinimumWidth(160);
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName("edtBarcodeQuantity");
    m_quantity->setMaximumWidth(70);
    // The quantity field accepts decimals; the barcode field has no validator.
    m_quantity->setValidator(new NumericValidator(NumericField::Decimal, 6, m_quantity));
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setObjectName("btnBarcodeOK");
    row->addWidget(new QLabel(QStringLiteral("条  码："), this));
    row->addWidget(m_barcode);
    row->addWidget(new QLabel(QStringLiteral("数    量："), this));
    row->addWidget(m_quantity);
    row->addWidget(ok);
    row->addStretch();
    // Enter in either field confirms, and the filter keeps that Enter from reaching the dialog.
    onEnter(m_barcode, [this] { confirm(); });
    onEnter(m_quantity, [this] { confirm(); });
    connect(ok, &QPushButton::clicked, this, &BarcodePanel::confirm);
}

void BarcodePanel::reset() {
    // Each reset puts the quantity back to 1, while the barcode text is kept.
    m_quantity->setText("1");
    m_barcode->setFocus();
}

void BarcodePanel::confirm() {
    const QString code = m_barcode->text().trimmed();
    // An empty barcode emits nothing.
    if (code.isEmpty()) return;
    const QString q = m_quantity->text().trimmed();
    // An empty quantity counts as 1, and text that does not parse gives 0.
    emit scanned(code, q.isEmpty() ? 1 : q.toDouble());
    // The barcode stays selected, so the next scan overwrites it.
    m_barcode->selectAll();
}
