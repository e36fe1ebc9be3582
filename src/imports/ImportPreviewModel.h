#pragma once

#include <QAbstractTableModel>

#include "ImportPlan.h"
#include "SheetReader.h"

// The preview of an import: each row of the file with its row number in
// the sheet, what becomes of it and why, and the cells of the mapped
// columns.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the plan's rows of the sheet; the fields are the kind's, with
    // the file's column each is read from (-1: not read).
    void show(const Sheet* sheet, const ImportPlan* plan, const QList<ImportField>& fields, const QList<int>& mapping);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString statusText(RowStatus status);

private:
    const Sheet* m_sheet = nullptr;
    const ImportPlan* m_plan = nullptr;
    QStringList m_captions;
    QList<int> m_columns;  // file column of each shown field
};
