/*
 * Edits the operator list through three modes. In Browse, moving the grid selection fills the
 * detail fields and rights boxes; Add and Edit unlock the fields and lock the grid until save or
 * cancel. Rows are reloaded from OperatorStore into a record-set model. Rights travel as an array
 * indexed by right number, over the numbers editorRightNumbers gives. The level combo applies its
 * preset only when the user picks a level, so showing a stored operator keeps their actual rights.
 */
#include "User.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/MessageService.h"
#include "app/OperatorStore.h"
#include "app/PasswordHash.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "schema/NewDatabaseRows.h"

namespace {

// The title shared by every information box this dialog raises.
const QString kTip = QStringLiteral("提示");

// Indexed by box number, so slot 0 is empty and slots 1 to 17 caption cb1 to cb17; the last one
// repeats the twelfth caption.
const char* const kRightCaptions[] = {
    nullptr,        "【零售管理】", "【进货管理】",     "【调拨管理】", "【库存盘点】",   "【库存统计】",
    "【单据管理】", "【单据查询】", "【成本利润统计】", "【销售排行】", "【数据库维护】", "【用户及权限】",
    "【基础信息】", "【批发管理】", "【结算管理】",     "【报表中心】", "【软件设置】",   "【基础信息】"};

// The order matters: applyLevel picks its preset by position, and showRow finds an operator's
// stored Part by this exact text.
const QStringList& levels() {
    static const QStringList all = {QStringLiteral("营业员级"), QStringLiteral("店长级"),
                                    QStringLiteral("超级用户级")};
    return all;
}

}  // namespace

TfrmUser::TfrmUser(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("frmUser");
    setWindowTitle(QStringLiteral("操作员管理"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGEUser");
    m_grid->setSourceModel(&m_model);

    auto edit = [this](const char* name, bool password = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (password) e->setEchoMode(QLineEdit::Password);
        return e;
    };
    m_code = edit("edtUser");
    m_name = edit("edtName");
    m_password = edit("edtPassword", true);
    m_password1 = edit("edtPassword1", true);
    m_phone = edit("edtPhone");
    m_address = edit("edtAddress");
    m_level = new QComboBox(this);
    m_level->setObjectName("cmbLevel");
    m_level->addItems(levels());
    // activated fires only on a user's choice, not on setCurrentIndex, so showRow setting the
    // level leaves the stored rights alone.
    connect(m_level, &QComboBox::activated, this, [this](int i) { applyLevel(m_level->itemText(i)); });

    auto* details = new QFormLayout;
    details->addRow(QStringLiteral("用户名："), m_code);
    details->addRow(QStringLiteral("姓  名："), m_name);
    details->addRow(QStringLiteral("密  码："), m_password);
    details->addRow(QStringLiteral("重复输入："), m_password1);
    details->addRow(QStringLiteral("电  话："), m_phone);
    details->addRow(QStringLiteral("地  址："), m_address);
    details->addRow(QStringLiteral("级  别："), m_level);

    auto* rights = new QGroupBox(QStringLiteral("功能权限"), this);
    auto* rightsGrid = new QGridLayout(rights);
    for (int n = 1; n <= kBoxes; ++n) {
        m_boxes[n] = new QCheckBox(QString::fromUtf8(kRightCaptions[n]), rights);
        m_boxes[n]->setObjectName(QString("cb%1").arg(n));
        // Three boxes to a row: box n sits at row (n-1)/3, column (n-1)%3, so box 17 lands at row
        // 5, column 1.
        rightsGrid->addWidget(m_boxes[n], (n - 1) / 3, (n - 1) % 3);
    }
    // The seventeenth box repeats 【基础信息】 (right 12) and is never stored:
    // it follows the presets unseen, so the list names each right once.
    m_boxes[kBoxes]->setVisible(false);
    // Rights beyond the first block: the cash drawer and the purchase figures.
    const std::pair<int, QString> further[] = {{23, QStringLiteral("【打开钱箱】")},
                                               {41, QStringLiteral("【查看进价和金额】")}};
    for (const auto& [n, caption] : further) {
        m_boxes[n] = new QCheckBox(caption, rights);
        m_boxes[n]->setObjectName(QString("cb%1").arg(n));
        // Both go on the row after box 17, since (17+2)/3 = 6; box 23 takes column 0 and box 41
        // takes column 1.
        rightsGrid->addWidget(m_boxes[n], (kBoxes + 2) / 3, n == 23 ? 0 : 1);
    }

    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_add = button(QStringLiteral("添加【&A】"), "btnAdd");
    m_edit = button(QStringLiteral("编辑【&E】"), "btnEdit");
    m_delete = button(QStringLiteral("删除【&D】"), "btnDelete");
    m_save = button(QStringLiteral("保存【&S】"), "btnSave");
    m_cancel = button(QStringLiteral("取消【&C】"), "btnCancel");
    QPushButton* close = button(QStringLiteral("关闭【Esc】"), "btnClose");
    connect(m_add, &QPushButton::clicked, this, &TfrmUser::startAdd);
    connect(m_edit, &QPushButton::clicked, this, &TfrmUser::startEdit);
    connect(m_delete, &QPushButton::clicked, this, &TfrmUser::removeCurrent);
    connect(m_save, &QPushButton::clicked, this, &TfrmUser::save);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmUser::cancel);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_edit, m_delete, m_save, m_cancel, close}) buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(details);
    right->addWidget(rights);
    auto* top = new QHBoxLayout;
    top->addWidget(m_grid, 1);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(900, 520);

    connect(m_grid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Only Browse mode lets the selection fill the fields. The view row is mapped to a
                // model row before any values are read.
                if (m_mode == Mode::Browse && current.isValid())
                    showRow(m_grid->layoutModel()->sourceRow(current.row()));
            });
    load();
    setMode(Mode::Browse);
    m_level->setCurrentIndex(0);
    if (m_model.rowCount() > 0) m_grid->setCurrentSourceRow(0);
}

void TfrmUser::load() {
    // The query and the grid layout both run under MessageService::guard, and each load replaces
    // the whole record set.
    MessageService::guard(this, [&] {
        m_model.setRecordSet(OperatorStore(m_data.conn()).all());
        applyLayout(*m_grid, m_data, "user");
    });
}

void TfrmUser::setMode(Mode mode) {
    m_mode = mode;
    // Fields, combo and boxes are editable only in Add or Edit. The grid and the Add/Edit/Delete
    // buttons are locked then, so the selection cannot move under an unsaved edit.
    const bool editing = mode != Mode::Browse;
    for (QLineEdit* e : {m_code, m_name, m_password, m_password1, m_phone, m_address}) e->setEnabled(editing);
    m_level->setEnabled(editing);
    for (QCheckBox* box : std::as_const(m_boxes)) box->setEnabled(editing);
    m_add->setEnabled(!editing);
    m_edit->setEnabled(!editing);
    m_delete->setEnabled(!editing);
    m_save->setEnabled(editing);
    m_cancel->setEnabled(editing);
    m_grid->setEnabled(!editing);
}

void TfrmUser::clearFields() {
    for (QLineEdit* e : {m_code, m_name, m_password, m_password1, m_phone, m_address}) e->clear();
}

QString TfrmUser::rowValue(const char* column) const {
    const int row = m_grid->currentSourceRow();
    // With no current row this returns an empty string, which removeCurrent treats as nothing to
    // delete.
    return row < 0 ? QString() : m_model.value(row, column).toString();
}

void TfrmUser::showRights(const QString& code) {
    MessageService::guard(this, [&] {
        const auto granted = OperatorStore(m_data.conn()).rights(code);
        // Only the boxes whose numbers editorRightNumbers lists are set from the stored array; the
        // others keep their current state.
        for (int n : NewDatabaseRows::editorRightNumbers()) m_boxes[n]->setChecked(granted[n]);
    });
}

void TfrmUser::showRow(int row) {
    // Out-of-range rows, including -1 for no selection, leave the fields as they are.
    if (row < 0 || row >= m_model.rowCount()) return;
    m_code->setText(m_model.value(row, "Code").toString());
    m_name->setText(m_model.value(row, "Name").toString());
    m_password->clear();  // stored passwords are never shown
    m_password1->clear();
    m_phone->setText(m_model.value(row, "Phone").toString());
    m_address->setText(m_model.value(row, "Address").toString());
    // A Part not among the three levels gives -1 and leaves the combo with no selection.
    const int level = m_level->findText(m_model.value(row, "Part").toString());
    m_level->setCurrentIndex(level);
    showRights(m_model.value(row, "Code").toString());
}

void TfrmUser::applyLevel(const QString& level) {
    // The highest preset box is 5, 9 or 17, and 0 for any other text. Boxes above 17 (23 and 41)
    // follow only the top level. For example, 店长级 checks 1–9 and clears 10–17, 23 and 41.
    const int last = level == levels()[0] ? 5 : level == levels()[1] ? 9 : level == levels()[2] ? kBoxes : 0;
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it)
        it.value()->setChecked(it.key() <= last || (last == kBoxes && it.key() > kBoxes));
}

void TfrmUser::startAdd() {
    setMode(Mode::Add);
    clearFields();
    // A new operator starts at the lowest level with its preset, boxes 1 to 5.
    m_level->setCurrentIndex(0);
    applyLevel(levels()[0]);
    m_level->setFocus();
}

void TfrmUser::startEdit() {
    if (m_grid->currentSourceRow() < 0) return;
    // Kept for the duplicate check and as the key of the row to update, since the code field may
    // be changed.
    m_oldCode = rowValue("Code");
    setMode(Mode::Edit);
    showRow(m_grid->currentSourceRow());
    m_level->setFocus();
}

void TfrmUser::cancel() {
    setMode(Mode::Browse);
    // Refills the fields from the stored row, undoing typed changes. With no row selected, the
    // fields keep what was typed.
    showRow(m_grid->currentSourceRow());
}

bool TfrmUser::check() {
    auto refuse = [this](const QString& text, QLineEdit* focus) {
        MessageService::information(this, text, kTip);
        if (focus) focus->setFocus();
        return false;
    };
    if (m_code->text().trimmed().isEmpty()) return refuse(QStringLiteral("用户名不能为空"), m_code);
    if (m_name->text().trimmed().isEmpty()) return refuse(QStringLiteral("姓名称呼不能为空"), m_name);
    // In Edit, leaving both password fields empty keeps the stored password; otherwise the same
    // password must be typed in both fields.
    const bool keepPassword =
        m_mode == Mode::Edit && m_password->text().isEmpty() && m_password1->text().isEmpty();
    if (!keepPassword) {
        if (m_password->text().isEmpty() || m_password1->text().isEmpty())
            return refuse(QStringLiteral("密码不能为空"), m_password);
        if (m_password->text() != m_password1->text())
            return refuse(QStringLiteral("密码不相同，请重新输入"), m_password);
    }
    return true;
}

void TfrmUser::save() {
    if (!check()) return;
    OperatorStore store(m_data.conn());
    const QString code = m_code->text().trimmed();
    // The edited operator's former code is excluded, so saving without renaming is not counted as
    // a duplicate.
    const QString except = m_mode == Mode::Edit ? m_oldCode : QString();
    bool taken = false;
    MessageService::guard(this, [&] { taken = store.codeTaken(code, except); });
    if (taken) {
        MessageService::information(this, QStringLiteral("用户名重复，请重新输入"), kTip);
        m_code->clear();
        m_code->setFocus();
        return;
    }
    // The password slot stays empty; the password goes to the store separately, as a hash.
    OperatorRecord op{code,
                      m_name->text().trimmed(),
                      {},
                      m_phone->text().trimmed(),
                      m_address->text().trimmed(),
                      m_level->currentText()};
    // Zero-initialised, so any right not listed by editorRightNumbers is stored as not granted.
    OperatorStore::EditorRights granted{};
    for (int n : NewDatabaseRows::editorRightNumbers()) granted[n] = m_boxes[n]->isChecked();
    try {
        const QString hash =
            m_password->text().isEmpty() ? QString() : PasswordHash::hash(m_password->text());
        if (m_mode == Mode::Add)
            store.add(op, hash, granted);
        else
            store.update(m_oldCode, op, hash, granted);
    } catch (const std::exception&) {
        // The dialog stays in Add or Edit mode, so the entries can be corrected and saved again.
        MessageService::information(this, QStringLiteral("保存失败"), kTip);
        return;
    }
    // The operator working now sees a change of their own name at once.
    Session& session = m_data.session();
    if (m_mode == Mode::Edit && session.operatorCode == m_oldCode) m_data.setOperator(op.code, op.name);
    MessageService::information(this, QStringLiteral("保存成功"), kTip);
    setMode(Mode::Browse);
    clearFields();
    load();
    // Reselects the saved operator in the reloaded list by its code.
    for (int r = 0; r < m_model.rowCount(); ++r)
        if (m_model.value(r, "Code").toString() == code) m_grid->setCurrentSourceRow(r);
}

void TfrmUser::removeCurrent() {
    const QString code = rowValue("Code");
    if (code.isEmpty()) return;
    // The operator who is logged in now cannot be deleted.
    if (code == m_data.session().operatorCode) {
        MessageService::information(this, QStringLiteral("不能删除当前登录的操作员！"), kTip);
        return;
    }
    if (MessageService::question(this, QStringLiteral("确认要删除吗？"), kTip,
                                 QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // A failed delete stops here without reloading.
    if (!MessageService::guard(this, [&] { OperatorStore(m_data.conn()).remove(code); })) return;
    load();
    if (m_model.rowCount() > 0) m_grid->setCurrentSourceRow(0);
}

void TfrmUser::keyPressEvent(QKeyEvent* event) {
    // Escape closes the dialog in any mode, and unsaved entries are dropped.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmUser::closeEvent(QCloseEvent* event) {
    m_model.clear();
    QDialog::closeEvent(event);
}
