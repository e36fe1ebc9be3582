#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <array>
#include <functional>

class Database;

// Moving a shop between engines: from its file to a server database and
// back. Every table is copied as it stands, the lot ledger and the movement
// summary with it, in one transaction on the target, while the source is
// held still (its write lock: no counter writes during the copy).
namespace ShopMove {

// The rows of every table copied, by table name.
using TableRows = QMap<QString, qint64>;

// What a shop's bills come to: per bill code, a digest of its head and its
// lines in every bill table, whatever order the engine reads them in.
struct BillDigest {
    std::array<quint64, 3> sums{};
    qint64 rows = 0;
    bool operator==(const BillDigest& o) const { return sums == o.sums && rows == o.rows; }
    bool operator!=(const BillDigest& o) const { return !(*this == o); }
};
using BillDigests = QHash<QString, BillDigest>;
BillDigests billDigests(Database& db);

// `progress` hears each table as it starts and the rows it has so far.
using Progress = std::function<void(const QString& table, qint64 rows)>;

// Copies the shop open on `from` into `to`, which must hold no table at all
// (a new file, an empty server database): lays the shop's tables down there
// and fills them with every row of the source. Then compares the rows of
// every table and the digest of every bill on both sides. All or nothing on
// the target. Throws DbError (a source that is no shop or not of this
// program's version, a target that is not empty, a difference found). The
// comparison covers the lot ledger's and the movement summary's totals too.
TableRows copy(Database& from, Database& to, const Progress& progress = {});

}  // namespace ShopMove
