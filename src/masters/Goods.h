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

protected:
    QString inUse(int row) const override;
    bool openEditor(bool add) override;
    QList<BoundStatement> deleteStatements(const QString& code) const override;
};
