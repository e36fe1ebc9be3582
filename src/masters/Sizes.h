#pragma once

#include "MasterWindows.h"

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
    QString listSql() const override;
    QVariantList listParams() const override;
    void openEditor(bool add) override;
    QList<BoundStatement> deleteStatements(const QString& code) const override;

private:
    QString m_goodsFilter;
};

// The size editor "尺码编辑". A size in a column no size had before gets
// the size-column rows of the two per-size layouts; a code change follows
// into bill lines, groups, goods sizes and opening stock.
class TfrmSizeAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmSizeAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

    // Rebuilds the size columns of the stock-by-size layout from the size grid.
    static void rebuildSizeColumns(TfrmData& data);

protected:
    bool write() override;
};

// The size grid as a matrix: rows are the row positions, columns the
// column positions, each size at its place.
class TfrmShowCMHP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShowCMHP(TfrmData& data, QWidget* parent = nullptr);
    QTableWidget* matrix() const { return m_grid; }

private:
    QTableWidget* m_grid;
};
