#pragma once

#include "DocumentList.h"

// Depots "仓库": a document window with the depot kind tree.
class TfrmDepot : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmDepot(TfrmData& data, QWidget* parent = nullptr);

protected:
    QString inUse(int row) const override;
    bool openEditor(bool add) override;
};
