/*
 * Runs the login dialog and decides who becomes the session's operator. The constructor fills the
 * operator list from the store when the data is connected. showEvent reselects a remembered
 * position and puts focus on the password. confirm checks the chosen name and the password, writes
 * the operator and the rights into the session, and accepts. Every confirm, whether admitted or
 * not, writes the current position back to the config.
 */
#include "Login.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/MessageService.h"
#include "app/OperatorStore.h"

namespace {
const QString kWarning = QStringLiteral("警告");
}

TfrmLogin::TfrmLogin(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("frmLogin");
    setWindowTitle(QStringLiteral("登录"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* intro = new QLabel(QStringLiteral("请选择操作员姓名并输入相应密码"), this);
    m_user = new QComboBox(this);
    m_user->setObjectName("Combo_User");
    m_user->setEditable(false);
    m_user->setToolTip(QStringLiteral("请选择一个用户名"));
    m_password = new QLineEdit(this);
    m_password->setObjectName("Edit_Pass");
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(QStringLiteral("在这输入您的登录密码"));
    auto* hint = new QLabel(QStringLiteral("初始用户为：“Admin” 密码为空"), this);
    hint->setObjectName("lblHint");

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName("btnOK");
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName("btnCancel");
    m_cancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员："), m_user);
    form->addRow(QStringLiteral("密  码："), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    setFixedSize(340, 190);

    connect(m_ok, &QPushButton::clicked, this, &TfrmLogin::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_password->clear();
    // With no connection the list stays empty, so confirm can only answer with the "choose a user"
    // message.
    if (!m_data.isConnected()) return;
    MessageService::guard(this, [&] { m_user->addItems(OperatorStore(m_data.conn()).names()); });
}

void TfrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const int position = m_data.config().readInteger("login", "UserName", -1);
    // The default -1, or a stored position outside the list, such as 5 when only three operators
    // exist, leaves nothing selected.
    m_user->setCurrentIndex(position >= 0 && position < m_user->count() ? position : -1);
    m_password->setFocus();
}

void TfrmLogin::rememberChoice() {
    try {
        m_data.config().writeInteger("login", "Username", m_user->currentIndex());
    } catch (const std::exception&) {
        // A read-only program folder must not stop the login.
    }
}

void TfrmLogin::confirm() {
    const QString chosen = m_user->currentText();
    // A name made only of spaces counts as no choice at all.
    if (chosen.trimmed().isEmpty()) {
        MessageService::error(this, QStringLiteral("请选择一个用户名！"), kWarning);
        rememberChoice();
        return;
    }
    bool admitted = false;
    MessageService::guard(this, [&] {
        OperatorStore store(m_data.conn());
        const auto op = store.findByName(chosen);
        if (!OperatorStore::checkPassword(op, m_password->text())) {
            // A wrong password clears the field so it can be typed again; an empty one keeps the
            // focus there and asks for a password instead.
            if (!m_password->text().isEmpty()) {
                MessageService::error(this, QStringLiteral("密码错误，请重新输入密码！"), kWarning);
                m_password->clear();
            } else {
                MessageService::error(this, QStringLiteral("请输入密码！"), kWarning);
                m_password->setFocus();
            }
            return;
        }
        // op->code is read only after checkPassword has accepted op. The session gets the trimmed
        // name and the rights stored for that code.
        Session& session = m_data.session();
        m_data.setOperator(op->code, chosen.trimmed());
        session.rights = store.rights(op->code);
        admitted = true;
    });
    // admitted turns true only at the end of the guarded work, so a refused password or any early
    // return leaves the dialog open. The position is remembered either way.
    rememberChoice();
    if (admitted) accept();
}
