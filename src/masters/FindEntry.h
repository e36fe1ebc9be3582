#pragma once

#include <QDialog>
#include <QMap>

#include "app/RecordSetModel.h"

class QComboBox;
class QLineEdit;
class DataGrid;
class TfrmData;

// The barcode search "查找": "contains" conditions for the barcode list.
class TfrmFindEntry : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFindEntry(QWidget* parent = nullptr);
    QLineEdit* field(const QString& column) const;
    // The non-empty trimmed fields by column.
    QMap<QString, QString> conditions() const;

private:
    QList<QPair<QString, QLineEdit*>> m_fields;
};
