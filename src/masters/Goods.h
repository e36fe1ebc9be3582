#pragma once

#include "DocumentList.h"

class ChooserLists;
class QComboBox;
class QLabel;
class QTabWidget;

// The goods list "货品管理": search, goods kind tree (a kind takes the kinds
// below it), sortable grid with footer.
class TfrmGoods : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmGoods(TfrmData& data, QWidget* parent = nullptr);

    // The goods codes of the rows chosen (several with Ctrl or Shift).
    QStringList chosenGoods() const;
    // "生成条码&G": barcodes for the chosen goods, their kind or all goods.
    void generateBarcodes();
    // "打印标签&L": labels for every variant of the chosen goods.
    void printLabels();

protected:
    QString inUse(int row) const override;
    bool openEditor(bool add) override;
    QList<BoundStatement> deleteStatements(const QString& code) const override;
};
