#include "KeysetPaging.h"

namespace KeysetPaging {
namespace {

// Rows strictly after `values` in the columns of `key` from `first` on, as
// one condition (empty: none is, the key being equal to the end).
Condition laterIn(const QList<KeyColumn>& key, const QVariantList& values, int first) {
    if (first >= key.size()) return {};
    const KeyColumn& k = key[first];
    const QVariant& v = values.value(first);
    const bool null = v.isNull();
    Condition later;  // this column alone places the row after
    if (!k.descending)
        later = null ? Condition{k.expression + " IS NOT NULL", {}} : Condition{k.expression + " > ?", {v}};
    else if (!null)
        later = {"(" + k.expression + " < ? OR " + k.expression + " IS NULL)", {v}};
    const Condition equal = null ? Condition{k.expression + " IS NULL", {}} : Condition{k.expression + " = ?", {v}};
    const Condition rest = laterIn(key, values, first + 1);
    Condition out;
    if (!rest.sql.isEmpty())
        out = {"(" + equal.sql + " AND " + rest.sql + ")", equal.params + rest.params};
    if (later.sql.isEmpty()) return out;
    if (out.sql.isEmpty()) return later;
    return {"(" + later.sql + " OR " + out.sql + ")", later.params + out.params};
}

}  // namespace

QList<Condition> after(const QList<KeyColumn>& key, const QVariantList& values) {
    if (values.isEmpty() || key.isEmpty()) return {{"1 = 1", {}}};
    const KeyColumn& k = key.first();
    const QString& e = k.expression;
    const QVariant& v = values.first();
    const Condition rest = laterIn(key, values, 1);
    QList<Condition> out;
    if (v.isNull()) {
        // Within the nulls, then (ascending) every value.
        if (!rest.sql.isEmpty()) out << Condition{e + " IS NULL AND " + rest.sql, rest.params};
        if (!k.descending) out << Condition{e + " IS NOT NULL", {}};
        return out;
    }
    // A range of the first column (its index reads from the value on),
    // then (descending) its nulls.
    const QString range = e + (k.descending ? " <= ?" : " >= ?");
    const QString beyond = e + (k.descending ? " < ?" : " > ?");
    if (rest.sql.isEmpty())
        out << Condition{beyond, {v}};
    else
        out << Condition{range + " AND (" + beyond + " OR (" + e + " = ? AND " + rest.sql + "))",
                         QVariantList{v, v, v} + rest.params};
    if (k.descending) out << Condition{e + " IS NULL", {}};
    return out;
}

QString orderBy(const QList<KeyColumn>& key) {
    QStringList parts;
    for (const KeyColumn& k : key) parts << (k.descending ? k.expression + " DESC" : k.expression);
    return parts.join(", ");
}

}  // namespace KeysetPaging
