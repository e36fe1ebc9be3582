/*
 * Backup and restore dialog. Mode 2 makes it a restore; any other mode makes it a backup, and the
 * one action button is wired to the matching method. A drive combo, a folder list and a file list
 * show one folder at a time. showFolder sets m_folder, matches the drive and refills both lists;
 * readFiles lists only the files a backup or restore uses there. A backup is written into the
 * folder shown and a restore takes the selected file. Each reports in a message box and then
 * re-reads the file list.
 */
#include "BackUp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "DatabaseCopies.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/EngineErrors.h"
#include "app/MessageService.h"
#include "server/ServerBackup.h"

namespace {
// The entry at the top of the folder list that goes up one level. Activated items are compared
// with it by text.
const QString kUp = QStringLiteral("..");
}

TfrmBackUp::TfrmBackUp(TfrmData& data, int mode, QWidget* parent) : QDialog(parent), m_data(data), m_mode(mode) {
    setObjectName("TfrmBackUp");
    // Only mode 2 gives a restore; mode 1 and any other value give a backup.
    const bool backup = mode != 2;
    setWindowTitle(backup ? QStringLiteral("数据库备份") : QStringLiteral("数据恢复"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(436, 352);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* page = new QLabel(backup ? QStringLiteral("数据备份") : QStringLiteral("数据恢复"), this);
    page->setObjectName("lblPage");
    auto* run = new QPushButton(backup ? QStringLiteral("数据备份(&B)") : QStringLiteral("数据恢复(&R)"), this);
    run->setObjectName(backup ? "btnBackUp" : "btnRestore");
    // Enter opens a folder of the list; the button runs only when pressed
    // (Alt+B / Alt+R, or Space on it).
    run->setAutoDefault(false);
    top->addWidget(page);
    top->addStretch();
    top->addWidget(run);
    layout->addLayout(top);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_drives = new QComboBox(this);
    m_drives->setObjectName("DriveComboBox1");
    // Long mount paths must not widen the column: the files list needs the room.
    m_drives->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_drives->setMinimumContentsLength(8);
    // Only valid, ready volumes are offered. Their root paths are the combo texts that showFolder
    // matches against.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) m_drives->addItem(volume.rootPath());
    m_path = new QLabel(this);
    m_path->setObjectName("lblFolder");
    m_path->setWordWrap(true);
    m_folders = new QListWidget(this);
    m_folders->setObjectName("DirectoryListBox1");
    left->addWidget(m_drives);
    left->addWidget(m_path);
    left->addWidget(m_folders, 1);
    m_files = new QListWidget(this);
    m_files->setObjectName("FileListBox1");
    lists->addLayout(left, 2);
    lists->addWidget(m_files, 3);
    layout->addLayout(lists, 1);
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);

    connect(run, &QPushButton::clicked, this, backup ? &TfrmBackUp::backUp : &TfrmBackUp::restore);
    connect(m_drives, &QComboBox::activated, this, [this](int index) { showFolder(m_drives->itemText(index)); });
    connect(m_folders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // ".." goes to the parent of m_folder; any other item opens the subfolder with that name.
        showFolder(item->text() == kUp ? QFileInfo(m_folder).dir().absolutePath()
                                       : QDir(m_folder).filePath(item->text()));
    });

    // Preselected by Config.ini ([config] drive, DirectoryList), read only;
    // with neither, the database's folder (a shop on a server: the program's DataBase folder).
    const int drive = data.config().readInteger("config", "drive", -1);
    const QString folder = data.config().readString("config", "DirectoryList");
    // Order of preference: a configured folder that still exists, then a configured drive index
    // within the combo's range, then for a server shop the DataBase folder under the program
    // directory, else the database file's folder.
    if (!folder.isEmpty() && QDir(folder).exists())
        showFolder(folder);
    else if (drive >= 0 && drive < m_drives->count())
        showFolder(m_drives->itemText(drive));
    else if (data.server())  // the shop is no file: its backups go beside the program's data
        showFolder(QDir(data.programDir()).filePath("DataBase"));
    else
        showFolder(QFileInfo(data.databasePath()).absolutePath());
}

void TfrmBackUp::showFolder(const QString& folder) {
    m_folder = QDir(folder).absolutePath();
    m_path->setText(QDir::toNativeSeparators(m_folder));
    // Drives are matched by plain string prefix of the absolute path, and each match overrides the
    // ones before it.
    for (int i = 0; i < m_drives->count(); ++i)
        if (m_folder.startsWith(m_drives->itemText(i))) m_drives->setCurrentIndex(i);  // the deepest mount wins
    m_folders->clear();
    // A root folder has no parent, so it gets no ".." entry.
    if (!QDir(m_folder).isRoot()) m_folders->addItem(kUp);
    m_folders->addItems(QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
    readFiles();
}

void TfrmBackUp::readFiles() {
    m_files->clear();
    for (const QFileInfo& f : QDir(m_folder).entryInfoList(QDir::Files, QDir::Name))
        if (f.suffix().compare(m_data.server() ? ServerBackup::kSuffix : "mdb", Qt::CaseInsensitive) == 0)
            m_files->addItem(f.fileName());
}

void TfrmBackUp::backUp() {
    // A shop on a server is backed up by the server's own tools, into a file of their format.
    const QString target = m_data.server() ? ServerBackup::backupPath(m_folder, QDate::currentDate())
                                           : DatabaseCopies::backupPath(m_folder, QDate::currentDate());
    bool done = false;
    QString failure;
    {
        // The busy cursor and status message end with this block, before any message box opens.
        BusyCursor busy;
        QElapsedTimer clock;
        clock.start();
        try {
            if (m_data.server()) {
                m_status->showMessage(QStringLiteral("正在备份…"));
                DatabaseCopies::backupServer(m_data, target);
            } else {
                DatabaseCopies::backup(m_data.conn(), target, TfrmData::databaseKey(m_data.config()),
                                   [&](int pages, int total) {
                                       // Progress shows only after one second and only when a
                                       // total is known. For example, 150 of 600 pages shows 25%,
                                       // and reaching the total switches to the check message.
                                       if (clock.elapsed() < 1000 || total <= 0) return;
                                       // the copy, then its check (a few seconds on a large shop)
                                       m_status->showMessage(pages < total
                                                                 ? QStringLiteral("正在备份…%1%").arg(pages * 100 / total)
                                                                 : QStringLiteral("正在校验备份…"));
                                       // Repaints the status bar during the copy while leaving out
                                       // clicks and keys, so the dialog cannot be used mid-backup.
                                       QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                   });
            }
            done = true;
        } catch (const DbError& e) {
            failure = EngineErrors::describe(e);
        } catch (const std::exception&) {
        }
        m_status->clearMessage();
    }
    if (done)
        MessageService::information(this, QStringLiteral("备份成功,文件备份在:") + QDir::toNativeSeparators(target),
                                    QStringLiteral("成功"));
    else
        MessageService::information(
            this, QStringLiteral("备份失败!") + (failure.trimmed().isEmpty() ? QString() : "\n" + failure.trimmed()),
            QStringLiteral("警告"));
    readFiles();
}

void TfrmBackUp::restore() {
    const QListWidgetItem* item = m_files->currentItem();
    if (!item) {
        MessageService::information(this, QStringLiteral("请选择一个恢复的数据库"));
        return;
    }
    const QString chosen = QDir(m_folder).filePath(item->text());
    // The open database file itself is refused before the user is asked anything.
    if (DatabaseCopies::isLiveFile(m_data, chosen)) {
        MessageService::information(this, QStringLiteral("所选文件就是当前数据库,不能恢复!"), QStringLiteral("警告"));
        return;
    }
    if (MessageService::question(
            this, QStringLiteral("注意,如果您恢复的是以前备份的数据库文件,将会导致数据部分丢失!您确定要恢复数据库吗?")) !=
        QMessageBox::Yes)
        return;
    QString failure;
    {
        BusyCursor busy;
        try {
            DatabaseCopies::restore(m_data, chosen);
        } catch (const DbError& e) {
            failure = EngineErrors::describe(e);
        } catch (const std::exception&) {
            // A single space marks a failure without a reason. It is non-empty for the test below,
            // but trimming removes it from the message.
            failure = QStringLiteral(" ");
        }
    }
    if (failure.isEmpty())
        MessageService::information(this, QStringLiteral("数据恢复成功!"), QStringLiteral("警告"));
    else
        MessageService::information(this,
                                    QStringLiteral("数据恢复失败!") +
                                        (failure.trimmed().isEmpty() ? QString() : "\n" + failure.trimmed()),
                                    QStringLiteral("警告"));
    readFiles();
}
