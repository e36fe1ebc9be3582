#pragma once

#include <QDialog>

class TfrmData;

// "关于...": the program, its version and the database's layout version,
// with the maker's web page and mail address.
class TfrmAboutUs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutUs(TfrmData& data, QWidget* parent = nullptr);
};
