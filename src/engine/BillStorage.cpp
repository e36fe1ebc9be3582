/*
 * Looks up a field's column by scanning the head or line list in order and returns the first
 * match, or an empty string when the list has none.
 */
#include "BillStorage.h"

QString BillStorage::headColumn(HeadField field) const {
    for (const HeadColumn& c : head)
        if (c.field == field) return c.column;
    return {};
}

QString BillStorage::lineColumn(LineField field) const {
    for (const LineColumn& c : lines)
        if (c.field == field) return c.column;
    return {};
}
