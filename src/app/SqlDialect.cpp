#include "SqlDialect.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <QStringList>
#include <vector>

namespace SqlDialect {

namespace {
// Where the text outside quotes and comments ends, from `i`: the position
// of the next quote or comment start (or the end).
int codeEnd(const QString& sql, int i) {
    const int n = sql.size();
    for (; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') return i;
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') return i;
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') return i;
    }
    return n;
}

// The end (one past) of the quoted text or comment starting at `i`.
int quotedEnd(const QString& sql, int i) {
    const int n = sql.size();
    const QChar c = sql[i];
    if (c == '-') {
        const int end = sql.indexOf('\n', i);
        return end < 0 ? n : end;
    }
    if (c == '/') {
        const int end = sql.indexOf("*/", i + 2);
        return end < 0 ? n : end + 2;
    }
    for (int j = i + 1; j < n; ++j)
        if (sql[j] == c) {
            if (j + 1 < n && sql[j + 1] == c) {
                ++j;
                continue;
            }
            return j + 1;
        }
    return n;
}

QString rewordCode(QString code) {
    static const QRegularExpression bracketed(R"(\[([A-Za-z_][A-Za-z0-9_]*)\])");
    static const QRegularExpression nocase(R"(\s+COLLATE\s+NOCASE\b)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression chinese(R"(\bCOLLATE\s+CHINESE\b)", QRegularExpression::CaseInsensitiveOption);
    // IS [NOT] compares any two values on the file; on the server only with NULL.
    static const QRegularExpression isNot(R"(\bIS\s+NOT\s+(?!NULL\b|DISTINCT\b|TRUE\b|FALSE\b))",
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression is(R"(\bIS\s+(?!NOT\b|NULL\b|DISTINCT\b|TRUE\b|FALSE\b))",
                                       QRegularExpression::CaseInsensitiveOption);
    // The file's engine takes ON after CROSS JOIN (a join in the order written).
    static const QRegularExpression crossOn(R"(\bCROSS\s+JOIN\b(?=\s+\w+(?:\s+(?!ON\b)\w+)?\s+ON\b))",
                                            QRegularExpression::CaseInsensitiveOption);
    code.replace(crossOn, "JOIN");
    // The file engine's INTEGER is 64 bits and its REAL a double: so are the server's casts.
    static const QRegularExpression asInteger(R"(\bAS\s+INTEGER\b)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression asReal(R"(\bAS\s+REAL\b)", QRegularExpression::CaseInsensitiveOption);
    code.replace(asInteger, "AS BIGINT");
    code.replace(asReal, "AS DOUBLE PRECISION");
    // The file engine's index hints; the server plans for itself.
    static const QRegularExpression hint(R"(\s+(?:NOT\s+INDEXED|INDEXED\s+BY\s+\w+)\b)",
                                         QRegularExpression::CaseInsensitiveOption);
    code.replace(hint, QString());
    code.replace(bracketed, "\\1");
    code.replace(nocase, QString());
    code.replace(chinese, "COLLATE \"zh-x-icu\"");
    code.replace(isNot, "IS DISTINCT FROM ");
    code.replace(is, "IS NOT DISTINCT FROM ");
    return code;
}
// Every subquery in FROM or JOIN gets a name where it has none (the
// server, before version 16, refuses one without): " AS sq1", " AS sq2"...
QString namedSubqueries(const QString& sql) {
    static const QStringList follows = {"WHERE", "GROUP", "ORDER", "UNION", "LIMIT", "JOIN", "LEFT", "RIGHT",
                                        "INNER", "CROSS", "ON", "HAVING", "EXCEPT", "INTERSECT", "OFFSET",
                                        "FULL", "NATURAL", "WINDOW"};
    QString out;
    out.reserve(sql.size() + 16);
    QList<bool> opened;  // per open parenthesis: a subquery of FROM or JOIN
    int named = 0;
    const int n = sql.size();
    auto lastWord = [&out]() {
        int end = out.size();
        while (end > 0 && out[end - 1].isSpace()) --end;
        int start = end;
        while (start > 0 && (out[start - 1].isLetterOrNumber() || out[start - 1] == '_')) --start;
        return out.mid(start, end - start).toUpper();
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"' || (c == '-' && i + 1 < n && sql[i + 1] == '-') ||
            (c == '/' && i + 1 < n && sql[i + 1] == '*')) {
            const int end = quotedEnd(sql, i);
            out += sql.mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == '(') {
            const QString word = lastWord();
            int j = i + 1;
            while (j < n && sql[j].isSpace()) ++j;
            const bool select = sql.mid(j, 6).compare("SELECT", Qt::CaseInsensitive) == 0;
            opened << ((word == "FROM" || word == "JOIN") && select);
            out += c;
            continue;
        }
        out += c;
        if (c != ')' || opened.isEmpty()) continue;
        if (!opened.takeLast()) continue;
        int j = i + 1;
        while (j < n && sql[j].isSpace()) ++j;
        int k = j;
        while (k < n && (sql[k].isLetterOrNumber() || sql[k] == '_')) ++k;
        const QString next = sql.mid(j, k - j).toUpper();
        if (next.isEmpty() ? (j >= n || sql[j] == ')' || sql[j] == ',' || sql[j] == ';') : follows.contains(next))
            out += QStringLiteral(" AS sq%1").arg(++named);
    }
    return out;
}
// A UNION ordered by an expression (a collation) is ordered from outside:
// the server orders a UNION by its result columns only.
QString unionOrderedOutside(const QString& sql) {
    int depth = 0, unionAt = -1, orderAt = -1;
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            i = quotedEnd(sql, i) - 1;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth != 0 || !(i == 0 || sql[i - 1].isSpace())) continue;
        if (sql.mid(i, 6).compare("UNION ", Qt::CaseInsensitive) == 0) unionAt = i, orderAt = -1;
        if (unionAt >= 0 && sql.mid(i, 9).compare("ORDER BY ", Qt::CaseInsensitive) == 0) orderAt = i;
    }
    if (unionAt < 0 || orderAt < 0) return sql;
    const QString order = sql.mid(orderAt);
    if (!order.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive)) return sql;
    return "SELECT * FROM (" + sql.left(orderAt).trimmed() + ") AS u " + order;
}

// Every ORDER BY term with its nulls where the file's engine puts them:
// before every value going up, after them going down (a server puts them
// the other way round). Terms that say where their nulls go are left.
QString nullsAsOnFile(const QString& sql) {
    static const QRegularExpression orderBy(R"(\GORDER\s+BY\b)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clauseEnd(
        R"(\G(LIMIT|OFFSET|FETCH|FOR|UNION|INTERSECT|EXCEPT|ROWS|RANGE|GROUPS|WINDOW)\b)",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression placed(R"(\bNULLS\s+(FIRST|LAST)\s*$)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression down(R"(\bDESC\s*$)", QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(sql.size() + 32);
    int depth = 0;
    std::vector<std::pair<int, int>> open;  // ORDER BY clauses open: their depth, where the term in out began
    auto endTerm = [&] {
        const int begin = open.back().second;
        int end = int(out.size());
        while (end > begin && out[end - 1].isSpace()) --end;
        const QString term = out.mid(begin, end - begin);
        if (!term.trimmed().isEmpty() && !placed.match(term).hasMatch())
            out.insert(end, down.match(term).hasMatch() ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST"));
    };
    const int n = sql.size();
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"' || (c == '-' && i + 1 < n && sql[i + 1] == '-') ||
            (c == '/' && i + 1 < n && sql[i + 1] == '*')) {
            const int end = quotedEnd(sql, i);
            out += sql.mid(i, end - i);
            i = end;
            continue;
        }
        const bool wordStart = c.isLetter() && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == '_'));
        if (!open.empty() && open.back().first == depth &&
            (c == ',' || c == ';' || (wordStart && clauseEnd.match(sql, i).hasMatch()))) {
            endTerm();
            if (c == ',') {
                out += c;
                open.back().second = int(out.size());
                ++i;
                continue;
            }
            open.pop_back();
        }
        if (c == ')') {
            while (!open.empty() && open.back().first == depth) {
                endTerm();
                open.pop_back();
            }
            --depth;
        }
        if (c == '(') ++depth;
        if (wordStart) {
            const QRegularExpressionMatch m = orderBy.match(sql, i);
            if (m.hasMatch()) {
                out += m.captured(0);
                i = m.capturedEnd(0);
                open.push_back({depth, int(out.size())});
                continue;
            }
        }
        out += c;
        ++i;
    }
    while (!open.empty()) {
        endTerm();
        open.pop_back();
    }
    return out;
}
}  // namespace

QString serverText(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 32);
    const int n = sql.size();
    for (int i = 0; i < n;) {
        const int end = codeEnd(sql, i);
        out += rewordCode(sql.mid(i, end - i));
        if (end >= n) break;
        const int quoted = quotedEnd(sql, end);
        out += sql.mid(end, quoted - end);
        i = quoted;
    }
    // Emptying a work table numbers its rows from 1 again, as the file's engine does.
    static const QRegularExpression emptied(R"(^\s*DELETE\s+FROM\s+(tTemp\w+)\s*;?\s*$)", QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch e = emptied.match(out);
    if (e.hasMatch()) return "TRUNCATE " + e.captured(1) + " RESTART IDENTITY";
    static const QRegularExpression orIgnore(R"(^\s*INSERT\s+OR\s+IGNORE\s+INTO\b)",
                                             QRegularExpression::CaseInsensitiveOption);
    if (orIgnore.match(out).hasMatch()) {
        out.replace(orIgnore, "INSERT INTO");
        out += " ON CONFLICT DO NOTHING";
    }
    return nullsAsOnFile(unionOrderedOutside(namedSubqueries(out)));
}

namespace {
const auto kIgnoreCase = QRegularExpression::CaseInsensitiveOption;

QString serverTable(const QString& sql) {
    // "CREATE TABLE [IF NOT EXISTS] name (columns)"
    static const QRegularExpression head(R"(^\s*CREATE\s+TABLE\s+(IF\s+NOT\s+EXISTS\s+)?(\w+)\s*\()", kIgnoreCase);
    const QRegularExpressionMatch m = head.match(sql);
    const int open = m.capturedEnd(0);
    const int close = sql.lastIndexOf(')');
    QStringList columns;
    QString key;
    for (QString c : sql.mid(open, close - open).split(',')) {
        c = c.trimmed();
        static const QRegularExpression integerKey(R"(^(\w+)\s+INTEGER\s+PRIMARY\s+KEY\b)", kIgnoreCase);
        const QRegularExpressionMatch k = integerKey.match(c);
        if (k.hasMatch()) {
            key = k.captured(1);
            c = key + " BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" + c.mid(k.capturedEnd(0));
        }
        static const QRegularExpression nocaseText(R"(\bTEXT\s+COLLATE\s+NOCASE\b)", kIgnoreCase);
        static const QRegularExpression real(R"(\bREAL\b)", kIgnoreCase);
        static const QRegularExpression blob(R"(\bBLOB\b)", kIgnoreCase);
        static const QRegularExpression integer(R"(^(\w+)\s+INTEGER\b)", kIgnoreCase);
        c.replace(nocaseText, "CITEXT COLLATE \"C\"").replace(real, "DOUBLE PRECISION").replace(blob, "BYTEA");
        c.replace(integer, "\\1 BIGINT");
        columns << c;
    }
    // Rows are found by their number (the ledger's and the summary's updates
    // name the row they read): it is indexed, as the file's own rowid is.
    columns << (key.isEmpty() ? QStringLiteral("rowid BIGINT GENERATED BY DEFAULT AS IDENTITY UNIQUE")
                              : QStringLiteral("rowid BIGINT GENERATED ALWAYS AS (%1) STORED UNIQUE").arg(key));
    return "CREATE TABLE " + m.captured(1) + m.captured(2) + " (" + columns.join(", ") + ")";
}

// A key the file's engine numbers may also be written outright (a
// rebuilt ledger keeps its numbers); the next number drawn then goes on
// after the highest one written, never back below one drawn meanwhile.
QStringList serverKeyNumbering(const QString& table, const QString& key) {
    // One function for every such table: the table is the trigger's own,
    // the key column its argument (a name of the program's definitions,
    // \w+ only), both quoted as names by format().
    return {"CREATE OR REPLACE FUNCTION tarlo_keep_key_numbering() RETURNS trigger LANGUAGE plpgsql AS $fn$"
            " DECLARE s text := pg_get_serial_sequence(quote_ident(TG_TABLE_NAME), TG_ARGV[0]); m bigint; v bigint;"
            " BEGIN EXECUTE format('SELECT MAX(%I) FROM %I', TG_ARGV[0], TG_TABLE_NAME) INTO m;"
            " EXECUTE format('SELECT last_value FROM %s', s) INTO v;"
            " IF m > v THEN PERFORM setval(s, m); END IF; RETURN NULL; END $fn$",
            "CREATE TRIGGER " + table + "_keys AFTER INSERT ON " + table +
                " FOR EACH STATEMENT EXECUTE FUNCTION tarlo_keep_key_numbering(" + key.toLower() + ")"};
}

QStringList serverTrigger(const QRegularExpressionMatch& m) {
    const QString name = m.captured("name"), when = m.captured("when").trimmed();
    const bool before = m.captured("time").compare("BEFORE", Qt::CaseInsensitive) == 0;
    QString body = m.captured("body").trimmed();
    static const QRegularExpression raise(R"(SELECT\s+RAISE\s*\(\s*ABORT\s*,\s*('(?:[^']|'')*')\s*\))", kIgnoreCase);
    body.replace(raise, "RAISE EXCEPTION \\1");
    body = serverText(body);
    if (!body.endsWith(';')) body += ';';
    const QString result = before ? "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW;" : "RETURN NULL;";
    return {"CREATE OR REPLACE FUNCTION " + name + "_fn() RETURNS trigger LANGUAGE plpgsql AS $fn$ BEGIN " + body +
                " " + result + " END $fn$",
            "CREATE TRIGGER " + name + " " + m.captured("time") + " " + m.captured("event") + " ON " +
                m.captured("table") + " FOR EACH ROW" + (when.isEmpty() ? QString() : " WHEN (" + serverText(when) + ")") +
                " EXECUTE FUNCTION " + name + "_fn()"};
}
}  // namespace

QStringList serverStatements(const QString& sql) {
    static const QRegularExpression table(R"(^\s*CREATE\s+TABLE\b)", kIgnoreCase);
    static const QRegularExpression trigger(
        R"(^\s*CREATE\s+TRIGGER\s+(?:IF\s+NOT\s+EXISTS\s+)?(?<name>\w+)\s+(?<time>BEFORE|AFTER)\s+)"
        R"((?<event>INSERT|DELETE|UPDATE(?:\s+OF\s+[\w\s,]+?)?)\s+ON\s+(?<table>\w+)\s*)"
        R"((?:WHEN\s+(?<when>.*?))?\s*\bBEGIN\b(?<body>.*)\bEND\s*;?\s*$)",
        kIgnoreCase | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression dropTrigger(R"(^\s*DROP\s+TRIGGER\s+(?:IF\s+EXISTS\s+)?(\w+)\s*;?\s*$)", kIgnoreCase);
    if (table.match(sql).hasMatch()) {
        QStringList out{serverTable(sql)};
        static const QRegularExpression keyed(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\w+)\s*\((?:.*?,)?\s*(\w+)\s+INTEGER\s+PRIMARY\s+KEY\b)",
                                              kIgnoreCase | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch k = keyed.match(sql);
        if (k.hasMatch()) out += serverKeyNumbering(k.captured(1), k.captured(2));
        return out;
    }
    // An index keeps its nulls where the statements order them (as on the
    // file: first going up), so that an ORDER BY still reads through it.
    static const QRegularExpression index(
        R"(^\s*(CREATE\s+(?:UNIQUE\s+)?INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?\w+\s+ON\s+\w+\s*)\(([^()]*)\)(.*)$)",
        kIgnoreCase | QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch x = index.match(sql); x.hasMatch()) {
        QStringList columns;
        static const QRegularExpression down(R"(\bDESC\s*$)", kIgnoreCase);
        for (const QString& c : x.captured(2).split(',')) {
            const QString column = c.trimmed();
            columns << column + (down.match(column).hasMatch() ? " NULLS LAST" : " NULLS FIRST");
        }
        return {serverText(x.captured(1)) + "(" + columns.join(", ") + ")" + serverText(x.captured(3))};
    }
    const QRegularExpressionMatch t = trigger.match(sql);
    if (t.hasMatch()) return serverTrigger(t);
    const QRegularExpressionMatch d = dropTrigger.match(sql);
    if (d.hasMatch()) return {"DROP FUNCTION IF EXISTS " + d.captured(1) + "_fn() CASCADE"};
    return {serverText(sql)};
}

QStringList beginWrite(Engine engine) {
    // The lock's number is the shop's own: any fixed number no other program uses.
    if (engine == Engine::Server) return {"BEGIN", "SELECT pg_advisory_xact_lock(7460113)"};
    return {"BEGIN IMMEDIATE"};
}

bool isUniqueViolation(Engine engine, int code) {
    // 23505: unique_violation; 2067: SQLITE_CONSTRAINT_UNIQUE, 1555: its primary key.
    return engine == Engine::Server ? code == 23505 : code == 2067 || code == 1555;
}

QString tableExists(Engine engine) {
    return engine == Engine::Server
               ? "SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"
                 " AND lower(table_name) = lower(?)"
               : "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?";
}

QString tableNames(Engine engine) {
    return engine == Engine::Server
               ? "SELECT table_name AS name FROM information_schema.tables WHERE table_schema = current_schema()"
                 " AND table_type = 'BASE TABLE' ORDER BY table_name"
               : "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                 " ORDER BY name";
}

QString openCursor(const QString& name, const QString& select) {
    return "DECLARE " + name + " NO SCROLL CURSOR FOR " + select;
}

QString fetchCursor(const QString& name, int rows) {
    return QString("FETCH FORWARD %1 FROM %2").arg(rows).arg(name);
}

QString closeCursor(const QString& name) {
    return "CLOSE " + name;
}

// A bill's hold is a session lock of the server's: the shop's own class
// number (beside the write lock's) and the code's hash, folded as codes
// compare. Two codes of one hash share a hold, which only makes a counter
// wait for the other bill.
QString holdBill(Engine engine) {
    return engine == Engine::Server ? "SELECT pg_try_advisory_lock(7460114, hashtext(lower(?)))" : QString();
}

QString releaseBill(Engine engine) {
    return engine == Engine::Server ? "SELECT pg_advisory_unlock(7460114, hashtext(lower(?)))" : QString();
}

QString billHolder(Engine engine) {
    return engine == Engine::Server
               ? "SELECT a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid"
                 " WHERE l.locktype = 'advisory' AND l.classid = 7460114"
                 " AND l.objid = hashtext(lower(?))::oid AND l.objsubid = 2 AND l.granted"
                 " AND l.pid <> pg_backend_pid() LIMIT 1"
               : QString();
}

QString nameConnection(Engine engine) {
    return engine == Engine::Server ? "SELECT set_config('application_name', ?, false)" : QString();
}

int rowsPerInsert(Engine engine, int columns) {
    columns = std::max(1, columns);
    return engine == Engine::Server ? std::max(1, std::min(1000, 65535 / columns)) : std::max(1, std::min(100, 999 / columns));
}

int rowsPerUpdate(Engine engine) {
    return engine == Engine::Server ? 200 : 1;
}

QString updateRowsSql(Engine engine, const QString& table, const QString& key, const QStringList& columns, int rows,
                      bool add) {
    auto name = [](const QString& typed) { return typed.section(' ', 0, 0); };
    const QString keyName = name(key);
    QStringList sets;
    if (engine == Engine::File || rows <= 1) {
        for (const QString& c : columns) sets << name(c) + " = " + (add ? name(c) + " + ?" : QStringLiteral("?"));
        return "UPDATE " + table + " SET " + sets.join(", ") + " WHERE " + keyName + " = ?";
    }
    // UPDATE ... FROM a list of values; the first row names each value's
    // type (a bound value is text to the server until told).
    static const QHash<QString, QString> types = {{"INTEGER", "BIGINT"}, {"REAL", "DOUBLE PRECISION"},
                                                  {"TEXT", "TEXT"}, {"BLOB", "BYTEA"}};
    QStringList names, first;
    for (const QString& c : columns + QStringList{key}) {
        names << name(c);
        first << "CAST(? AS " + types.value(c.section(' ', 1, 1).toUpper(), "TEXT") + ")";
        if (c != key) sets << name(c) + " = " + (add ? "t." + name(c) + " + " : QString()) + "v." + name(c);
    }
    QStringList values{"(" + first.join(", ") + ")"};
    const QString plain = "(" + QStringList(names.size(), "?").join(", ") + ")";
    for (int r = 1; r < rows; ++r) values << plain;
    return "UPDATE " + table + " AS t SET " + sets.join(", ") + " FROM (VALUES " + values.join(", ") + ") AS v(" +
           names.join(", ") + ") WHERE t." + keyName + " = v." + keyName;
}

QString numberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int number = 0;
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            // Copy the quoted text whole; a doubled quote is one quote inside it.
            out += c;
            int j = i + 1;
            while (j < n) {
                out += sql[j];
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        out += sql[++j];
                    } else {
                        break;
                    }
                }
                ++j;
            }
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const int end = sql.indexOf('\n', i);
            const int stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int end = sql.indexOf("*/", i + 2);
            const int stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '?') {
            // "?NNN" names its value by number; a plain "?" takes the next one.
            int j = i + 1;
            while (j < n && sql[j].isDigit()) ++j;
            if (j > i + 1) {
                const int named = sql.mid(i + 1, j - i - 1).toInt();
                number = qMax(number, named);
                out += '$' + QString::number(named);
                i = j - 1;
            } else {
                out += '$' + QString::number(++number);
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace SqlDialect
