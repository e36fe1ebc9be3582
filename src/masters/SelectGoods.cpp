/*
 * Goods picker dialog. A registry of numbered modes tells each call whether OK returns a goods
 * code or name (lookup modes) or hands a priced line to a bill. The dialog embeds a SearchList on
 * tGoods whose kind tree matches by code prefix, and below it an entry row of code, quantity,
 * price, discount, actual price and amount that follows the current grid row and recomputes as the
 * user types. confirm either stores the chosen text and accepts, or checks quantity, price and
 * discount with ValueRules and emits picked. lookupGoods opens the dialog modally for a lookup
 * mode and saves its grid layout.
 */
#include "SelectGoods.h"

#include "engine/ValueRules.h"

#include "GoodsCatalogue.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Goods.h"
#include "GoodsAdd.h"
#include "SearchList.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "common/NumericInput.h"

namespace {
using Use = GoodsPickerMode::Use;

// One list shared by find and add; returned by non-const reference so add can append.
QList<GoodsPickerMode>& table() {
    // The lookups of the query windows: a code into a search field; 29 (the
    // barcode generator) a name. 45 to 51 serve the statistics windows.
    static QList<GoodsPickerMode> modes = {
        {1, Use::LookupCode},  {3, Use::LookupCode},  {4, Use::LookupCode},  {7, Use::LookupCode},
        {10, Use::LookupCode}, {11, Use::LookupCode}, {12, Use::LookupCode},
        // the statistics filter by goods name: their modes hand the name
        {8, Use::LookupName},  {29, Use::LookupName}, {45, Use::LookupName}, {46, Use::LookupName},
        {47, Use::LookupName}, {48, Use::LookupName}, {49, Use::LookupName}, {50, Use::LookupName},
        {51, Use::LookupName}};
    return modes;
}

// 'g' with 15 significant digits drops trailing zeros: 12.5 gives "12.5", 3.0 gives "3".
QString plain(double v) {
    return QString::number(v, 'g', 15);
}
}  // namespace

const char* GoodsPickerMode::priceColumn(Price price) {
    switch (price) {
        case Price::Trade:
            return "tradePrice";
        case Price::Sell:
            return "sellPrice";
        case Price::Buy:
            // Buy breaks to the buyPrice return below, which also serves any unlisted value.
            break;
    }
    return "buyPrice";
}

// A linear scan; the first mode with the number wins.
const GoodsPickerMode* GoodsPickerMode::find(int number) {
    for (const GoodsPickerMode& m : table())
        if (m.number == number) return &m;
    return nullptr;
}

void GoodsPickerMode::add(const GoodsPickerMode& mode) {
    // A number already registered is ignored, so the first registration of a number, built-in
    // lookups included, stays.
    if (!find(mode.number)) table() << mode;
}

TfrmSelectGoods::TfrmSelectGoods(TfrmData& data, const GoodsPickerMode& mode, QWidget* parent)
    : QDialog(parent), m_data(data), m_mode(mode) {
    setObjectName("frmSelectGoods");
    setWindowTitle(QStringLiteral("请选择货品"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    SearchList::Config config;
    config.layoutKey = "selectGoods";
    config.gridName = "DBGEGoods";
    config.table = "tGoods";
    // Stopped goods are left out of every search.
    config.condition = "stop = 0";
    config.defaultField = QStringLiteral("名称");
    config.findWhileTyping = true;
    config.kindColumn = "typeName";
    config.kindFamily = "goodsKind";
    config.kindRoot = QStringLiteral("货品类别");
    config.treeName = "tvGoodsType";
    // A kind node selects that kind and the kinds below it.
    config.kindMatch = SearchList::KindMatch::CodePrefix;
    m_search = new SearchList(data, config, this);
    m_search->grid()->setLayoutBinding(&data, "selectGoods", {});

    const std::pair<const char*, const char*> buttons[] = {
        {"查找", "btnFind"}, {"新增", "btnAdd"}, {"确 定", "btnOK"}, {"关闭", "btnClose"}};
    for (const auto& [caption, name] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        // With autoDefault off no button becomes the dialog's default, so Enter in the keyword
        // field presses none of them.
        b->setAutoDefault(false);
        m_search->topRow()->addWidget(b);
        const QString n = name;
        // The captured object name picks the action; any button other than find, add and OK
        // rejects the dialog.
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == "btnFind")
                m_search->find();
            else if (n == "btnAdd")
                addGoods();
            else if (n == "btnOK")
                confirm();
            else
                reject();
        });
    }

    // The entry fields of the bill modes.
    m_entry = new QWidget(this);
    auto* form = new QHBoxLayout(m_entry);
    const std::pair<const char*, const char*> fields[] = {
        {"货品代码", "edtGoodsCode"}, {"数量", "edtNumber"},        {"单价", "edtPrice"},
        {"折扣", "edtDiscount"},      {"实际单价", "edtRealPrice"}, {"金额", "edtMoney"}};
    for (const auto& [label, name] : fields) {
        auto* edit = new QLineEdit(m_entry);
        edit->setObjectName(name);
        // Every field but the code gets the decimal validator.
        if (QString(name) != "edtGoodsCode")
            edit->setValidator(new NumericValidator(NumericField::Decimal, 6, edit));
        // The code comes from the chosen row and the actual price and amount are computed, so
        // these three only display.
        if (QString(name) == "edtRealPrice" || QString(name) == "edtMoney" || QString(name) == "edtGoodsCode")
            edit->setReadOnly(true);
        auto* caption = new QLabel(QString::fromUtf8(label), m_entry);
        if (QString(name) == "edtNumber") {
            caption->setObjectName("lblNumber");
            if (!m_mode.numberLabel.isEmpty()) caption->setText(m_mode.numberLabel);
        }
        form->addWidget(caption);
        form->addWidget(edit);
        // Only the three editable fields recompute; textEdited fires on user edits, not on
        // setText, so showRow's writes do not recompute.
        if (QString(name) == "edtNumber" || QString(name) == "edtPrice" || QString(name) == "edtDiscount")
            connect(edit, &QLineEdit::textEdited, this, &TfrmSelectGoods::recompute);
    }
    entry("edtNumber")->setText("1");
    entry("edtDiscount")->setText("1");
    for (const char* name : {"edtPrice", "edtRealPrice", "edtMoney"}) entry(name)->setText("0");
    // Lookup modes return only a code or name, so the entry row is hidden for them.
    m_entry->setVisible(!m_mode.isLookup());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search, 1);
    layout->addWidget(m_entry);
    resize(900, 560);

    connect(m_search->grid()->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The view's row is mapped to the model's source row before showRow reads the
                // model.
                if (current.isValid()) showRow(m_search->grid()->layoutModel()->sourceRow(current.row()));
            });
    m_search->grid()->setChoosesOnEnter(true);
    connect(m_search->grid(), &DataGrid::rowChosen, this, &TfrmSelectGoods::confirm);
    showRow(m_search->grid()->currentSourceRow());  // the first goods item, selected by the search
}

QLineEdit* TfrmSelectGoods::entry(const char* name) const {
    // Found by object name; an unknown name gives nullptr.
    return m_entry->findChild<QLineEdit*>(name);
}

void TfrmSelectGoods::showRow(int sourceRow) {
    const RecordSetModel& model = m_search->model();
    // A row out of range, such as -1 on an empty list, leaves the fields as they are.
    if (sourceRow < 0 || sourceRow >= model.rowCount()) return;
    const QString price =
        plain(model.value(sourceRow, GoodsPickerMode::priceColumn(m_mode.price)).toDouble());
    entry("edtGoodsCode")->setText(model.value(sourceRow, "goodsCode").toString());
    entry("edtNumber")->setText("1");
    entry("edtDiscount")->setText("1");
    // With quantity 1 and discount 1 the actual price and amount equal the price: a price of 25
    // shows 25, 25, 25.
    for (const char* name : {"edtPrice", "edtRealPrice", "edtMoney"}) entry(name)->setText(price);
}

// Blank fields are first reset to their defaults. Example: price 100, discount 0.8, quantity 3
// give actual price 80 and amount 240.
void TfrmSelectGoods::recompute() {
    if (entry("edtPrice")->text().trimmed().isEmpty()) entry("edtPrice")->setText("0");
    if (entry("edtDiscount")->text().trimmed().isEmpty()) entry("edtDiscount")->setText("1");
    if (entry("edtNumber")->text().trimmed().isEmpty()) entry("edtNumber")->setText("1");
    const double actual = entry("edtPrice")->text().toDouble() * entry("edtDiscount")->text().toDouble();
    entry("edtRealPrice")->setText(plain(actual));
    entry("edtMoney")->setText(plain(entry("edtNumber")->text().toDouble() * actual));
}

GoodsPick TfrmSelectGoods::currentPick() const {
    GoodsPick pick;
    pick.goodsCode = entry("edtGoodsCode")->text().trimmed();
    // The name is looked up in the catalogue by the code in the field, not read from the grid row.
    pick.goodsName =
        GoodsCatalogue(m_data.conn()).item(pick.goodsCode).name;
    pick.number = entry("edtNumber")->text().toDouble();
    pick.price = entry("edtPrice")->text().toDouble();
    pick.discount = entry("edtDiscount")->text().toDouble();
    // The amount is recomputed from the three fields rather than read from edtMoney; it is the
    // same product recompute shows.
    pick.money = pick.number * pick.price * pick.discount;
    return pick;
}

void TfrmSelectGoods::confirm() {
    const QString code = entry("edtGoodsCode")->text().trimmed();
    if (code.isEmpty()) {
        MessageService::warning(this, QStringLiteral("请先选择一个货品再保存！"), QStringLiteral(" "));
        return;
    }
    if (m_mode.isLookup()) {
        const int row = m_search->grid()->currentSourceRow();
        // LookupName reads goodsName from the grid's current row; LookupCode returns the code in
        // the field.
        m_chosen =
            m_mode.use == Use::LookupName ? m_search->model().value(row, "goodsName").toString() : code;
        accept();
        return;
    }
    // The quantity, price and discount meet the rules every entry path meets.
    for (const auto& [field, refusal] :
         {std::pair{"edtNumber", ValueRules::quantityRefusal(entry("edtNumber")->text(),
                                                             m_data.session().quantityDecimals)},
          std::pair{"edtPrice", ValueRules::priceRefusal(entry("edtPrice")->text())},
          std::pair{"edtDiscount", ValueRules::discountRefusal(entry("edtDiscount")->text())}})
        if (!refusal.isEmpty()) {
            MessageService::information(this, refusal, QStringLiteral("提示"));
            entry(field)->setFocus();
            entry(field)->selectAll();
            return;
        }
    emit picked(currentPick());
    // With closes false the picker stays open after emitting, so more lines can be picked.
    if (m_mode.closes) accept();
}

void TfrmSelectGoods::addGoods() {
    // A new goods is 货品信息's work: its right holds here too.
    if (!Windows::admit(m_data.session(), "TfrmGoods", {}, this)) return;
    TfrmGoodsAdd editor(m_data, true, nullptr, -1, this);
    if (Windows::runModal(&editor) != QDialog::Accepted) return;
    const QString code = editor.value("goodsCode");
    // The list is searched again, then the row with the new code is selected; if the current
    // filter leaves it out, the selection stays as it was.
    m_search->find();
    for (int r = 0; r < m_search->model().rowCount(); ++r)
        if (m_search->model().value(r, "goodsCode").toString() == code)
            m_search->grid()->setCurrentSourceRow(r);
}

QString lookupGoods(TfrmData& data, int mode, QWidget* parent) {
    const GoodsPickerMode* m = GoodsPickerMode::find(mode);
    // An unknown mode or a bill mode returns empty without opening the dialog.
    if (!m || !m->isLookup()) return {};
    TfrmSelectGoods picker(data, *m, parent);
    const int result = Windows::runModal(&picker);
    // The layout is saved whichever way the dialog closed.
    saveLayout(*picker.search()->grid(), data, "selectGoods", 0);
    return result == QDialog::Accepted ? picker.chosenText() : QString();
}
