/*
 * Shows one stored bill in a read-only dialog and prints it. The constructor builds the title, a
 * header of caption and field pairs from the kind's lines, the grid and the buttons. It then reads
 * the bill through SizeAcrossStore, fills the fields, builds the size columns with LayoutStore and
 * applies the "printBill" layout. printOptions turns the kind's lines and the bill it read into
 * HTML above and below the grid, plus a page footer; print previews the grid with these options.
 */
#include "SizeAcrossView.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/RecordSetModel.h"
#include "common/DataGrid.h"
#include "common/Formatting.h"
#include "common/LayoutStore.h"
#include "common/Layouts.h"

namespace {
const QString kLayout = QStringLiteral("printBill");
}

TfrmCMHPshow::TfrmCMHPshow(TfrmData& data, const SizeAcrossKind& kind, const QString& billCode, QWidget* parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_model(std::make_unique<RecordSetModel>()) {
    setObjectName("TfrmCMHPshow");
    setWindowTitle(QStringLiteral("尺码横排显示"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* title = new QLabel(kind.title, this);
    title->setObjectName("lblTitle");
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);

    // The header: the kind's lines of caption and value, read-only. Retail
    // and stock documents show the short header, without the handler line.
    auto* header = new QWidget(this);
    header->setObjectName("pnlHeader");
    auto* pairs = new QGridLayout(header);
    pairs->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const QList<HeadPair>& line : kind.lines) {
        int column = 0;
        for (const HeadPair& pair : line) {
            // Skipped pairs create no label and no field, so headField(Handler) returns nullptr
            // for short forms. The grid column moves on only for pairs that are shown.
            if (kind.form == SizeAcrossKind::Form::Short && pair.value == HeadValue::Handler) continue;
            auto* field = new QLineEdit(header);
            field->setReadOnly(true);
            field->setFocusPolicy(Qt::NoFocus);
            pairs->addWidget(new QLabel(pair.caption, header), row, column);
            pairs->addWidget(field, row, column + 1);
            m_fields.insert(pair.value, field);
            column += 2;
        }
        // A line whose every pair was skipped takes no grid row.
        if (column > 0) ++row;
    }
    if (kind.form == SizeAcrossKind::Form::Short) header->setFixedHeight(115);
    layout->addWidget(header);

    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGridEh1");
    m_grid->setSourceModel(m_model.get());
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* print = new QPushButton(QStringLiteral("打印"), this);
    print->setObjectName("btnPrint");
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("btnClose");
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &TfrmCMHPshow::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 600);

    MessageService::guard(this, [&] {
        BusyCursor busy;
        Database& db = data.conn();
        m_bill = SizeAcrossStore(db).read(kind, billCode, data.session().moneyDecimals);
        // Each field created gets its value's text. A value missing from head, as for a bill that
        // was not found, gives an empty text.
        for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) it.value()->setText(m_bill.head.value(it.key()));
        // Size columns for exactly the positions the bill uses, captioned by
        // the size rows it uses (one row: the size name alone).
        QStringList fields = m_bill.grid.columns();
        // Size columns are built only when the bill has lines. The statement binds the bill code
        // as its single parameter.
        if (m_bill.found)
            LayoutStore(db).buildSizeColumns(kLayout, SizeAcrossStore::rowPositionsStatement(kind), {billCode},
                                             m_bill.columnPositions, m_bill.unplaced);
        m_model->setRecordSet(m_bill.grid);
        applyLayout(*m_grid, data, kLayout, fields);
    });
}

TfrmCMHPshow::~TfrmCMHPshow() {
    // Members are destroyed after this body and children only in ~QDialog, so without this line
    // the grid would outlive m_model, the model it shows.
    delete m_grid;  // before the model it shows
}

GridPrintOptions TfrmCMHPshow::printOptions() const {
    auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    GridPrintOptions o;
    // The company name is read from the database again on every call.
    const QString company = SizeAcrossStore(m_data.conn()).companyName();
    o.beforeHtml = "<p align=\"center\" style=\"font-size:14pt; font-weight:bold\">" + esc(company) + "</p>" +
                   "<p align=\"center\" style=\"font-size:12pt; font-weight:bold\">" + esc(m_kind.title) + "</p>";
    o.beforeHtml += "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">";
    // The print lists every pair of every line, including the handler pair that the screen hides
    // on short forms.
    for (const QList<HeadPair>& line : m_kind.lines) {
        o.beforeHtml += "<tr>";
        // Each pair takes 14% of the width for its caption and 36% for its value, so two pairs
        // fill a row and a lone pair fills half.
        for (const HeadPair& pair : line)
            // the captions' blanks line them up: kept, not collapsed
            o.beforeHtml += "<td width=\"14%\"><b>" + esc(pair.caption).replace(' ', "&nbsp;") +
                            "</b></td><td width=\"36%\">" +
                            esc(m_bill.head.value(pair.value)) + "</td>";
        o.beforeHtml += "</tr>";
    }
    o.beforeHtml += "</table><p></p>";
    const int decimals = m_data.session().moneyDecimals;
    // The amount in capitals and the totals use the sums over the bill's lines, not the header's
    // payable amount.
    o.afterHtml = "<p>" + esc(QStringLiteral("大写金额：") + amountInCapitals(m_bill.totalMoney)) + "</p><p>" +
                  esc(QStringLiteral("合计：") + QString::number(m_bill.totalNumber) + QStringLiteral("/￥") +
                      QString::number(m_bill.totalMoney, 'f', decimals)) +
                  "</p>";
    o.footer.left = QStringLiteral("经办人：") + padRight(m_bill.handler, 12) + QStringLiteral("   制单人：") +
                    m_bill.maker;
    o.footer.centre = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
    // The %1 and %2 markers are left unfilled here.
    o.footer.right = QStringLiteral("第 %1 页  共%2 页");
    return o;
}

void TfrmCMHPshow::print() {
    previewGrid(*m_grid, printOptions(), this);
}
