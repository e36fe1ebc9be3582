#pragma once

#include <QDialog>

#include "app/RecordSetModel.h"
#include "engine/OpeningBalances.h"

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmData;

// 期初应收款 / 期初应付款 / 账户期初余额: every customer, supplier or
// account in one grid with what it held on the opening day. Amounts are
// typed into the grid; 保存 writes every changed one as that record's
// opening document, all or none.
class TfrmOpeningBalances : public QDialog {
    Q_OBJECT
public:
    TfrmOpeningBalances(TfrmData& data, OpeningBalances::Of of, QWidget* parent = nullptr);

    // Writes the changed amounts; true when every one was stored (or none changed).
    bool save();
    // Whether amounts or remarks differ from what is stored.
    bool hasChanges() const;
    DataGrid* grid() const { return m_grid; }
    // Closing with changed amounts asks whether to save them first.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    // The first row after the current one whose code or name holds the text.
    void findNext();
    bool takeTyped(int row, const QString& field, const QVariant& typed);
    QList<OpeningBalances::Change> changes(QList<int>* rowsOfChanges = nullptr) const;

    TfrmData& m_data;
    OpeningBalances::Of m_of;
    QList<OpeningBalances::Row> m_stored;
    RecordSetModel m_model;
    DataGrid* m_grid = nullptr;
    QLabel* m_day = nullptr;
    QLineEdit* m_find = nullptr;
    QPushButton* m_save = nullptr;
};
