#pragma once

#include "MasterListWindow.h"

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
    // "批量生成": barcodes for a goods kind or every goods item at once.
    void openBatch();
    // "打印标签": labels for the variants of the current row's goods item.
    void printLabels();

protected:
    QString listSql() const override;
    QVariantList listParams() const override;
    void openEditor(bool add) override;
    QList<BoundStatement> deleteStatements(const QString& code) const override;
    void doubleClicked() override { editRecord(); }

private:
    QMap<QString, QString> m_conditions;
};
