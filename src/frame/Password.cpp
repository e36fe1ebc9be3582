/*
 * Lets the logged-in operator change their own password. The operator field only shows the
 * session's name and cannot take the focus. confirm checks the current password against the stored
 * record for the session's operator code and requires the two new entries to match. It then stores
 * a hash of the new password through OperatorStore and clears all three fields.
 */
#include "Password.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/MessageService.h"
#include "app/OperatorStore.h"
#include "app/PasswordHash.h"

TfrmPassword::TfrmPassword(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("frmPassword");
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* user = new QLineEdit(data.session().operatorName, this);
    user->setObjectName("edtUser");
    user->setReadOnly(true);
    user->setFocusPolicy(Qt::NoFocus);  // shown, not typed into: the keys go to 当前密码
    // All three password fields mask what is typed into them.
    auto field = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    m_current = field("edtOldPassword");
    m_new = field("edtNewPassword");
    m_repeat = field("edtNewPassword1");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员"), user);
    form->addRow(QStringLiteral("当前密码"), m_current);
    form->addRow(QStringLiteral("新密码"), m_new);
    form->addRow(QStringLiteral("新密码验证"), m_repeat);

    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    cancel->setObjectName("btnCancel");
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TfrmPassword::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(320, 200);
    m_current->setFocus();
}

void TfrmPassword::confirm() {
    MessageService::guard(this, [&] {
        OperatorStore store(m_data.conn());
        const QString code = m_data.session().operatorCode;
        // On a wrong current password only that field is cleared; the new entries stay as they
        // were.
        if (!OperatorStore::checkPassword(store.findByCode(code), m_current->text())) {
            MessageService::information(this, QStringLiteral("请输入正确的原始密码！"));
            m_current->clear();
            m_current->setFocus();
            return;
        }
        // Two empty entries match each other, so an empty new password passes this check.
        if (m_new->text() != m_repeat->text()) {
            MessageService::information(this, QStringLiteral("2次输入的密码不一致，请重新输入！"));
            m_new->clear();
            m_repeat->clear();
            m_new->setFocus();
            return;
        }
        // Only the hash reaches the store; the fields are cleared after it returns.
        store.setPasswordHash(code, PasswordHash::hash(m_new->text()));
        m_current->clear();
        m_new->clear();
        m_repeat->clear();
    });
}
