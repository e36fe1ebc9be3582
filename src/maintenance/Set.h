#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class TfrmData;

// "选项设置": the program's name and the decimals of prices, quantities and
// amounts; saved at once, and the program offers to start again. The bill
// options (the negative-stock question, settling at the checkout and its
// account) hold from the next bill on. The start page's running-out days
// (Config.ini) hold from its next reading.
class TfrmSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSet(TfrmData& data, QWidget* parent = nullptr);
    // "确定(&S)".
    void save();

private:
    TfrmData& m_data;
    QLineEdit* m_name;
    QSpinBox* m_price;
    QSpinBox* m_number;
    QSpinBox* m_money;
    QCheckBox* m_askNegative;
    QCheckBox* m_checkoutSettles;
    QComboBox* m_checkoutAccount;
    QComboBox* m_walkIn = nullptr;
    QSpinBox* m_runOutDays = nullptr;
    QCheckBox* m_hasOpening = nullptr;
    QDateEdit* m_openingDay = nullptr;
};
