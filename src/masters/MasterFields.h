#pragma once

#include <QList>

#include "MasterField.h"

// The field tables of the goods, customer, supplier and staff editors: what
// each editor shows and what an import of those records reads, with one
// caption and one rule per field.
namespace MasterFields {
QList<MasterField> goods();
QList<MasterField> customers();
QList<MasterField> suppliers();
QList<MasterField> employees();
// Contact and bank fields customers and suppliers share.
QList<MasterField> contactFields(const QString& webColumn);
}  // namespace MasterFields
