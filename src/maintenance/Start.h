#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TfrmData;

// "数据初始化": the ticked initialisation steps run together after a
// question; all of them take effect or none. Master data goes only with
// the bills that name it.
class TfrmStart : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStart(TfrmData& data, QWidget* parent = nullptr);
    QListWidget* steps() const { return m_steps; }
    // "清除(&C)".
    void clear();

private:
    // A step that removes what bills name ticks every bill step; a bill
    // step unticked unticks those steps again. The note says so.
    void stepChanged(QListWidgetItem* item);

    TfrmData& m_data;
    QList<bool> m_removesBills, m_removesNamed;
    QLabel* m_linked = nullptr;
    QListWidget* m_steps;
    QPushButton* m_clear;
};
