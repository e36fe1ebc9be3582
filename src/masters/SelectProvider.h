#pragma once

#include <QDialog>

class SearchList;
class TfrmData;

// Which partner kind each caller of the partner picker asks for. The
// caller writes the returned name into its own partner field.
struct PartnerPickerMode {
    int mode;
    const char* kind;    // "custom", "provider", or empty: the caller says (mode 5)
    const char* caller;  // the window that opens the picker in this mode
};

// The partner picker "请选择客户" / "请选择供应商": stopped partners are not
// offered; the list follows every key typed in the keyword field; a double
// click chooses; "新增" adds a partner through its editor.
class TfrmSelectProvider : public QDialog {
    Q_OBJECT
public:
    TfrmSelectProvider(TfrmData& data, int mode, const QString& kind, QWidget* parent = nullptr);

    static const QList<PartnerPickerMode>& modes();
    // "custom" or "provider" for a mode (and the kind a mode-5 caller gives).
    static QString kindForMode(int mode, const QString& kind);

    const QString& kind() const { return m_kind; }
    const QString& chosenName() const { return m_chosen; }
    SearchList* search() const { return m_search; }

    // A double click's work: the current row's name is the choice.
    void pickCurrent();
    // "新增": the partner editor in add mode; the new partner is then shown.
    void addPartner();

private:
    TfrmData& m_data;
    QString m_kind;
    QString m_chosen;
    SearchList* m_search;
};

// Opens the picker and returns the chosen partner's name (empty: none).
QString pickPartner(TfrmData& data, int mode, const QString& kind = {}, QWidget* parent = nullptr);
