#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "app/RecordSetModel.h"
#include "MasterField.h"
#include "engine/BillParts.h"
#include "schema/NewDatabaseRows.h"

class DataGrid;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TfrmData;


// The editor of one master record: a form of fields, required labels in
// red, a record navigator over the list in edit mode, "保存&S" and
// "退出&Q", and optionally the last-code recall box.
class MasterEditorWindow : public QDialog {
    Q_OBJECT
public:
    // 退出 / Esc / the close button: changed fields are not dropped unasked.
    void reject() override;
    // How each kind of field is typed: Text and Integer are line edits;
    // Kind and Dictionary line edits with a button that picks from the kind
    // tree or the dictionary list; Check a yes/no box; Memo a multi-line
    // text; Choice a drop-down; Date a date; OptionalDate a line edit with
    // a calendar. What each kind takes is MasterFieldRules'.
    using FieldKind = MasterFieldKind;
    using Field = MasterField;
    struct Config {
        QString caption;      // window caption, "尺码编辑"
        QString addCaption;   // "尺码信息--添加"
        QString editCaption;  // "尺码信息--编辑"
        QList<Field> fields;
        QString recallKey;  // Config.ini OtherInfo key, empty for none
        QString recallCaption;
        QString recallName = "cbAuto";  // objectName of the recall box
        // The table whose codes the recall steps past: it proposes the next
        // code no record has (the first field is the code column).
        QString recallTable;
        // Add mode offers "保存并新增&N": saved, the form is emptied for the
        // next record and the window stays open.
        bool saveAndNew = false;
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
    // The code the recall box proposes.
    QString proposedCode() const;

    // The save button's work; true when the record was written.
    bool save();
    // "保存并新增&N": saves, then empties the form for the next record, the
    // focus in its first field; true when the record was written.
    bool saveAndNew();
    // How many records the window has saved while open.
    int savedCount() const { return m_saved; }
    // The navigator's move: the fields show that row of the list.
    virtual void moveTo(int row);

signals:
    // A record was written (the editor may stay open for the next one).
    void saved();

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
    // Edit mode: refuses with the record's message when another record has
    // the changed code or name (the first two fields); `key` finds the
    // record being edited.
    bool refuseRename(MasterRecord what, const QVariant& key);
    void showTip(const QString& text) const;

    void showEvent(QShowEvent* event) override;

private:
    const Field* fieldOf(const QString& column) const;
    bool validate();
    // Validates and writes the record, remembers its code; true when written.
    bool persist(bool closing);
    void clearForNext();
    void watchChanges(QWidget* input);

    TfrmData& m_data;
    Config m_config;
    bool m_add;
    const RecordSet* m_list;
    int m_row;
    // A field changed by the user since the window was shown or moved.
    bool m_changed = false;
    bool m_watching = false;
    QString m_oldCode;
    QList<QWidget*> m_edits;
    QVBoxLayout* m_body;
    QWidget* m_navigator;
    QCheckBox* m_recall = nullptr;
    int m_saved = 0;
};
