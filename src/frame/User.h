#pragma once

#include <QMap>

#include <QDialog>
#include <array>

#include "app/RecordSetModel.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TfrmData;

// The operator editor: the list of operators, their details, level and
// rights. Passwords are never shown; in edit mode empty password fields
// keep the stored one.
class TfrmUser : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browse, Add, Edit };
    static constexpr int kBoxes = 17;  // cb1..cb16 are stored; cb17 only follows the presets

    explicit TfrmUser(TfrmData& data, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    DataGrid* grid() const { return m_grid; }
    QCheckBox* box(int n) const { return m_boxes.value(n); }

    // The buttons' work.
    void startAdd();
    void startEdit();
    void save();
    void cancel();
    void removeCurrent();
    // The level list's presets: "营业员级" 1-5, "店长级" 1-9, "超级用户级" all.
    void applyLevel(const QString& level);
    // Shows the operator of a list row.
    void showRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void setMode(Mode mode);
    void clearFields();
    void showRights(const QString& code);
    QString rowValue(const char* column) const;
    bool check();

    TfrmData& m_data;
    Mode m_mode = Mode::Browse;
    QString m_oldCode;
    RecordSetModel m_model;
    DataGrid* m_grid;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_password1;
    QLineEdit* m_phone;
    QLineEdit* m_address;
    QComboBox* m_level;
    QMap<int, QCheckBox*> m_boxes;  // by right number: 1..17, 23, 41
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
