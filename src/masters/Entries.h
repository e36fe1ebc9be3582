#pragma once

#include "MasterWindows.h"

class QComboBox;

// Barcodes "货品条码对照表": one barcode per goods variant, each barcode once.
class TfrmEntry : public MasterListWindow {
    Q_OBJECT
public:
    explicit TfrmEntry(TfrmData& data, QWidget* parent = nullptr);

    // Shows only the rows matching these conditions (the search dialog's result).
    void setConditions(const QMap<QString, QString>& contains);
    void openGenerator();
    void openSearch();

protected:
    QString listSql() const override;
    QVariantList listParams() const override;
    void openEditor(bool add) override;
    QList<BoundStatement> deleteStatements(const QString& code) const override;
    void doubleClicked() override { editRecord(); }

private:
    QMap<QString, QString> m_conditions;
};

// The barcode editor "编辑货品条码".
class TfrmEntryAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmEntryAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);
    // The colour or size button: the goods item's colours (sizes) to pick a code from.
    void pickVariantPart(const QString& column);

protected:
    bool write() override;
};

// The generator "生成条码": one barcode per colour and size of a goods item.
class TfrmEntryCreate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEntryCreate(TfrmData& data, QWidget* parent = nullptr);

    QLineEdit* goodsName() const { return m_goodsName; }
    QComboBox* rule() const { return m_rule; }
    RecordSetModel& rows() { return m_rows; }

    // The buttons' work.
    void generate();
    void clearRows();
    void save();

private:
    TfrmData& m_data;
    QLineEdit* m_goodsName;
    QComboBox* m_rule;
    RecordSetModel m_rows;
    DataGrid* m_grid;
};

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
