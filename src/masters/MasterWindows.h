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

// The editor of one master record: a form of fields, required labels in
// red, a record navigator over the list in edit mode, "保存&S" and
// "退出&Q", and optionally the last-code recall box.
class MasterEditorWindow : public QDialog {
    Q_OBJECT
public:
    // Text and Integer are line edits; Kind is a line edit with a button
    // that picks a kind of `family` from the kind tree editor; Check is a
    // yes/no box; Memo a multi-line text.
    // Dictionary picks a name from the dictionary list named by `family`
    // ("TfrmBrand"...). Digits is text of digits with a leading sign; Decimal a number (empty
    // stores 0); Choice a drop-down of `choices`; Date a date.
    enum class FieldKind { Text, Integer, Kind, Check, Memo, Digits, Decimal, Choice, Date, Dictionary };
    struct Field {
        QString column;
        QString objectName;
        QString label;
        bool required = false;
        QString emptyMessage;
        FieldKind kind = FieldKind::Text;
        QString family;         // Kind: tKind family
        QString familyCaption;  // Kind: the kind tree's caption
        QStringList choices;    // Choice: the items
        QString addDefault;     // shown in add mode
    };
    struct Config {
        QString caption;      // window caption, "尺码编辑"
        QString addCaption;   // "尺码信息--添加"
        QString editCaption;  // "尺码信息--编辑"
        QList<Field> fields;
        QString recallKey;  // Config.ini OtherInfo key, empty for none
        QString recallCaption;
        QString recallName = "cbAuto";  // objectName of the recall box
    };

    // In edit mode the editor works on `row` of the list's records and its
    // navigator moves through them.
    MasterEditorWindow(TfrmData& data, Config config, bool addMode, const RecordSet* list, int row,
                       QWidget* parent = nullptr);

    bool isAddMode() const { return m_add; }
    // The line edit of a text, integer or kind field (nullptr for others).
    QLineEdit* field(const QString& column) const;
    // The widget of any field.
    QWidget* widget(const QString& column) const;
    // Trimmed text of a field ("1"/"0" for a check box).
    QString value(const QString& column) const;
    // The value to store: trimmed text, whole number, or 1/0.
    QVariant storedValue(const QString& column) const;
    // The values to store of these columns, in their order.
    QVariantList storedValues(const QStringList& columns) const;
    // Sets a field's text (or tick).
    void setValue(const QString& column, const QVariant& value);
    // The field's kind picker (Kind fields): opens the kind tree for its family.
    void pickKind(const QString& column);
    QString oldCode() const { return m_oldCode; }
    // A value of the list row being edited (the record as stored).
    QVariant listValue(const QString& column) const;
    int currentRow() const { return m_row; }
    QCheckBox* recallBox() const { return m_recall; }

    // The save button's work; true when the record was written.
    bool save();
    // The navigator's move: the fields show that row of the list.
    virtual void moveTo(int row);

protected:
    // Duplicate check and insert (add) or update and cascade (edit), in one
    // transaction; throw DbError to roll back. Return false to stay open
    // without saving (a message has been shown).
    virtual bool write() = 0;
    // Called after a successful save before the window closes.
    virtual void afterSave() {}
    // Extra content under the form (pages, lists).
    QVBoxLayout* bodyLayout() const { return m_body; }
    TfrmData& data() const { return m_data; }
    const Config& config() const { return m_config; }
    void fillFromRow(int row);
    int integerValue(const QString& column) const;
    // Refuses with "代码或名称重复，请重新输入！" when the table has the code or name.
    bool refuseDuplicate(const QString& table, const QString& codeColumn, const QString& nameColumn);
    void showTip(const QString& text) const;

private:
    bool validate();

    TfrmData& m_data;
    Config m_config;
    bool m_add;
    const RecordSet* m_list;
    int m_row;
    QString m_oldCode;
    QList<QWidget*> m_edits;
    QVBoxLayout* m_body;
    QWidget* m_navigator;
    QCheckBox* m_recall = nullptr;
};
