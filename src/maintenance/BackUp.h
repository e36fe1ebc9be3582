#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class TfrmData;

// "数据库备份" (mode 1) and "数据恢复" (mode 2): drives, the folders of
// the chosen one, the database files ("*.MDB" in any letter case; a shop on
// a server: its backups, "*.dump") of the
// folder shown; the backup goes into that folder, the restore takes the
// file chosen.
class TfrmBackUp : public QDialog {
    Q_OBJECT
public:
    TfrmBackUp(TfrmData& data, int mode, QWidget* parent = nullptr);

    const QString& folder() const { return m_folder; }
    void showFolder(const QString& folder);
    QListWidget* files() const { return m_files; }

    // "数据备份(&B)" / "数据恢复(&R)".
    void backUp();
    void restore();

private:
    void readFiles();

    TfrmData& m_data;
    int m_mode;
    QString m_folder;
    QComboBox* m_drives;
    QLabel* m_path;
    QListWidget* m_folders;
    QListWidget* m_files;
    QStatusBar* m_status;
};
