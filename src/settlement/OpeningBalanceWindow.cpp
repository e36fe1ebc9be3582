/*
 * A dialog for the opening balances of customers, suppliers or accounts. load reads the opening
 * day and the stored rows into m_stored, then copies them into an editable RecordSetModel in the
 * same order. Typed amounts pass through takeTyped. changes compares the model with m_stored row
 * by row, relying on that shared order. save hands the changes to OpeningBalances::apply and
 * reloads on success. Without a valid opening day, nothing can be edited or saved.
 */
#include "OpeningBalanceWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "engine/ShopOptionsStore.h"

namespace {
const QString kTip = QStringLiteral("提示");
using OpeningBalances::Of;

// Accounts falls through to the title after the switch, so every path returns.
QString titleOf(Of of) {
    switch (of) {
        case Of::Customers: return QStringLiteral("期初应收款");
        case Of::Suppliers: return QStringLiteral("期初应付款");
        case Of::Accounts: break;
    }
    return QStringLiteral("账户期初余额");
}

QString hintOf(Of of) {
    switch (of) {
        case Of::Customers:
            return QStringLiteral("输入每个客户在期初日期所欠的金额，以后在“销货结算单”中结算。");
        case Of::Suppliers:
            return QStringLiteral("输入期初日期欠每个供货商的金额，以后在“进货结算单”中结算。");
        case Of::Accounts: break;
    }
    return QStringLiteral("输入每个现金、银行账户在期初日期的余额（透支为负数）。");
}
}  // namespace

TfrmOpeningBalances::TfrmOpeningBalances(TfrmData& data, Of of, QWidget* parent)
    : QDialog(parent), m_data(data), m_of(of) {
    setObjectName("frmOpeningBalances");
    setWindowTitle(titleOf(of));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_day = new QLabel(this);
    m_day->setObjectName("lblOpeningDay");
    auto* hint = new QLabel(hintOf(of), this);
    hint->setWordWrap(true);

    auto* findRow = new QHBoxLayout;
    auto* findLabel = new QLabel(QStringLiteral("查找(&F)："), this);
    m_find = new QLineEdit(this);
    m_find->setObjectName("edtFind");
    m_find->setPlaceholderText(QStringLiteral("编码或名称，回车查找下一个"));
    findLabel->setBuddy(m_find);
    findRow->addWidget(findLabel);
    findRow->addWidget(m_find, 1);
    connect(m_find, &QLineEdit::returnPressed, this, [this] { findNext(); });

    m_grid = new DataGrid(this);
    m_grid->setObjectName("gridOpening");
    m_grid->setFitsWidth(true);
    m_grid->setSourceModel(&m_model);
    // Typing or F2 edits; a click only chooses the row (a delayed editor
    // would open over what was just typed).
    m_grid->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::EditKeyPressed);
    // True means this window has handled or refused the value itself; fields other than amount
    // return false and are left to the grid.
    m_grid->setEditHandler(
        [this](int row, const QString& field, const QVariant& typed) { return takeTyped(row, field, typed); });
    // Rows that already have settlements are shown grey; the bounds check covers rows the model
    // holds beyond m_stored.
    m_grid->setRowLooks([this](int row) {
        GridRowLook look;
        if (row >= 0 && row < m_stored.size() && m_stored[row].settled) look.text = Qt::gray;
        return look;
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("F5-保存  Esc-关闭"), this));
    buttons->addStretch();
    m_save = new QPushButton(QStringLiteral("保存(&S)"), this);
    m_save->setObjectName("btnSave");
    auto* close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    close->setObjectName("btnClose");
    // Neither button is auto-default, so Enter, which the find box uses, presses neither of them.
    for (QPushButton* b : {m_save, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(close, &QPushButton::clicked, this, &TfrmOpeningBalances::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_day);
    layout->addWidget(hint);
    layout->addLayout(findRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(720, 520);
    load();
    m_grid->setFocus();
}

// Without a valid opening day, the label turns red and both saving and editing are switched off.
// Amounts are shown rounded to the shop's money decimals, and accounts get no paid column.
void TfrmOpeningBalances::load() {
    MessageService::guard(this, [&] {
        BusyCursor busy;
        const QDate day = ShopOptionsStore(m_data.conn()).load().openingDay;
        m_day->setText(day.isValid()
                           ? QStringLiteral("期初日期：%1").arg(day.toString(Qt::ISODate))
                           : QStringLiteral("尚未设定期初日期，请先在“系统管理-选项设置”中设定期初日期！"));
        m_day->setStyleSheet(day.isValid() ? QString() : QStringLiteral("color: #c00000;"));
        m_save->setEnabled(day.isValid());
        m_stored = OpeningBalances::rows(m_data.conn(), m_of);
        const int decimals = m_data.session().moneyDecimals;
        RecordSet rows({"code", "name", "amount", "paid", "billCode", "remark"});
        rows.reserve(m_stored.size());
        for (const OpeningBalances::Row& r : std::as_const(m_stored))
            rows.appendRow({r.code, r.name, r.amount.rounded(decimals).toDouble(), r.paid.rounded(decimals).toDouble(),
                            r.billCode, r.remark});
        m_model.setRecordSet(rows);
        m_model.setEditable(day.isValid());
        QStringList fields{"code", "name", "amount", "paid", "billCode", "remark"};
        if (m_of == Of::Accounts) fields.removeAll("paid");
        applyLayout(*m_grid, m_data, "openingBalance", fields);
        if (m_model.rowCount() > 0) m_grid->setCurrentSourceRow(0);
    });
}

// Empty text stores 0 and "12.5" stores 12.5, while "abc" is refused. Returning true in every
// refusal keeps the grid from storing the typed text.
bool TfrmOpeningBalances::takeTyped(int row, const QString& field, const QVariant& typed) {
    if (row < 0 || row >= m_stored.size()) return true;
    // A refused value leaves the cell as it was, the grid keeping the keyboard.
    auto refuse = [this](const QString& text) {
        MessageService::information(this, text, kTip);
        // Deferred to the next event-loop turn so focus returns to the grid after the message box
        // has closed.
        QTimer::singleShot(0, m_grid->view(), [view = m_grid->view()] { view->setFocus(); });
        return true;
    };
    // A settled row refuses every field, its remark included.
    if (m_stored[row].settled)
        return refuse(QStringLiteral("%1的期初单据%2已有结算记录，不能修改！")
                          .arg(m_stored[row].name, m_stored[row].billCode));
    if (field != "amount") return false;
    const QString text = typed.toString().trimmed();
    const std::optional<Money> amount = text.isEmpty() ? std::optional<Money>(Money()) : Money::parse(text);
    if (!amount) return refuse(QStringLiteral("“%1”不是有效的金额，请重新输入！").arg(text));
    m_model.setValue(row, "amount", amount->toDouble());
    return true;
}

// Amounts are compared at the shop's decimals: with 2 decimals, 10.004 against a stored 10.00 is
// no change. rowsOfChanges stays parallel to the result, so a change's index maps back to its grid
// row.
QList<OpeningBalances::Change> TfrmOpeningBalances::changes(QList<int>* rowsOfChanges) const {
    QList<OpeningBalances::Change> out;
    const int decimals = m_data.session().moneyDecimals;
    for (int r = 0; r < m_stored.size() && r < m_model.rowCount(); ++r) {
        const OpeningBalances::Row& was = m_stored[r];
        const Money amount = Money::fromVariant(m_model.value(r, "amount")).value_or(Money());
        const QString remark = m_model.value(r, "remark").toString();
        if (amount.rounded(decimals) == was.amount.rounded(decimals) && remark == was.remark) continue;
        out << OpeningBalances::Change{was.code, was.name, amount, remark};
        if (rowsOfChanges) *rowsOfChanges << r;
    }
    return out;
}

bool TfrmOpeningBalances::hasChanges() const {
    return !changes().isEmpty();
}

bool TfrmOpeningBalances::save() {
    // Moving focus to the view closes an open editor, which commits its value before changes is
    // read.
    if (m_grid->isEditing()) m_grid->view()->setFocus();  // the open editor hands its value over first
    QList<int> rows;
    const QList<OpeningBalances::Change> list = changes(&rows);
    // Nothing to write counts as success, so reject can close.
    if (list.isEmpty()) return true;
    OpeningBalances::Outcome out;
    const bool ran = MessageService::guard(this, [&] {
        BusyCursor busy;
        out = OpeningBalances::apply(m_data.conn(), m_data.session(), m_of, list);
    });
    if (!ran) return false;
    if (!out.ok()) {
        // failedChange indexes both lists; an index out of range gives −1 and leaves the current
        // row where it is.
        const int row = rows.value(out.failedChange, -1);
        MessageService::information(
            this, QStringLiteral("%1：%2").arg(list.value(out.failedChange).name, out.refusal) + "\n" +
                      QStringLiteral("没有保存任何期初单据。"),
            kTip);
        if (row >= 0) m_grid->setCurrentSourceRow(row);
        m_grid->view()->setFocus();
        return false;
    }
    // The window reloads after a successful apply so that m_stored matches what is now stored.
    m_data.billsChanged();
    load();
    MessageService::information(this, QStringLiteral("已保存%1条期初记录。").arg(out.written), kTip);
    return true;
}

// The search starts after the current row and wraps around. With 5 rows and row 3 current, it
// tries rows 4, 0, 1, 2, 3, so pressing Enter again steps through the matches.
void TfrmOpeningBalances::findNext() {
    const QString text = m_find->text().trimmed();
    if (text.isEmpty() || m_model.rowCount() == 0) return;
    const int from = m_grid->currentSourceRow();
    for (int i = 1; i <= m_model.rowCount(); ++i) {
        const int r = (from + i) % m_model.rowCount();
        if (m_model.value(r, "code").toString().contains(text, Qt::CaseInsensitive) ||
            m_model.value(r, "name").toString().contains(text, Qt::CaseInsensitive)) {
            m_grid->setCurrentSourceRow(r);
            return;
        }
    }
    MessageService::information(this, QStringLiteral("没有找到“%1”！").arg(text), kTip);
}

void TfrmOpeningBalances::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        save();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Esc and 关闭 both arrive here. Cancel keeps the dialog open, and so does Yes when save fails; No
// discards the changes.
void TfrmOpeningBalances::reject() {
    if (m_grid->isEditing()) m_grid->view()->setFocus();
    if (hasChanges()) {
        const QMessageBox::StandardButton answer = MessageService::question(
            this, QStringLiteral("期初余额已修改，是否保存？"), kTip,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) return;
        if (answer == QMessageBox::Yes && !save()) return;
    }
    QDialog::reject();
}
