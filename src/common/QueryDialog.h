#pragma once

#include <QDialog>

class QueryWindow;

// A query window shown as a modal dialog (statistics opened from another
// window): the dialog takes the window's class name and caption, its
// "关闭" closes the dialog, and closing stores the grids' layouts as the
// document window would.
class QueryDialog : public QDialog {
    Q_OBJECT
public:
    // Takes ownership of `content`.
    explicit QueryDialog(QueryWindow* content, QWidget* parent = nullptr);
    QueryWindow* content() const { return m_content; }

protected:
    void done(int result) override;

private:
    QueryWindow* m_content;
};
