#pragma once

#include "MasterListWindow.h"
#include "SearchList.h"
#include "common/DocumentWindow.h"

// The list of a master table as a document window (goods, partners,
// depots, accounts): the search panel with "添加&A", "修改&B", "删除&D",
// "查找&F", "导出Excel&E", "关闭&C" beside it, the kind tree and the grid.
class DocumentListWindow : public DocumentWindow {
    Q_OBJECT
public:
    using KindMatch = SearchList::KindMatch;

    struct Config {
        QString caption;
        SearchList::Config search;
        QString codeColumn;
        QString deleteColumn;  // the column named in the delete question
        QString deletePrefix;  // "您确定要删除仓库代码为【"
        QString closeCaption = QStringLiteral("关闭&C");
    };

    DocumentListWindow(TfrmData& data, Config config, QWidget* parent = nullptr);

    SearchList* search() const { return m_search; }
    DataGrid* grid() const { return m_search->grid(); }
    RecordSetModel& model() { return m_search->model(); }
    const RecordSetModel& model() const { return m_search->model(); }
    QComboBox* fieldList() const { return m_search->fieldList(); }
    QLineEdit* keyword() const { return m_search->keyword(); }
    QTreeWidget* kindTree() const { return m_search->kindTree(); }
    const Config& config() const { return m_config; }

    // The buttons' work.
    void find() { m_search->find(); }
    void addRecord();
    void editRecord();
    void deleteRecord();
    void exportList();

protected:
    // Opens the editor; returns true when something was saved.
    virtual bool openEditor(bool add) = 0;
    // The statements deleting the record with this code (one transaction).
    virtual QList<BoundStatement> deleteStatements(const QString& code) const;
    // What still uses the record of a list row (a refusal), empty when it is free.
    virtual QString inUse(int /*row*/) const { return {}; }

private:
    Config m_config;
    SearchList* m_search;
};
