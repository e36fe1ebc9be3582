#include "MaintenanceStore.h"

#include <QRegularExpression>

#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/DatabaseSetup.h"
#include "app/Transaction.h"

MaintenanceStore::Options MaintenanceStore::options() {
    const RecordSet row = m_db.query("SELECT SoftName, DotPrice, DotNum, DotMon FROM tSoftMessage LIMIT 1");
    Options o;
    if (row.isEmpty()) return o;
    o.softName = row.value(0, "SoftName").toString();
    o.priceDecimals = row.value(0, "DotPrice").toInt();
    o.quantityDecimals = row.value(0, "DotNum").toInt();
    o.moneyDecimals = row.value(0, "DotMon").toInt();
    return o;
}

void MaintenanceStore::saveOptions(const Options& o) {
    m_db.exec("UPDATE tSoftMessage SET SoftName = ?, DotPrice = ?, DotNum = ?, DotMon = ?",
              {o.softName, o.priceDecimals, o.quantityDecimals, o.moneyDecimals});
}

QString MaintenanceStore::databaseVersion() {
    return m_db.scalar("SELECT DBVersion FROM tSoftMessage LIMIT 1").toString();
}

QStringList MaintenanceStore::initialisationSteps() {
    return m_db.query("SELECT Action FROM tClearData WHERE F_Flag <> 0 ORDER BY id").texts(0);
}

void MaintenanceStore::initialise(const QStringList& steps) {
    const RecordSet all = m_db.query("SELECT Action, SQL FROM tClearData ORDER BY id");
    QStringList statements;
    for (const QString& step : steps) {
        int row = -1;
        for (int r = 0; r < all.rowCount() && row < 0; ++r)
            if (all.value(r, 0).toString() == step) row = r;
        if (row < 0) continue;
        // Running the statements the step keeps is what this step is for.
        const QStringList pieces = all.value(row, 1).toString().split(';');
        for (int i = 0; i + 1 < pieces.size(); ++i)
            if (!pieces[i].trimmed().isEmpty()) statements << pieces[i];
    }
    auto run = [&] {
        for (const QString& sql : statements) m_db.exec(sql);
    };
    Transaction tx(m_db);
    // Bills cleared by the thousand: the stock ledger is built again after
    // them instead of following each line.
    const bool bills =
        statements.join(' ').contains(QRegularExpression("\\bt(Bill|Retail)", QRegularExpression::CaseInsensitiveOption));
    if (bills)
        LotLedger::withoutLog(m_db, run);
    else
        run();
    DatabaseSetup::rebuildSizeViews(m_db);
    tx.commit();
}
