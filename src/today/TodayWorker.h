#pragma once

#include <optional>

#include "app/ServerLink.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

#include "TodayFigures.h"

class Database;

// Reads the start page's figures on a thread of its own, through a
// connection of its own to the same file (opened on the first run, kept
// for the next), and hands each group over as soon as it is read. A newer
// run makes an older one stop after the group it is reading.
class TodayWorker : public QObject {
    Q_OBJECT
public:
    // `latest`: the number of the newest run asked for, shared with the asker.
    TodayWorker(const QString& databasePath, const QString& key, std::shared_ptr<std::atomic<int>> latest);
    ~TodayWorker() override;
    // The shop is on a server: the worker's own connection goes there.
    void setServer(const ServerSettings& settings, const QString& password) {
        m_server = settings;
        m_password = password;
    }

    // The order the groups are read in: the quick ones first.
    static const QList<TodayFigures::Group>& groupOrder();

public slots:
    // Reads the groups of `groups` (TodayFigures::Group bits) in groupOrder().
    void compute(int run, const QDate& day, int coverDays, int groups = TodayFigures::AllGroups);

signals:
    void groupReady(int run, int group, const TodayFigures& figures);
    // The run stopped on an engine error (the figures read so far stay).
    void failed(int run, const QString& message);

private:
    bool stale(int run) const { return run != m_latest->load(); }

    QString m_path, m_key;
    std::shared_ptr<std::atomic<int>> m_latest;
    std::unique_ptr<Database> m_db;
    qint64 m_fileId = -1;  // the file the connection is on
    std::optional<ServerSettings> m_server;
    QString m_password;
};
