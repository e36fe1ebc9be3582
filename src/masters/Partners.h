#pragma once

#include "DocumentList.h"

// The partner and staff lists, and their editors. Customers and suppliers
// are edited by their id; a supplier's new name follows into its bills, a
// customer's does not.
class TfrmCustom : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmCustom(TfrmData& data, QWidget* parent = nullptr);

protected:
    bool openEditor(bool add) override;
};

class TfrmCustomAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmCustomAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};

class TfrmProvider : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmProvider(TfrmData& data, QWidget* parent = nullptr);

protected:
    bool openEditor(bool add) override;
};

class TfrmProviderAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmProviderAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};

class TfrmEmployee : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmEmployee(TfrmData& data, QWidget* parent = nullptr);

protected:
    bool openEditor(bool add) override;
};

class TfrmEmployeeAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmEmployeeAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent = nullptr);

protected:
    bool write() override;
};
