#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TfrmData;

// The login: choose an operator, type the password.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(TfrmData& data, QWidget* parent = nullptr);

    // The "确定" button's work; public so that tests and the button share it.
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rememberChoice();

    TfrmData& m_data;
    QComboBox* m_user;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
