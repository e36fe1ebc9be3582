#pragma once

#include "DocumentList.h"

// Depots "仓库": a document window with the depot kind tree.
class TfrmDepot : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmDepot(TfrmData& data, QWidget* parent = nullptr);

protected:
    bool openEditor(bool add) override;
};

// The depot editor "仓库编辑". A new name follows into the bills and the
// opening stock; transfers keep the receiving depot's old name.
class TfrmDepotAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmDepotAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};

// Bank and cash accounts "银行账户".
class TfrmBank : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmBank(TfrmData& data, QWidget* parent = nullptr);

protected:
    bool openEditor(bool add) override;
};

class TfrmBankAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmBankAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};

// The shop's own data "公司信息" (one row of tCompany).
class TfrmCompany : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCompany(TfrmData& data, QWidget* parent = nullptr);
    // "确定(&S)": stores the fields (the row is made when there is none).
    bool save();

private:
    TfrmData& m_data;
    QList<QPair<QString, QLineEdit*>> m_fields;
};
