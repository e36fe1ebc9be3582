/*
 * Declares the supplier list window, with its usage check and editor hook.
 */
#pragma once

#include "DocumentList.h"

class TfrmProvider : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmProvider(TfrmData& data, QWidget* parent = nullptr);

protected:
    QString inUse(int row) const override;
    bool openEditor(bool add) override;
};
