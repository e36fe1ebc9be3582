#pragma once

#include <QWidget>

class TfrmData;

// Base of the document windows (lists, queries, statistics) that live in
// the main window with a tab. Closing one stores the column layouts of its
// grids without a message; the main window then drops its tab.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentWindow(TfrmData& data, QWidget* parent = nullptr);
    TfrmData& data() const { return m_data; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TfrmData& m_data;
};
