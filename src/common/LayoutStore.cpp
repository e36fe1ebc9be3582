/*
 * Reads and writes grid layouts in the table tFieldShow, where one layout is every row sharing a
 * TableName key. read turns query rows into LayoutEntry values. Each write method runs its
 * statements in one Transaction committed at the end, though ensureRows returns early when nothing
 * differs. Size-column slots are rows whose showId lies in [38, 39). buildSizeColumns hides them
 * all, then fills the lowest hidden one per size column, inserting a row when none is free.
 */
#include "LayoutStore.h"

#include "app/Database.h"
#include "app/Transaction.h"

QList<LayoutEntry> LayoutStore::read(const QString& sql, const QVariantList& params) const {
    const RecordSet rows = m_db.query(sql, params);
    QList<LayoutEntry> out;
    out.reserve(rows.rowCount());
    for (int i = 0; i < rows.rowCount(); ++i) {
        LayoutEntry e;
        e.id = rows.value(i, "id").toInt();
        e.tableName = rows.value(i, "TableName").toString();
        e.field = rows.value(i, "field").toString();
        e.name = rows.value(i, "name").toString();
        // Any nonzero value counts as shown, but read-only needs exactly 1.
        e.show = rows.value(i, "show").toInt() != 0;
        e.showId = rows.value(i, "showId").toDouble();
        e.width = rows.value(i, "width").toInt();
        e.sumField = rows.value(i, "SumField").toInt();
        e.showButton = rows.value(i, "ShowButton").toInt();
        e.dotSize = rows.value(i, "DotSize").toInt();
        e.readOnly = rows.value(i, "ReadOnly").toInt() == 1;
        e.color = rows.value(i, "Color").toString();
        e.showMoney = rows.value(i, "showmoney").toInt() != 0;
        out << e;
    }
    return out;
}

QList<LayoutEntry> LayoutStore::shownEntries(const QString& key, const QStringList& fields) const {
    QString sql = "SELECT * FROM tFieldShow WHERE show = 1 AND TableName = ?";
    QVariantList params{key};
    // Each field adds one placeholder: ["a", "b"] gives "field IN (?, ?)" with params key, a, b.
    // An empty list adds no field filter.
    if (!fields.isEmpty()) {
        QStringList marks;
        for (const QString& f : fields) {
            marks << "?";
            params << f;
        }
        sql += " AND field IN (" + marks.join(", ") + ")";
    }
    // id breaks ties between equal showId values, so the order is stable.
    return read(sql + " ORDER BY showId, id", params);
}

QList<LayoutEntry> LayoutStore::allEntries(const QString& key) const {
    return read("SELECT * FROM tFieldShow WHERE TableName = ? ORDER BY showId, id", {key});
}

void LayoutStore::saveOrder(const QString& key, const QList<QPair<QString, int>>& fieldsAndWidths) {
    Transaction tx(m_db);
    for (int i = 0; i < fieldsAndWidths.size(); ++i) {
        const auto& [field, width] = fieldsAndWidths[i];
        // The list index becomes showId, except for rows already in the slot range. The width is
        // always written. A field the layout lacks matches no row and is skipped.
        m_db.exec(
            "UPDATE tFieldShow SET showId = CASE WHEN showId >= ? AND showId < ? THEN showId ELSE ? END,"
            " width = ? WHERE TableName = ? AND field = ?",
            {kSizeSlotFirst, kSizeSlotEnd, i, width, key, field});
    }
    tx.commit();
}

void LayoutStore::ensureRows(const QList<LayoutRow>& rows) {
    // Rows stored as asked already are left alone: a statistic that runs
    // again writes nothing (no transaction to commit).
    QList<LayoutRow> changed;
    for (const LayoutRow& r : rows) {
        const RecordSet stored = m_db.query(
            "SELECT name, showId, width, SumField, DotSize FROM tFieldShow WHERE TableName = ? AND field = ?",
            {r.tableName, r.field});
        // Only the caption, showId, width, footer and decimals are compared; show, colour and the
        // rest are not. A field stored twice (not exactly one row) counts as changed.
        const bool same = stored.rowCount() == 1 && stored.value(0, 0).toString() == r.name &&
                          stored.value(0, 1).toDouble() == r.showId && stored.value(0, 2).toInt() == r.width &&
                          stored.value(0, 3).toInt() == r.sumField && stored.value(0, 4).toInt() == r.dotSize;
        if (!same) changed << r;
    }
    if (changed.isEmpty()) return;
    Transaction tx(m_db);
    for (const LayoutRow& r : changed) {
        m_db.exec(
            "UPDATE tFieldShow SET name = ?, showId = ?, width = ?, SumField = ?, DotSize = ?"
            " WHERE TableName = ? AND field = ?",
            {r.name, r.showId, r.width, r.sumField, r.dotSize, r.tableName, r.field});
        // No row matched the update, so the row is inserted with all its fields.
        if (m_db.changes() == 0)
            m_db.exec(
                "INSERT INTO tFieldShow (TableName, field, name, show, showId, width, SumField, ShowButton,"
                " DotSize, ReadOnly, Color, showmoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {r.tableName, r.field, r.name, r.show ? 1 : 0, r.showId, r.width, r.sumField, r.showButton,
                 r.dotSize, r.readOnly ? 1 : 0, r.color, r.showMoney ? 1 : 0});
    }
    tx.commit();
}

void LayoutStore::setShown(const QString& key, const QStringList& names, bool show) {
    Transaction tx(m_db);
    for (const QString& name : names)
        m_db.exec("UPDATE tFieldShow SET show = ? WHERE name = ? AND TableName = ?", {show, name, key});
    tx.commit();
}

void LayoutStore::buildSizeColumns(const QString& key, const QString& rowPositionSql, const QVariantList& params,
                                   const QList<int>& columnPositions, bool unplacedColumn) {
    Transaction tx(m_db);
    // Hides every slot first, so each call fills slots from the lowest showId again.
    m_db.exec("UPDATE tFieldShow SET show = 0 WHERE TableName = ? AND showId >= ? AND showId < ?",
              {key, kSizeSlotFirst, kSizeSlotEnd});
    QList<QVariant> columns;
    if (columnPositions.isEmpty()) {
        // With no positions given, every distinct column position in Dict_size is used, in
        // ascending order.
        const RecordSet all = m_db.query("SELECT DISTINCT colPosition FROM Dict_size ORDER BY colPosition");
        for (int c = 0; c < all.rowCount(); ++c) columns << all.value(c, 0);
    } else {
        for (int c : columnPositions) columns << c;
    }
    const RecordSet rowPositions = m_db.query(rowPositionSql, params);
    auto useSlot = [&](const QString& field, const QString& caption, double newShowId) {
        // Takes the lowest hidden slot. The update below shows it, so the next call gets the next
        // one.
        QVariant slot = m_db.scalar(
            "SELECT id FROM tFieldShow WHERE TableName = ? AND show = 0 AND showId >= ? AND showId < ?"
            " ORDER BY showId, id LIMIT 1",
            {key, kSizeSlotFirst, kSizeSlotEnd});
        if (slot.isNull()) {
            // more positions than slots: one more, as the size editor makes them
            m_db.exec(
                "INSERT INTO tFieldShow (TableName, field, name, show, showId, width, SumField, DotSize)"
                " VALUES (?, ?, '', 0, ?, 50, 1, 2)",
                {key, field, newShowId});
            slot = m_db.scalar("SELECT last_insert_rowid()");
        }
        m_db.exec("UPDATE tFieldShow SET field = ?, name = ?, show = 1 WHERE id = ?", {field, caption, slot});
    };
    for (const QVariant& column : columns) {
        // Two row positions with sizes S and none give "尺码|S|--". For printBill the caption starts
        // empty, and the leading '|' is removed below.
        QString caption = key == "printBill" ? QString() : QStringLiteral("尺码");
        for (int r = 0; r < rowPositions.rowCount(); ++r) {
            const QVariant size = m_db.scalar(
                "SELECT sizeName FROM Dict_size WHERE rowPosition = ? AND colPosition = ? LIMIT 1",
                {rowPositions.value(r, 0), column});
            caption += "|" + (size.isNull() ? QStringLiteral("--") : size.toString());
        }
        if (caption.startsWith('|')) caption.remove(0, 1);
        // The field is the column position as text. A new slot's showId is "38." plus the
        // position, e.g. position 5 gives 38.5.
        useSlot(QString::number(column.toInt()), caption, QString("38.%1").arg(column.toInt()).toDouble());
    }
    // Sizes no longer in the size grid: one column after the others.
    if (unplacedColumn) useSlot(QStringLiteral("--"), QStringLiteral("--"), kSizeSlotEnd - 0.001);
    tx.commit();
}
