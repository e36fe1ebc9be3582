#pragma once

#include <QString>

class Database;

// The receipt settings: the one tPrint row.
struct ReceiptSettings {
    enum Channel { Port = 0, Driver = 1 };  // "LPT1端口打印", "Windows驱动打印"

    bool stored = false;  // a row exists
    QString title;
    QString address;
    QString phone;
    QString memo;
    bool printing = false;  // ifPrint
    bool bold = false;      // ifBold: the title held apart (32-column form)
    bool drawer = false;    // ifCash: open the cash drawer with a port receipt
    int channel = Port;
    int paperWidth = 58;  // 58: 32 columns; anything else: 40
    int paperHeight = 0;  // driver channel: the step between lines

    int columns() const { return paperWidth == 58 ? 32 : 40; }

    // The stored row (defaults without one).
    static ReceiptSettings read(Database& db);
    // Appends or updates the one row with every value.
    static void save(Database& db, const ReceiptSettings& settings);
    // Stores only whether receipts print (the row is made when missing).
    static void setPrinting(Database& db, bool on);
};
