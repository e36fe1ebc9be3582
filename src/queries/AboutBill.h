#pragma once

#include <QPointer>

#include "common/QueryWindow.h"

class QLineEdit;

// "选择关联单据": the bill an expense (key feiYong) or an account move
// (key balance) refers to. "保存" or a double-click writes the chosen code
// into the caller's field and closes.
class TfrmAboutBill : public QueryWindow {
    Q_OBJECT
public:
    // `side`: the preset "查询条件：" (0 供应商, 1 客户, 2 其它).
    TfrmAboutBill(TfrmData& data, const QString& key, QLineEdit* target, int side, QWidget* parent = nullptr);

    // "保存": the current row's code into the caller's field, then closed.
    void choose();

protected:
    void runQuery(const QueryFilter& filter) override;
    void runButton(const QString& objectName) override;

private:
    QString m_key;
    QPointer<QLineEdit> m_target;
};
