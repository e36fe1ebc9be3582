/*
 * Builds the advanced search dialog and turns its fields into a LineFilter for the line list. The
 * constructor lays captions and fields out two to a grid row, then adds a checkable period, a note
 * and OK/Cancel buttons, and fills the colour and size lists once. followGoods refills those lists
 * whenever the goods code changes. filter reads every field, trimmed.
 */
#include "AdvancedSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Data.h"
#include "common/WidgetHelpers.h"
#include "masters/FieldPickers.h"
#include "masters/GoodsCatalogue.h"
#include "masters/SelectGoods.h"

namespace {
QComboBox* list(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // The leading empty item lets a list go back to no choice. lineConditions skips empty values,
    // so such a field adds no condition.
    box->addItem(QString());
    box->addItems(items);
    return box;
}

QString chosen(const QComboBox* box) {
    return box->currentText().trimmed();
}
}  // namespace

TfrmAdvancedSearch::TfrmAdvancedSearch(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("TfrmAdvancedSearch");
    setWindowTitle(QStringLiteral("高级查询"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    BillQueryStore store(data.conn());
    auto* grid = new QGridLayout;
    int row = 0;
    auto add = [&](const QString& caption, QWidget* field) {
        // Fields are placed two per grid row: count 0 goes to row 0, columns 0–1; count 1 to row
        // 0, columns 2–3; count 2 to row 1, columns 0–1; and so on.
        grid->addWidget(new QLabel(caption, this), row / 2, (row % 2) * 2, Qt::AlignRight);
        grid->addWidget(field, row / 2, (row % 2) * 2 + 1);
        ++row;
    };
    m_kind = new QLineEdit(this);
    m_kind->setObjectName("RzBEGoodsType");
    QAction* pickKind = addPickButton(m_kind);
    connect(pickKind, &QAction::triggered, this, [this] {
        const QString name = pickKindName(m_data, "goodsKind", QStringLiteral("货品类别"), this);
        // An empty result, as from a cancelled picker, leaves the field as it was.
        if (!name.isEmpty()) m_kind->setText(name);
    });
    add(QStringLiteral("货品类别："), m_kind);
    m_billType = list(this, "cmbBillType", store.billTypes());
    // Bill types can only be chosen, not typed, from the distinct types found in tBill.
    m_billType->setEditable(false);
    add(QStringLiteral("单据类型："), m_billType);
    m_billCode = new QLineEdit(this);
    m_billCode->setObjectName("edtBillCode");
    add(QStringLiteral("单号："), m_billCode);
    m_partner = new QLineEdit(this);
    m_partner->setObjectName("edtCustName");
    add(QStringLiteral("往来单位："), m_partner);
    m_season = list(this, "cmbSeason", store.seasonNames());
    add(QStringLiteral("季节："), m_season);
    m_brand = list(this, "cmbBrand", store.brandNames());
    add(QStringLiteral("品牌："), m_brand);
    m_colour = list(this, "cmbColor", {});
    add(QStringLiteral("颜色："), m_colour);
    m_size = list(this, "cmbSize", {});
    add(QStringLiteral("尺码："), m_size);
    m_goods = new QLineEdit(this);
    m_goods->setObjectName("RzBEGoodsCode");
    QAction* pickGoods = addPickButton(m_goods);
    connect(pickGoods, &QAction::triggered, this, [this] {
        const QString code = lookupGoods(m_data, 3, this);
        // Picking a goods code refills the colour and size lists at once, without waiting for
        // editingFinished.
        if (!code.isEmpty()) m_goods->setText(code), followGoods();
    });
    connect(m_goods, &QLineEdit::editingFinished, this, &TfrmAdvancedSearch::followGoods);
    add(QStringLiteral("货品代码："), m_goods);

    auto* dates = new QHBoxLayout;
    m_dated = new QCheckBox(this);
    m_dated->setObjectName("cbDate");
    // Both dates start at today.
    m_from = new QDateEdit(QDate::currentDate(), this);
    m_from->setObjectName("dtpBegin");
    m_to = new QDateEdit(QDate::currentDate(), this);
    m_to->setObjectName("dtpEnd");
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("yyyy-MM-dd");
    }
    dates->addWidget(m_dated);
    dates->addWidget(new QLabel(QStringLiteral("介于"), this));
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("和"), this));
    dates->addWidget(m_to);
    dates->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定(&S)"), this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The list's own fields stay in force: say so where the choice is made.
    auto* also =
        new QLabel(QStringLiteral("“单据明细查询”上方的日期、类别、货品代码和单据类型同时生效。"), this);
    also->setObjectName("lblAlso");
    also->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(dates);
    layout->addWidget(also);
    layout->addLayout(buttons);
    // At this point the goods field is empty, so the lists first hold every colour and size name.
    followGoods();
    arrangeTabOrder(this, false);
}

void TfrmAdvancedSearch::followGoods() {
    GoodsCatalogue catalogue(m_data.conn());
    const QString goods = m_goods->text().trimmed();
    // The current texts are read before the lists are cleared, so a choice still offered for the
    // new goods survives the refill.
    const QString colour = m_colour->currentText(), size = m_size->currentText();
    QStringList colours, sizes;
    if (goods.isEmpty()) {
        colours = catalogue.allColourNames();
        sizes = catalogue.allSizeNames();
    } else {
        colours = catalogue.colourNames(goods);
        sizes = catalogue.sizeNames(goods);
    }
    m_colour->clear();
    m_colour->addItem(QString());
    m_colour->addItems(colours);
    // A colour that the new goods item lacks is reset to the empty entry; sizes are handled the
    // same way below.
    m_colour->setCurrentText(colours.contains(colour) ? colour : QString());
    m_size->clear();
    m_size->addItem(QString());
    m_size->addItems(sizes);
    m_size->setCurrentText(sizes.contains(size) ? size : QString());
}

LineFilter TfrmAdvancedSearch::filter() const {
    LineFilter f;
    // The dates are copied even when unchecked. lineConditions applies them only when dated is
    // set, ending before the day after `to`, so from = to = 5 March covers all of 5 March.
    f.dated = m_dated->isChecked();
    f.from = m_from->date();
    f.to = m_to->date();
    f.kindName = m_kind->text().trimmed();
    f.goodsCode = m_goods->text().trimmed();
    f.billType = chosen(m_billType);
    f.billCode = m_billCode->text().trimmed();
    f.partner = m_partner->text().trimmed();
    f.season = chosen(m_season);
    f.brand = chosen(m_brand);
    f.colour = chosen(m_colour);
    f.size = chosen(m_size);
    return f;
}
