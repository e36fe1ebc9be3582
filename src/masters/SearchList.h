#pragma once

#include <QWidget>

#include "app/RecordSetModel.h"

class DataGrid;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QTreeWidget;
class TfrmData;

// A searchable list of one table: "查找字段：" / "关键字：", an optional
// kind tree on the left and the grid. The keyword matches literally ('%',
// '_' and quotes are themselves) in the column the chosen display name
// stands for; only a column the table has reaches the statement.
class SearchList : public QWidget {
    Q_OBJECT
public:
    // How a kind node filters: by the kind name contained in the record's
    // kind column (partners, depots), or by the kind and the kinds below it
    // (goods).
    enum class KindMatch { NameContains, CodePrefix };

    struct Config {
        QString layoutKey;
        QString gridName;
        QString table;
        QString condition;             // always applied, e.g. "isStop = 0"
        QString defaultField;          // display name preselected
        bool allLayoutFields = false;  // field list from hidden columns too
        bool enterFinds = false;       // Enter in the keyword field finds
        bool findWhileTyping = false;  // every key release finds
        QString kindColumn;            // empty: no kind tree
        QString kindFamily;
        QString kindRoot;
        QString treeName;
        KindMatch kindMatch = KindMatch::NameContains;
        QString fieldLabel = QStringLiteral("查找字段：");
    };

    SearchList(TfrmData& data, Config config, QWidget* parent = nullptr);

    void find();
    DataGrid* grid() const { return m_grid; }
    RecordSetModel& model() { return m_model; }
    const RecordSetModel& model() const { return m_model; }
    QComboBox* fieldList() const { return m_fields; }
    QLineEdit* keyword() const { return m_keyword; }
    QTreeWidget* kindTree() const { return m_tree; }
    // The row of the search panel, for the owner's buttons.
    QHBoxLayout* topRow() const { return m_top; }

private:
    QString columnForDisplayName(const QString& name) const;

    TfrmData& m_data;
    Config m_config;
    RecordSetModel m_model;
    QHBoxLayout* m_top;
    DataGrid* m_grid;
    QComboBox* m_fields;
    QLineEdit* m_keyword;
    QTreeWidget* m_tree = nullptr;
};
