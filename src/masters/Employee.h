/*
 * Declares the employee list window, which supplies its own editor and usage check.
 */
#pragma once

#include "DocumentList.h"

class TfrmEmployee : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmEmployee(TfrmData& data, QWidget* parent = nullptr);

protected:
    QString inUse(int row) const override;
    bool openEditor(bool add) override;
};
