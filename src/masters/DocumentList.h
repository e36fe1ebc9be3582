#pragma once

#include "MasterWindows.h"
#include "common/DocumentWindow.h"

class QComboBox;
class QTreeWidget;

// The list of a master table as a document window (goods, partners,
// depots, accounts): "查找字段：" / "关键字：" with "添加&A", "修改&B",
// "删除&D", "查找&F", "导出Excel&E", "关闭&C", an optional kind tree on the
// left, and the grid. The keyword matches literally ('%', '_' and quotes
// are themselves), in the column the chosen display name stands for.
class DocumentListWindow : public DocumentWindow {
    Q_OBJECT
public:
    // How a kind node filters: by the kind name contained in the record's
    // kind column (partners, depots), or by the kind and the kinds below it
    // (goods).
    enum class KindMatch { NameContains, CodePrefix };

    struct Config {
        QString caption;
        QString layoutKey;
        QString gridName;
        QString table;
        QString codeColumn;
        QString deleteColumn;          // the column named in the delete question
        QString deletePrefix;          // "您确定要删除仓库代码为【"
        QString defaultField;          // display name preselected in the field list
        bool allLayoutFields = false;  // field list from hidden columns too
        bool enterFinds = false;       // Enter in the keyword field runs the find
        QString kindColumn;            // column holding the kind name; empty: no tree
        QString kindFamily;
        QString kindRoot;
        QString treeName;
        QString closeCaption = QStringLiteral("关闭&C");
        KindMatch kindMatch = KindMatch::NameContains;
        QString fieldLabel = QStringLiteral("查找字段：");
    };

    DocumentListWindow(TfrmData& data, Config config, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    RecordSetModel& model() { return m_model; }
    QComboBox* fieldList() const { return m_fields; }
    QLineEdit* keyword() const { return m_keyword; }
    QTreeWidget* kindTree() const { return m_tree; }
    const Config& config() const { return m_config; }

    // The buttons' work.
    void find();
    void addRecord();
    void editRecord();
    void deleteRecord();
    void exportList();

protected:
    // Opens the editor; returns true when something was saved.
    virtual bool openEditor(bool add) = 0;

private:
    QString columnForDisplayName(const QString& name) const;

    Config m_config;
    RecordSetModel m_model;
    DataGrid* m_grid;
    QComboBox* m_fields;
    QLineEdit* m_keyword;
    QTreeWidget* m_tree = nullptr;
};
