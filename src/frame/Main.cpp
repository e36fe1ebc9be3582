#include "Main.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

#include "app/Data.h"
#include "app/MessageService.h"

TfrmMain::TfrmMain(TfrmData& data, QWidget* parent) : QMainWindow(parent), m_data(data) {
    setObjectName("frmMain");
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    resize(1024, 768);

    m_area = new QMdiArea(this);
    m_area->setObjectName("mdiArea");
    setCentralWidget(m_area);

    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    const int widths[] = {200, 550, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        m_panels << panel;
    }
}

QLabel* TfrmMain::statusPanel(int index) const {
    return m_panels.value(index);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    firstShow();
}

void TfrmMain::firstShow() {
    MessageService::guard(this, [&] { m_data.loadSettings(); });
    const Session& session = m_data.session();
    setWindowTitle(session.softName);
    m_panels[0]->setText(QStringLiteral("当前操作员:") + session.operatorName);
    m_panels[1]->setText(QStringLiteral("数据库路径: ") + m_data.databasePath());
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    m_data.close();
    event->accept();
}
