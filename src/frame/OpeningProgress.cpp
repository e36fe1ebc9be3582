#include "OpeningProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {
// How often the window is drawn again while the engine works.
constexpr int kDrawEveryMs = 50;
}  // namespace

OpeningProgress::OpeningProgress(QWidget* parent) : m_parent(parent) {}

OpeningProgress::~OpeningProgress() = default;

void OpeningProgress::step(const QString& stage, const QString& what, int done, int total) {
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_parent);
        m_dialog->setObjectName("openingProgress");
        m_dialog->setWindowTitle(QStringLiteral("打开数据库"));
        m_dialog->setCancelButton(nullptr);  // a conversion or an upgrade is not left half done
        // Busy (0..0) and counted bars stay up at their end until the file is open.
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumWidth(360);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    m_dialog->setLabelText(stage + "\n" + what + QStringLiteral("\n\n文件较大时需要几分钟，请不要关闭程序。"));
    m_dialog->setRange(0, total > 0 ? total : 0);
    m_dialog->setValue(total > 0 ? done : 0);
    draw();
}

void OpeningProgress::working() {
    if (m_dialog && m_sinceDrawn.isValid() && m_sinceDrawn.elapsed() >= kDrawEveryMs) draw();
}

void OpeningProgress::draw() {
    // The engine is in the middle of its work: only drawing and timers,
    // nothing the user does reaches a window until it is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceDrawn.start();
}
