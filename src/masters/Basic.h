#pragma once

#include <QDialog>

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmData;

// The kind tree editor "基本信息设置": the five kind trees on their pages.
// Opened for one family from an editor's kind field, it is a picker: its
// page is fixed and "选择&C" returns the kind name.
class TfrmBasic : public QDialog {
    Q_OBJECT
public:
    enum class Adding { None, Child, Sibling };

    explicit TfrmBasic(TfrmData& data, QWidget* parent = nullptr);
    // The picker form: the page of this family, locked.
    TfrmBasic(TfrmData& data, const QString& familyCaption, const QString& family, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QTabBar* pages() const { return m_pages; }
    QString family() const;
    QString code() const;
    QString name() const;
    // The name chosen in picker form (empty when nothing was chosen).
    const QString& chosenName() const { return m_chosen; }
    bool isEditing() const { return m_adding != Adding::None || m_editing; }

    // The buttons' work.
    void refresh();
    void selectNode(QTreeWidgetItem* node);
    void startAdd(Adding how);
    void startEdit();
    void save();
    void cancel();
    void removeSelected();
    void choose();
    void setName(const QString& name);
    QTreeWidgetItem* nodeWithCode(const QString& code) const;

private:
    void build();
    void setEditingState(bool editing);

    TfrmData& m_data;
    bool m_picker = false;
    QString m_chosen;
    Adding m_adding = Adding::None;
    bool m_editing = false;
    QTabBar* m_pages;
    QTreeWidget* m_tree;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QList<QAbstractButton*> m_browseButtons;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
