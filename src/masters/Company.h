#pragma once

#include "DocumentList.h"

// The shop's own data "公司信息" (one row of tCompany).
class TfrmCompany : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCompany(TfrmData& data, QWidget* parent = nullptr);
    // "确定(&S)": stores the fields (the row is made when there is none).
    bool save();

private:
    TfrmData& m_data;
    QList<QPair<QString, QLineEdit*>> m_fields;
};
