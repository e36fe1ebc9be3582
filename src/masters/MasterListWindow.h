#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "app/RecordSetModel.h"
#include "schema/NewDatabaseRows.h"

class DataGrid;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TfrmData;


// The list window of a master table: a read-only grid with its layout, the
// tool buttons "新增 ", "编辑", "删除", "导出Excel", "关闭", and in picker
// mode a bottom panel "确定" / "关闭" that returns the chosen row.
class MasterListWindow : public QDialog {
    Q_OBJECT
public:
    struct Config {
        QString caption;
        QString layoutKey;
        QString gridName;  // objectName of the grid
        QString codeColumn;
        QString nameColumn;
        QString deletePrefix;  // "您确定要删除尺码名称为【"
        bool editWhenEmpty = false;
    };

    MasterListWindow(TfrmData& data, Config config, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    RecordSetModel& model() { return m_model; }
    const RecordSetModel& model() const { return m_model; }
    TfrmData& data() const { return m_data; }
    const Config& config() const { return m_config; }

    // Picker mode: the tool bar hides, the bottom panel shows, a double
    // click or "确定" keeps the current row as the choice and closes. With
    // keepToolBar (dictionaries picked from the goods editor) the tool bar
    // stays and a double click picks.
    void setPickerMode(int mode, bool keepToolBar = false);
    int pickerMode() const { return m_pickerMode; }
    // The row chosen in picker mode (-1 when none).
    int chosenRow() const { return m_chosen; }
    QVariant chosenValue(const QString& column) const;

    // The buttons' work.
    void addRecord();
    void editRecord();
    void deleteRecord();
    void exportList();
    void pick();
    // Re-reads the list and re-applies its layout.
    void reload();

protected:
    virtual QString listSql() const = 0;
    virtual QVariantList listParams() const { return {}; }
    // Opens the editor (add or edit of the current row); returns when it closed.
    virtual void openEditor(bool add) = 0;
    // The statements that delete the row with this code (run in one transaction).
    virtual QList<BoundStatement> deleteStatements(const QString& code) const = 0;
    // What still uses the record of a list row (a refusal), empty when it is free.
    virtual QString inUse(int /*row*/) const { return {}; }
    virtual void doubleClicked();

    // However the window ends (button, Esc, title bar), its layout is saved.
    void done(int result) override;
    void addToolButton(QPushButton* button);

private:
    TfrmData& m_data;
    Config m_config;
    RecordSetModel m_model;
    DataGrid* m_grid;
    QWidget* m_toolBar;
    QWidget* m_bottom;
    int m_pickerMode = 0;
    int m_chosen = -1;
};
