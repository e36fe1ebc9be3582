/*
 * Runs the SQL that the master lists share through a Database. Table and column names are joined
 * into the statement text, and every value is bound as a parameter. nextFreeCode combines a scan
 * query with codeExists and nextCode to propose an unused code. search builds its WHERE clause
 * from a Search, one optional filter at a time.
 */
#include "MasterTableStore.h"

#include "app/Database.h"

RecordSet MasterTableStore::list(const QString& statement, const QVariantList& params) {
    return m_db.query(statement, params);
}

bool MasterTableStore::codeOrNameExists(const QString& table, const QString& codeColumn, const QString& nameColumn,
                                        const QString& code, const QString& name) {
    // The scalar is null when no row matches, so one query answers for either the code or the
    // name.
    return !m_db
                .scalar("SELECT 1 FROM " + table + " WHERE " + codeColumn + " = ? OR " + nameColumn + " = ? LIMIT 1",
                        {code, name})
                .isNull();
}

bool MasterTableStore::codeExists(const QString& table, const QString& codeColumn, const QString& code) {
    return !m_db.scalar("SELECT 1 FROM " + table + " WHERE " + codeColumn + " = ? LIMIT 1", {code}).isNull();
}

QString MasterTableStore::nextFreeCode(const QString& table, const QString& codeColumn, const QString& last) {
    QString code = last.trimmed();
    // A saved last code is the starting point. Only when there is none is the table scanned.
    if (code.isEmpty()) {
        // The longest code is the highest of codes counted with leading zeros.
        code = m_db.scalar("SELECT " + codeColumn + " FROM " + table + " WHERE trim(" + codeColumn +
                           ") <> '' ORDER BY length(trim(" + codeColumn + ")) DESC, trim(" + codeColumn +
                           ") DESC LIMIT 1")
                   .toString()
                   .trimmed();
        // This is reached by an empty table, or by one whose codes are all blank.
        if (code.isEmpty()) return QStringLiteral("01");
    }
    // Bounded: a table cannot hold more codes than it has rows.
    const int rows = m_db.scalar("SELECT count(*) FROM " + table).toInt();
    // Example: last "A07" with A07 and A08 present gives A07 → A08 → A09, and A09 is returned.
    // nextCode never repeats a code, so rows + 1 checks always reach a free one.
    for (int i = 0; i <= rows && codeExists(table, codeColumn, code); ++i) code = nextCode(code);
    return code;
}

QString MasterTableStore::nextCode(const QString& code) {
    int digitsFrom = int(code.size());
    while (digitsFrom > 0 && code[digitsFrom - 1].isDigit() && code[digitsFrom - 1].unicode() < 128) --digitsFrom;
    if (digitsFrom == code.size()) return code + '1';
    QString next = code;
    int i = int(next.size()) - 1;
    while (i >= digitsFrom && next[i] == '9') next[i--] = '0';
    if (i < digitsFrom)
        next.insert(digitsFrom, '1');
    else
        next[i] = QChar(next[i].unicode() + 1);
    return next;
}

QList<BoundStatement> MasterTableStore::deleteByCode(const QString& table, const QString& codeColumn,
                                                     const QString& code) {
    return {{"DELETE FROM " + table + " WHERE " + codeColumn + " = ?", {code}}};
}

QString MasterTableStore::columnForCaption(const QString& layoutKey, const QString& table, const QString& caption) {
    // This reads the stored field name for the caption under the layout key.
    const QVariant field =
        m_db.scalar("SELECT field FROM tFieldShow WHERE TableName = ? AND name = ? LIMIT 1", {layoutKey, caption});
    // LIMIT 0 returns the table's columns without any rows. The name returned is the one the table
    // reports, not the stored text.
    const RecordSet columns = m_db.query("SELECT * FROM " + table + " LIMIT 0");
    const int index = columns.columnIndex(field.toString());
    return index < 0 ? QString() : columns.columns()[index];
}

RecordSet MasterTableStore::search(const Search& s) {
    // "1 = 1" lets each optional filter below start with AND.
    QString sql = "SELECT * FROM " + s.table + " WHERE " + (s.condition.isEmpty() ? QStringLiteral("1 = 1") : s.condition);
    QVariantList params;
    // The keyword filters only when a column is also given. The column is double-quoted, and
    // escapeLike with ESCAPE '\\' makes % and _ in the keyword match literally inside the %…%
    // wildcards.
    if (!s.keyword.isEmpty() && !s.column.isEmpty()) {
        sql += " AND \"" + s.column + "\" LIKE ? ESCAPE '\\'";
        params << "%" + escapeLike(s.keyword) + "%";
    }
    // A code prefix takes precedence over a name. It keeps rows whose kind is named by a tKind row
    // of the family whose code starts with the prefix.
    if (!s.kindCodePrefix.isEmpty()) {
        sql += " AND " + s.kindColumn + " IN (SELECT name FROM tKind WHERE TableName = ? AND code LIKE ? ESCAPE '\\')";
        params << s.kindFamily << escapeLike(s.kindCodePrefix) + "%";
    } else if (!s.kindName.isNull()) {
        sql += " AND " + s.kindColumn + " LIKE ? ESCAPE '\\'";
        params << "%" + escapeLike(s.kindName) + "%";
    }
    return m_db.query(sql + " ORDER BY id", params);
}
