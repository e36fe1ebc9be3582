#pragma once

#include "DocumentList.h"

class TfrmEmployee : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfrmEmployee(TfrmData& data, QWidget* parent = nullptr);

protected:
    bool openEditor(bool add) override;
};
