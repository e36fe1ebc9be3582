#include "Startup.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include "Login.h"
#include "Main.h"
#include "OpeningProgress.h"
#include "Splash.h"
#include "app/MessageService.h"

Startup::Startup(DataOptions options) : m_options(std::move(options)) {}

Startup::~Startup() = default;

void Startup::showSplash() {
    m_splash = std::make_unique<TfrmSplash>(m_options.programDir);
    m_splash->show();
    m_splash->repaint();
    QApplication::processEvents();
}

bool Startup::connectDatabase() {
    m_data = std::make_unique<TfrmData>(m_options);
    bool opened = false;
    {
        // An older file is converted and upgraded before the login: the user sees what is being done.
        OpeningProgress progress(m_splash.get());
        opened = m_data->open(&progress);
    }
    // A server that wants a password its password file does not hold: asked
    // here (kept in memory only) until it opens or the user gives up.
    while (!opened && m_data->server() && needsPassword(m_data->lastError())) {
        bool given = false;
        const QString password = QInputDialog::getText(
            m_splash.get(), QStringLiteral("数据库服务器"),
            QStringLiteral("请输入%1的用户“%2”的密码：").arg(m_data->server()->description(), m_data->server()->user),
            QLineEdit::Password, QString(), &given);
        if (!given) return false;
        m_data->setServerPassword(password);
        opened = m_data->open();
    }
    // What was put right before the file was opened, whether it then opened or not.
    if (!m_data->recoveryNote().isEmpty())
        MessageService::information(m_splash.get(), m_data->recoveryNote(), QStringLiteral("数据库文件"));
    if (opened) return true;
    qWarning("database connection failed: %s", qPrintable(m_data->lastError()));
    if (m_splash) m_splash->setStatus(QStringLiteral("连接数据库失败..."));
    // Whatever the answer, the program ends: there is nothing to configure here.
    MessageService::question(m_splash.get(), failureText(m_data->lastError()), QStringLiteral("失败"),
                             QMessageBox::Yes | QMessageBox::No, MessageService::Icon::Information);
    return false;
}

bool Startup::needsPassword(const QString& reason) {
    return reason.contains("password", Qt::CaseInsensitive);
}

QString Startup::failureText(const QString& reason) {
    const QString question = QStringLiteral("连接数据库失败,要重新配置数据库吗?");
    return reason.trimmed().isEmpty() ? question : question + QStringLiteral("\n\n原因：") + reason.trimmed();
}

bool Startup::claimFile(QLockFile& lock, QWidget* parent) {
    lock.setStaleLockTime(0);  // a mark left by a program that ended is taken over
    if (lock.tryLock(0)) return true;
    qint64 pid = 0;
    QString host, program;
    lock.getLockInfo(&pid, &host, &program);
    const QString text =
        QStringLiteral("这个数据库文件已被另一个程序打开（%1，进程号 %2）。\n"
                       "两个程序同时使用一个文件时，请不要同时修改同一张单据；几个收银台共用数据请使用服务器数据库。\n\n"
                       "是否仍要打开？")
            .arg(host.isEmpty() ? QStringLiteral("本机") : host)
            .arg(pid);
    return MessageService::question(parent, text, QStringLiteral("数据库文件"), QMessageBox::Yes | QMessageBox::No,
                                    MessageService::Icon::Warning) == QMessageBox::Yes;
}

int Startup::run() {
    showSplash();
    // The application title (message boxes without a title of their own show it).
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    const bool connected = connectDatabase();
    m_splash.reset();
    if (!connected) return 1;
    // Several counters share a server database: only a file is claimed.
    if (!m_data->server()) {
        m_lock = std::make_unique<QLockFile>(m_data->databasePath() + ".lock");
        if (!claimFile(*m_lock, nullptr)) return 0;
    }

    {
        TfrmLogin login(*m_data);
        if (login.exec() != QDialog::Accepted) return 0;
    }
    TfrmMain main(*m_data);
    main.showMaximized();
    return QApplication::exec();
}
