#pragma once

#include <QDialog>

#include "BillQueryStore.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class TfrmData;

// "高级查询": equality on every filled field, the dates only with cbDate.
// The colour and size lists hold the colours and sizes of the goods code
// entered here (all of them while it is empty).
class TfrmAdvancedSearch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAdvancedSearch(TfrmData& data, QWidget* parent = nullptr);

    LineFilter filter() const;
    // The colour and size lists follow the goods code.
    void followGoods();

private:
    TfrmData& m_data;
    QLineEdit* m_kind;
    QComboBox* m_billType;
    QLineEdit* m_billCode;
    QLineEdit* m_partner;
    QComboBox* m_season;
    QComboBox* m_brand;
    QComboBox* m_colour;
    QComboBox* m_size;
    QLineEdit* m_goods;
    QCheckBox* m_dated;
    QDateEdit* m_from;
    QDateEdit* m_to;
};
