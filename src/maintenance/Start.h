#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TfrmData;

// "数据初始化": the ticked initialisation steps run together after a
// question; all of them take effect or none.
class TfrmStart : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStart(TfrmData& data, QWidget* parent = nullptr);
    QListWidget* steps() const { return m_steps; }
    // "清除(&C)".
    void clear();

private:
    TfrmData& m_data;
    QListWidget* m_steps;
    QPushButton* m_clear;
};
