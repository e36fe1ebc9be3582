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
    // Query windows whose layouts change with what they show keep them as
    // they are when they close.
    void setSavesLayoutsOnClose(bool on) { m_savesLayouts = on; }
    // Stores the layouts of its grids (unless it keeps them as they are).
    void saveLayouts();
    // The menu chose the window again while it was open (it is brought
    // forward as it stands; a window with a start of its own goes back to it).
    virtual void chosenAgain() {}

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc closes the window, as 关闭 does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TfrmData& m_data;
    bool m_savesLayouts = true;
};
