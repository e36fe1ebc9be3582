#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TfrmData;

// The column chooser of a layout: hidden columns on the left, shown ones on
// the right. Money columns are offered only to operators with right 41.
class TfrmFieldShow : public QDialog {
    Q_OBJECT
public:
    TfrmFieldShow(TfrmData& data, const QString& key, QWidget* parent = nullptr);

    QListWidget* hiddenList() const { return m_left; }
    QListWidget* shownList() const { return m_right; }

    // The buttons' work.
    void moveSelected(bool toShown);
    void moveAll(bool toShown);
    void confirm();

private:
    void updateButtons();

    TfrmData& m_data;
    QString m_key;
    QListWidget* m_left;
    QListWidget* m_right;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_addAll;
    QPushButton* m_removeAll;
};
