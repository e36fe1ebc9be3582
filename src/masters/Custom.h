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
    QString inUse(int row) const override;
    bool openEditor(bool add) override;
};
