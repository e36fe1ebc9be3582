#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "masters/MasterField.h"

// What can be brought in from a spreadsheet, and the columns each kind
// reads. The master records' columns are their editors' fields (caption and
// rule); the rest (colours, sizes, barcodes, opening stock) are the
// import's own.
enum class ImportKind { Goods, Customers, Suppliers, Employees, OpeningStock };

struct ImportField {
    QString key;          // the editor's column, or the import's own key
    QString caption;      // the heading matched in the file and written in the template
    QStringList aliases;  // other headings taken for it
    bool required = false;  // a row needs it (a mapping must give it)
    QString example;      // the template's example value
    std::optional<MasterField> master;  // the editor's field it fills
};

struct ImportKindDef {
    ImportKind kind;
    QString title;         // "货品资料"
    QString templateName;  // the template's file name
    QList<ImportField> fields;
    // Index of a field by key, -1 when the kind has none.
    int indexOf(const QString& key) const;
};

namespace ImportKinds {

// The import's own keys.
inline const QString kColours = QStringLiteral("colours");
inline const QString kSizes = QStringLiteral("sizes");
inline const QString kBarcode = QStringLiteral("barcode");
inline const QString kGoods = QStringLiteral("goodsCode");
inline const QString kColour = QStringLiteral("colour");
inline const QString kSize = QStringLiteral("size");
inline const QString kDepot = QStringLiteral("depot");
inline const QString kNumber = QStringLiteral("number");
inline const QString kCost = QStringLiteral("cost");

const QList<ImportKindDef>& all();
const ImportKindDef& of(ImportKind kind);

// For each field of the kind, the file's column whose heading is its
// caption or one of its aliases (blanks and a trailing "：" ignored); -1
// where none is.
QList<int> matchColumns(const ImportKindDef& def, const QStringList& header);

}  // namespace ImportKinds
