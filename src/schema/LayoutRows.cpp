/*
 * Turns the layout text format into LayoutRow records, and loads the copy built into the program's
 * resources. parse reads the text one line at a time. A bracketed line starts a layout key, and
 * each later line is one column of that key, written as field | caption | options. Any malformed
 * line throws with its 1-based line number. shipped parses the resource once and hands out the
 * same list on every later call.
 */
#include "LayoutRows.h"

#include <QFile>
#include <stdexcept>

namespace LayoutRows {

QList<LayoutRow> parse(const QString& text) {
    QList<LayoutRow> rows;
    QString key;
    // A column without an id= option gets the previous column's showId plus one, starting at 0 in
    // each layout. For example, ids 0 and 1, then id=10, then 11.
    double nextShowId = 0;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        auto fail = [&](const char* why) {
            throw std::runtime_error(QString("layouts line %1: %2").arg(i + 1).arg(why).toStdString());
        };
        if (line.startsWith('[')) {
            // A key needs something between the brackets: "[]" is too short. "[ ]" passes here but
            // trims to an empty key, so its first column then fails as "before any layout key".
            if (!line.endsWith(']') || line.size() < 3) fail("bad layout key");
            key = line.mid(1, line.size() - 2).trimmed();
            nextShowId = 0;
            continue;
        }
        if (key.isEmpty()) fail("column before any layout key");
        const QStringList f = line.split('|');
        // field | caption levels... are joined back: the caption itself uses "|".
        // Layout: field | caption | flags, where flags is the last cell.
        if (f.size() < 3) fail("expected: field | caption | options");
        LayoutRow row;
        row.tableName = key;
        row.field = f.first().trimmed();
        // Every cell between the first and the last is the caption. So "f | a | b | w=60" gives
        // the caption "a|b".
        row.name = f.mid(1, f.size() - 2).join('|').trimmed();
        row.showId = nextShowId;
        for (const QString& opt : f.last().split(' ', Qt::SkipEmptyParts)) {
            const int eq = opt.indexOf('=');
            const QString name = eq < 0 ? opt : opt.left(eq);
            const QString value = eq < 0 ? QString() : opt.mid(eq + 1);
            bool ok = true;
            if (name == "w")
                row.width = value.toInt(&ok);
            else if (name == "id")
                row.showId = value.toDouble(&ok);
            else if (name == "hidden")
                row.show = false;
            else if (name == "sum")
                row.sumField = 1;
            else if (name == "count")
                row.sumField = 2;
            else if (name == "button")
                row.showButton = 1;
            else if (name == "price")
                row.dotSize = 1;
            else if (name == "qty")
                row.dotSize = 2;
            else if (name == "money")
                row.dotSize = 3;
            else if (name == "yesno")
                row.dotSize = LayoutRow::kYesNo;
            else if (name == "ro")
                row.readOnly = true;
            else if (name == "cost")
                row.showMoney = true;
            else if (name == "color")
                row.color = value;
            else
                fail("unknown option");
            if (!ok) fail("bad number");
        }
        if (row.field.isEmpty()) fail("empty field");
        nextShowId = row.showId + 1;
        rows << row;
    }
    return rows;
}

const QList<LayoutRow>& shipped() {
    // A function-local static is initialised on the first call only. If the lambda throws, nothing
    // is kept, and the next call tries again.
    static const QList<LayoutRow> rows = [] {
        QFile file(":/schema/layouts.txt");
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("layouts resource missing");
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return rows;
}

}  // namespace LayoutRows
