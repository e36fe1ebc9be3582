#pragma once

#include "common/QueryWindow.h"

class QPlainTextEdit;

// "操作日志": the audit trail over a period, by operator and action, with
// what the chosen entry's document held before and after the change.
class TfrmAuditLog : public QueryWindow {
    Q_OBJECT
public:
    explicit TfrmAuditLog(TfrmData& data, QWidget* parent = nullptr);

protected:
    void runQuery(const QueryFilter& filter) override;
    void rowClicked(int sourceRow) override;

private:
    QPlainTextEdit* m_before = nullptr;
    QPlainTextEdit* m_after = nullptr;
};
