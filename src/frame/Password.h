/*
 * Declares a dialog that holds a reference to the data module, which must outlive it, plus three
 * line-edit pointers.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class TfrmData;

// Changing the current operator's password.
class TfrmPassword : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPassword(TfrmData& data, QWidget* parent = nullptr);
    void confirm();

private:
    TfrmData& m_data;
    QLineEdit* m_current;
    QLineEdit* m_new;
    QLineEdit* m_repeat;
};
