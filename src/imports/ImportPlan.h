#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "ImportKinds.h"
#include "SheetReader.h"
#include "engine/ValueRules.h"

class Database;

// What becomes of one row of the file.
enum class RowStatus {
    Add,      // a new record
    Update,   // changes a stored record (its fields not in the file stay)
    Refused,  // not written; `reason` says why
    Empty     // a blank row: nothing to do
};

struct RowCheck {
    RowStatus status = RowStatus::Empty;
    QString reason;
};

// A master record to write, as the rows of the file make it.
struct PlannedRecord {
    bool update = false;
    QVariant key;         // what its store finds it by: the id, or the stored code
    QString code;
    QString name;
    QVariantList values;  // in the order of the store's columns
    // Goods: every colour and size code it is made in, stored ones first,
    // and the barcodes of its variants.
    QStringList colours;
    QStringList sizes;
    struct Barcode {
        QString code;
        QString colour;
        QString size;
        QString replaces;  // the barcode the variant has now (empty: none)
    };
    QList<Barcode> barcodes;
    QList<int> rows;  // the data rows it comes from
};

// A line of opening stock: a variant's quantity in a depot, at its cost.
struct OpeningStockRow {
    int row = -1;
    QString goods;
    QString colour;  // codes
    QString size;
    QString colourName;  // as a bill line names them
    QString sizeName;
    QString depot;       // name
    double number = 0;
    double cost = 0;
};

// The rows of a file checked against the shop: for each row whether it adds
// a record, updates one or is refused and why, and the records to write.
// Every value meets the rule its editor applies (MasterFieldRules) and the
// bills' value rules; nothing is written here.
class ImportPlan {
public:
    ImportPlan(Database& db, const ValueRules::Decimals& decimals) : m_db(db), m_decimals(decimals) {}

    // `mapping`: for each field of the kind, the file's column it is read
    // from, -1 for none.
    void build(ImportKind kind, const Sheet& sheet, const QList<int>& mapping);

    ImportKind kind() const { return m_kind; }
    // Why the file cannot be read as this kind at all (a key column not
    // given); empty when the rows were checked.
    const QString& mappingRefusal() const { return m_mappingRefusal; }
    const QList<RowCheck>& rows() const { return m_rows; }
    int count(RowStatus status) const;
    // The records of the rows not refused (master kinds).
    const QList<PlannedRecord>& records() const { return m_records; }
    // The opening stock rows not refused, by depot name.
    const QMap<QString, QList<OpeningStockRow>>& stockByDepot() const { return m_stock; }
    // Whether an import may go on: no refused row, or the user skips them,
    // and something to write.
    bool writable(bool skipRefused) const;

private:
    void planMasters(const Sheet& sheet);
    void planStock(const Sheet& sheet);
    QString cell(const Sheet& sheet, int row, const QString& key) const;
    void refuse(int row, const QString& reason);

    Database& m_db;
    ValueRules::Decimals m_decimals;
    ImportKind m_kind = ImportKind::Goods;
    const ImportKindDef* m_def = nullptr;
    QList<int> m_mapping;
    QString m_mappingRefusal;
    QList<RowCheck> m_rows;
    QList<PlannedRecord> m_records;
    QMap<QString, QList<OpeningStockRow>> m_stock;
};
