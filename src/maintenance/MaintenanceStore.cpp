/*
 * Reads and saves the shop's settings from tSoftMessage and ShopOptionsStore, reports the database
 * version, and runs the clearing steps stored in tClearData. saveSettings and initialise each run
 * in one Transaction and write an audit entry; saveSettings writes it only when the settings text
 * changed. Steps are classified by the tables their DELETE statements name. Clearing the records
 * bills refer to also pulls in every step that clears bills.
 */
#include "MaintenanceStore.h"

#include <QRegularExpression>

#include "app/AuditTrail.h"
#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/DatabaseSetup.h"
#include "app/Transaction.h"
#include "engine/ShopOptionsStore.h"

MaintenanceStore::Options MaintenanceStore::options() {
    const RecordSet row = m_db.query("SELECT SoftName, DotPrice, DotNum, DotMon FROM tSoftMessage LIMIT 1");
    Options o;
    // With no tSoftMessage row, the default Options are returned.
    if (row.isEmpty()) return o;
    o.softName = row.value(0, "SoftName").toString();
    o.priceDecimals = row.value(0, "DotPrice").toInt();
    o.quantityDecimals = row.value(0, "DotNum").toInt();
    o.moneyDecimals = row.value(0, "DotMon").toInt();
    return o;
}

namespace {
// One line per setting in a fixed order. Comparing two of these texts is how saveSettings tells
// whether anything changed.
QString describe(const MaintenanceStore::Options& o, const ShopOptions& bill) {
    const auto yesNo = [](bool on) { return on ? QStringLiteral("是") : QStringLiteral("否"); };
    return QStringList{QStringLiteral("软件名称：") + o.softName,
                       QStringLiteral("单价小数位数：") + QString::number(o.priceDecimals),
                       QStringLiteral("数量小数位数：") + QString::number(o.quantityDecimals),
                       QStringLiteral("金额小数位数：") + QString::number(o.moneyDecimals),
                       QStringLiteral("库存为负时提示：") + yesNo(bill.asksNegativeStock),
                       QStringLiteral("收银时结算：") + yesNo(bill.checkoutSettles),
                       QStringLiteral("收银结算账户：") + bill.checkoutAccount,
                       QStringLiteral("零售默认客户：") + bill.walkInCustomer,
                       QStringLiteral("期初日期：") + bill.openingDay.toString(Qt::ISODate)}
        .join('\n');
}
}  // namespace

void MaintenanceStore::saveSettings(const Options& o, const ShopOptions& bill) {
    Transaction tx(m_db);
    ShopOptionsStore shop(m_db);
    const ShopOptions stored = shop.load();
    // The opening-day checks run only when the day changes. A throw here, inside the transaction,
    // leaves nothing saved.
    if (bill.openingDay != stored.openingDay) {
        // Opening documents are dated on the day: it moves only while there are none.
        if (shop.hasOpeningDocuments())
            throw DbError(QStringLiteral("已有期初单据，不能修改期初日期！请先删除期初单据。"));
        if (std::optional<QString> refusal = shop.openingDayRefusal(bill.openingDay)) throw DbError(*refusal);
    }
    const QString before = describe(options(), stored);
    saveOptions(o);
    ShopOptionsStore(m_db).save(bill);
    // The text after the change is read back from the database, not built from the arguments.
    const QString after = describe(options(), ShopOptionsStore(m_db).load());
    if (after != before) {
        AuditEntry entry;
        entry.action = AuditTrail::Options;
        entry.before = before;
        entry.after = after;
        AuditTrail(m_db).write(entry);
    }
    tx.commit();
}

void MaintenanceStore::saveOptions(const Options& o) {
    // There is no WHERE clause, so every tSoftMessage row is updated, while options() reads only
    // one.
    m_db.exec("UPDATE tSoftMessage SET SoftName = ?, DotPrice = ?, DotNum = ?, DotMon = ?",
              {o.softName, o.priceDecimals, o.quantityDecimals, o.moneyDecimals});
}

QString MaintenanceStore::databaseVersion() {
    return m_db.scalar("SELECT DBVersion FROM tSoftMessage LIMIT 1").toString();
}

namespace {
// What a step's statements delete, by table name.
MaintenanceStore::Step classify(const QString& caption, const QString& sql) {
    // Finds each "delete from <table>" with word boundaries, ignoring case. For example, "DELETE
    // FROM tGoods; delete from Dict_color" sets only removesWhatBillsName.
    static const QRegularExpression deletes("\\bdelete\\s+from\\s+(\\w+)", QRegularExpression::CaseInsensitiveOption);
    // Table names must match exactly once lowercased, so a table such as tBillDetail matches
    // neither list.
    static const QStringList bills = {"tbill", "tretail", "tbalance", "tfeiyong", "tcashmove", "tyingkui"};
    static const QStringList named = {"tgoods", "tcustom", "tprovider", "temployee", "tdepot",
                                      "dict_bank", "dict_color", "dict_size"};
    MaintenanceStore::Step step{caption};
    for (auto it = deletes.globalMatch(sql); it.hasNext();) {
        const QString table = it.next().captured(1).toLower();
        step.removesBills = step.removesBills || bills.contains(table);
        step.removesWhatBillsName = step.removesWhatBillsName || named.contains(table);
    }
    return step;
}
}  // namespace

QList<MaintenanceStore::Step> MaintenanceStore::initialisationSteps() {
    // Only rows with a non-zero F_Flag are offered, in id order.
    const RecordSet rows = m_db.query("SELECT Action, SQL FROM tClearData WHERE F_Flag <> 0 ORDER BY id");
    QList<Step> steps;
    for (int r = 0; r < rows.rowCount(); ++r)
        steps << classify(rows.value(r, 0).toString(), rows.value(r, 1).toString());
    return steps;
}

void MaintenanceStore::initialise(const QStringList& ticked) {
    // All rows are read, including unflagged ones, so the bill steps added below may be steps that
    // were never offered.
    const RecordSet all = m_db.query("SELECT Action, SQL FROM tClearData ORDER BY id");
    QStringList steps = ticked;
    bool needsBills = false;
    for (int r = 0; r < all.rowCount(); ++r)
        if (ticked.contains(all.value(r, 0).toString()))
            needsBills = needsBills || classify({}, all.value(r, 1).toString()).removesWhatBillsName;
    if (needsBills)
        for (int r = 0; r < all.rowCount(); ++r) {
            const QString caption = all.value(r, 0).toString();
            if (!steps.contains(caption) && classify(caption, all.value(r, 1).toString()).removesBills)
                steps.prepend(caption);
        }
    QStringList statements;
    for (const QString& step : std::as_const(steps)) {
        int row = -1;
        for (int r = 0; r < all.rowCount() && row < 0; ++r)
            if (all.value(r, 0).toString() == step) row = r;
        // A ticked caption not found in tClearData is skipped.
        if (row < 0) continue;
        // Running the statements the step keeps is what this step is for.
        const QStringList pieces = all.value(row, 1).toString().split(';');
        // Only pieces followed by a ';' run. "a; b;" runs a and b, while in "a; b" the text after
        // the last semicolon is dropped.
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
    // The size views are rebuilt after clearing, inside the same transaction.
    DatabaseSetup::rebuildSizeViews(m_db);
    AuditEntry entry;
    entry.action = AuditTrail::Initialise;
    // The summary lists the steps in run order, joined with the Chinese enumeration comma; before
    // holds one step per line.
    entry.summary = steps.join(QStringLiteral("、"));
    entry.before = steps.join('\n');
    AuditTrail(m_db).write(entry);
    tx.commit();
}
