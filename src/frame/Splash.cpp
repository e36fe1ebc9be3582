/*
 * Builds a fixed 486×288 frameless splash window, centred on the primary screen. A picture label
 * fills the whole window and shows a bitmap from the program folder, stretched to fit. A white
 * status label runs along the bottom and can be changed while startup work goes on.
 */
#include "Splash.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

TfrmSplash::TfrmSplash(const QString& programDir, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("frmSplash");
    setWindowTitle(QStringLiteral("澜拓软件"));
    setFixedSize(486, 288);

    m_picture = new QLabel(this);
    m_picture->setObjectName("Image1");
    m_picture->setGeometry(rect());
    QPixmap picture;
    if (picture.load(QDir(programDir).filePath("IMG/Splash.bmp")))  // a missing picture stays empty
        m_picture->setPixmap(picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    m_status = new QLabel(QStringLiteral("正在连接数据库,请等待..."), this);
    m_status->setObjectName("lblStatus");
    // The status line sits 36 px above the bottom edge and is inset 16 px on each side: at 486×288
    // it spans x 16–470 and y 252–276.
    m_status->setGeometry(16, height() - 36, width() - 32, 24);
    m_status->setStyleSheet("color: white; background: transparent;");

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmSplash::setStatus(const QString& text) {
    m_status->setText(text);
    // repaint() draws at once, so the new text shows even while startup work keeps the event loop
    // from running.
    m_status->repaint();
}

QString TfrmSplash::status() const {
    return m_status->text();
}
