#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "schema/LayoutRows.h"

class Database;

// A row of tFieldShow: the layout row as a new database ships it, and its key.
struct LayoutEntry : LayoutRow {
    int id = 0;
};

// The grid layouts kept in tFieldShow, one layout per key.
class LayoutStore {
public:
    static constexpr double kSizeSlotFirst = 38;  // size-column slots: 38 <= showId < 39
    static constexpr double kSizeSlotEnd = 39;

    explicit LayoutStore(Database& db) : m_db(db) {}

    // Shown rows by showId; with fields given, only those fields.
    QList<LayoutEntry> shownEntries(const QString& key, const QStringList& fields = {}) const;
    // Every row of the layout by showId.
    QList<LayoutEntry> allEntries(const QString& key) const;

    // Stores the order (showId 0, 1, ...) and widths of the given columns,
    // in one transaction. Size-column slots keep their showId.
    void saveOrder(const QString& key, const QList<QPair<QString, int>>& fieldsAndWidths);
    // Writes layout rows made from the data (a column per depot or month):
    // an existing row of the key and field takes the caption, showId,
    // width, footer and decimals given, keeping whether it is shown; a
    // missing one is added. One transaction.
    void ensureRows(const QList<LayoutRow>& rows);
    // Shows or hides the rows with these captions.
    void setShown(const QString& key, const QStringList& names, bool show);

    // Fills the size-column slots from the size grid: one slot per size
    // column position, captioned "尺码" (nothing for printBill) over the
    // size names of the row positions the statement returns ("--" where a
    // row has no size in that column).
    // Only the given column positions when some are given (a bill's), with
    // a column "--" for sizes no longer in the grid when asked; a position
    // without a free slot gets a new one.
    void buildSizeColumns(const QString& key, const QString& rowPositionSql, const QVariantList& params = {},
                          const QList<int>& columnPositions = {}, bool unplacedColumn = false);

private:
    QList<LayoutEntry> read(const QString& sql, const QVariantList& params) const;
    Database& m_db;
};
