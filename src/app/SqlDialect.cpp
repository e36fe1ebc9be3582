#include "SqlDialect.h"

namespace SqlDialect {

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
            out += '$' + QString::number(++number);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace SqlDialect
