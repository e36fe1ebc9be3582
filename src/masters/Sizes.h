#pragma once

#include "MasterListWindow.h"

class QTableWidget;

// The size list "尺码" (also a picker: mode 1 returns the size name, mode 2
// the code; optionally only one goods item's sizes).
class TfrmSizes : public MasterListWindow {
    Q_OBJECT
public:
    explicit TfrmSizes(TfrmData& data, QWidget* parent = nullptr);
    void setGoodsFilter(const QString& goodsCode);
    QString pickedText() const;
    // "尺码横排显示": the size matrix.
    void showMatrix();

protected:
    QString inUse(int row) const override;
    QString listSql() const override;
    QVariantList listParams() const override;
    void openEditor(bool add) override;
    QList<BoundStatement> deleteStatements(const QString& code) const override;

private:
    QString m_goodsFilter;
};
