#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "DocumentWindow.h"
#include "QueryFilter.h"
#include "StatChart.h"
#include "app/PagedRecordSetModel.h"
#include "app/RecordSetModel.h"

class DataGrid;
class QDialog;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QueryFilterBar;
class RecordSet;

// What makes one query window: its filter bar, the goods kind tree, its
// grids, its buttons, its print title and export name.
struct QueryWindowDefinition {
    struct Button {
        enum class Role { Query, Export, Print, Close, Own };  // Own: the window's runButton()
        Role role;
        QString objectName;
        QString caption;
    };
    // 查询, <export>, 打印, 关闭: the buttons of most query windows.
    static QList<Button> standardButtons(const QString& exportCaption = QStringLiteral("导出Excel")) {
        return {{Button::Role::Query, "btnQuery", QStringLiteral("查询")},
                {Button::Role::Export, "btnExport", exportCaption},
                {Button::Role::Print, "btnPrint", QStringLiteral("打印")},
                {Button::Role::Close, "btnClose", QStringLiteral("关闭")}};
    }
    QString className;
    QString caption;
    QList<FilterPart> filters;
    QString kindTreeName;  // the goods kind tree's object name; empty: no tree
    QString kindFamily = QStringLiteral("goodsKind");
    QString kindRootCaption;
    QStringList gridNames;  // one or two grids, stacked
    QList<int> gridStretch;
    // The grids on a page of this caption ("表格显示"); with a chart the
    // page "图表显示" follows. Both empty: the grids alone.
    QString tablePage;
    ChartDefinition chart;
    QList<Button> buttons;
    QString printTitle;
    int printMarginMm = -1;  // -1: the grid print's default
    QString exportName;
    bool savesLayoutsOnClose = true;
};

// The query window shape: the filter bar on top, the kind tree on the left,
// one or two grids, 查询 / 导出Excel / 打印 / 关闭. A window is a
// description plus its statement: runQuery() turns the filter into rows.
class QueryWindow : public DocumentWindow {
    Q_OBJECT
public:
    QueryWindow(TfrmData& data, const QueryWindowDefinition& def, QWidget* parent = nullptr);
    ~QueryWindow() override;

    const QueryWindowDefinition& definition() const { return m_definition; }
    QueryFilterBar* filterBar() const { return m_bar; }
    QTreeWidget* kindTree() const { return m_tree; }
    DataGrid* grid(int index) const { return m_grids.value(index); }
    QTabWidget* pages() const { return m_pages; }
    StatChart* chart() const { return m_chart; }
    RecordSetModel& model(int index) { return *m_models[index]; }
    // The grid's model when it shows a list read in pages (showPaged), else null.
    PagedRecordSetModel* pagedModel(int index) const;

    // "查询": reads the filter (refused when a number is not one), then runs
    // the window's statement under the busy cursor; false when nothing ran.
    bool query();
    // "导出Excel": the first grid.
    void exportExcel();
    // "打印": preview of the first grid; a list read in pages is read to its
    // end first, so every row is printed.
    void print();
    // "关闭": the window, or the dialog that hosts it.
    void closeWindow();

protected:
    // Enter in a field of the filter bar runs the query.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Fills the grids for this filter; engine errors reach the user.
    virtual void runQuery(const QueryFilter& filter) = 0;
    // A row of the first grid clicked, or made current by the keys.
    virtual void rowClicked(int /*sourceRow*/) {}
    // A button of the window's own (role Own), by object name.
    virtual void runButton(const QString& /*objectName*/) {}
    // Shows rows in a grid with a layout (all its fields, or these).
    void showRows(int grid, RecordSet rows, const QString& layoutKey, const QStringList& fields = {});
    // Shows a list read in pages as the grid scrolls (PagedRecordSetModel):
    // its first page at once, its count and sums in the footer after.
    void showPaged(int grid, std::shared_ptr<PageSource> source, const QString& layoutKey,
                   const QStringList& fields = {});
    // A pane of the window's own below the grids (an entry's details),
    // sharing their height by `stretch`.
    void addBelowGrids(QWidget* widget, int stretch = 1);
    // Draws the first grid's rows on the chart page (`columns`: a cross-tab's own).
    void showChart(const QStringList& columns = {});

private:
    friend class QueryDialog;
    QDialog* m_host = nullptr;
    QueryWindowDefinition m_definition;
    QueryFilterBar* m_bar = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_queryButton = nullptr;
    QTabWidget* m_pages = nullptr;
    QSplitter* m_gridSplit = nullptr;
    StatChart* m_chart = nullptr;
    QList<DataGrid*> m_grids;
    QList<std::shared_ptr<RecordSetModel>> m_models;
};
