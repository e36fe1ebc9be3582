/*
 * Reads and writes the receipt settings kept in the first row of tPrint. read falls back to the
 * struct's defaults when the table is empty. save and setPrinting each run in a transaction,
 * inserting the row when the table has none and otherwise updating it.
 */
#include "ReceiptSettings.h"

#include "app/Database.h"
#include "app/Transaction.h"

ReceiptSettings ReceiptSettings::read(Database& db) {
    ReceiptSettings s;
    const RecordSet row = db.query(
        "SELECT Title, Address, Phone, memoText, ifPrint, ifBold, ifCash, Type, paperWidth, paperHeight"
        " FROM tPrint LIMIT 1");
    // No row: every field keeps its default, and stored stays false.
    if (row.isEmpty()) return s;
    s.stored = true;
    s.title = row.value(0, 0).toString();
    s.address = row.value(0, 1).toString();
    s.phone = row.value(0, 2).toString();
    s.memo = row.value(0, 3).toString();
    s.printing = row.value(0, 4).toInt() != 0;
    s.bold = row.value(0, 5).toInt() != 0;
    s.drawer = row.value(0, 6).toInt() != 0;
    // Any stored Type other than Driver reads as Port.
    s.channel = row.value(0, 7).toInt() == Driver ? Driver : Port;
    // A NULL width reads as 58, the 32-column paper; a NULL height reads as 0 through toInt.
    s.paperWidth = row.value(0, 8).isNull() ? 58 : row.value(0, 8).toInt();
    s.paperHeight = row.value(0, 9).toInt();
    return s;
}

void ReceiptSettings::save(Database& db, const ReceiptSettings& s) {
    Transaction tx(db);
    // The values are in the column order of both statements, so the INSERT and the UPDATE share
    // one list.
    const QVariantList values{s.title,   s.address,           s.phone, s.memo,         s.printing ? 1 : 0,
                              s.bold ? 1 : 0, s.drawer ? 1 : 0, s.channel, s.paperWidth, s.paperHeight};
    // The UPDATE has no WHERE clause, so it writes every row, which keeps the one-row rule when
    // only one exists.
    if (db.scalar("SELECT count(*) FROM tPrint").toInt() == 0)
        db.exec(
            "INSERT INTO tPrint (Title, Address, Phone, memoText, ifPrint, ifBold, ifCash, Type, paperWidth,"
            " paperHeight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
    else
        db.exec(
            "UPDATE tPrint SET Title = ?, Address = ?, Phone = ?, memoText = ?, ifPrint = ?, ifBold = ?,"
            " ifCash = ?, Type = ?, paperWidth = ?, paperHeight = ?",
            values);
    tx.commit();
}

void ReceiptSettings::setPrinting(Database& db, bool on) {
    Transaction tx(db);
    if (db.scalar("SELECT count(*) FROM tPrint").toInt() == 0)
        db.exec("INSERT INTO tPrint (ifPrint, paperWidth, paperHeight, Type) VALUES (?, 58, 0, 0)", {on ? 1 : 0});
    else
        db.exec("UPDATE tPrint SET ifPrint = ?", {on ? 1 : 0});
    tx.commit();
}
