#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "app/Session.h"

class Database;
class ImportPlan;

// What an import wrote.
struct ImportSummary {
    int added = 0;     // records (opening stock: lines) added
    int updated = 0;   // records changed
    int skipped = 0;   // refused rows left out
    int barcodes = 0;  // barcodes written
    QStringList bills; // opening-stock bills written
    bool cancelled = false;
    QString failure;   // why nothing was written
    bool written() const { return !cancelled && failure.isEmpty(); }
    // The sentence the user reads.
    QString text() const;
};

// Writes what a plan holds through the master stores (and opening stock
// through the bill service), all in one transaction: cancelled or failed,
// nothing of it stays.
class ImportWriter {
public:
    ImportWriter(Database& db, const Session& session) : m_db(db), m_session(session) {}

    // `progress(done, total)` is called as records are written; false from
    // it cancels the import.
    ImportSummary write(const ImportPlan& plan, const std::function<bool(int done, int total)>& progress = {});

private:
    Database& m_db;
    Session m_session;
};
