/*
 * Reads the figure groups on a background thread, on its own connection to the local database file
 * or to a server. compute() opens that connection lazily, fills each requested group in a fixed
 * order and emits it. It checks the shared run counter before each group and returns once a newer
 * run exists.
 */
#include "TodayWorker.h"

#include "TodayStore.h"
#include "app/Database.h"
#include "app/DbError.h"

#include <QFile>
#include <sys/stat.h>

namespace {
// Which file is at the path now: a restore puts another one there.
qint64 fileId(const QString& path) {
    struct stat st {};
    // Returns the file's inode number, or -1 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}
}  // namespace

TodayWorker::TodayWorker(const QString& databasePath, const QString& key, std::shared_ptr<std::atomic<int>> latest)
    : m_path(databasePath), m_key(key), m_latest(std::move(latest)) {}

TodayWorker::~TodayWorker() = default;

const QList<TodayFigures::Group>& TodayWorker::groupOrder() {
    static const QList<TodayFigures::Group> order = {TodayFigures::TodayGroup, TodayFigures::MoneyGroup,
                                                     TodayFigures::StockGroup, TodayFigures::MonthGroup,
                                                     TodayFigures::AttentionGroup};
    return order;
}

void TodayWorker::compute(int run, const QDate& day, int coverDays, int groups) {
    if (stale(run)) return;
    try {
        // A server connection is never reopened for a file change, since id stays 0.
        const qint64 id = m_server ? 0 : fileId(m_path);
        // A different inode at the path means a new file, so the old connection is dropped and
        // reopened below.
        if (m_db && id != m_fileId) m_db.reset();
        if (!m_db) {
            auto db = std::make_unique<Database>();
            if (m_server)
                db->openServer(ServerEngine::connect(*m_server, m_password));
            else
                db->open(m_path, m_key);
            m_db = std::move(db);
            m_fileId = id;
        }
        TodayStore store(*m_db);
        // Groups come in groupOrder(); the bits not in groups are skipped.
        for (TodayFigures::Group g : groupOrder()) {
            if (!(groups & g)) continue;
            if (stale(run)) return;
            TodayFigures f;
            f.day = day;
            f.coverDays = coverDays;
            store.fill(f, g);
            // Each group is sent as soon as it is read, as a separate TodayFigures holding only
            // that group.
            emit groupReady(run, int(g), f);
        }
    } catch (const std::exception& e) {
        // the file may have been replaced (a restore): open it afresh next time
        m_db.reset();
        emit failed(run, QString::fromUtf8(e.what()));
    }
}
