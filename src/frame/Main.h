#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;
class TfrmData;

// The program's frame: document area, menu and status bar.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kDesignCaption = "澜拓服装进销存管理软件(单机版)1.30";

    explicit TfrmMain(TfrmData& data, QWidget* parent = nullptr);

    QMdiArea* documentArea() const { return m_area; }
    QLabel* statusPanel(int index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void firstShow();

    TfrmData& m_data;
    QMdiArea* m_area;
    QList<QLabel*> m_panels;
    bool m_shown = false;
};
