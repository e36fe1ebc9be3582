/*
 * Reads and writes the customer, supplier and staff tables. Each table's static column list sets
 * the order in which editors gather values and in which TableWriter inserts and updates them, with
 * the code first and the name second. Queries choose their table from a side string. Each update
 * passes its table write to RenameStore as a callback, together with the record's new code and
 * name.
 */
#include "PartnerStore.h"

#include "app/Database.h"
#include "app/TableWriter.h"
#include "RenameStore.h"

const QStringList& PartnerStore::customColumns() {
    // Built once, on the first call. The order matters: the update methods read index 0 as the
    // code and index 1 as the name.
    static const QStringList c = {
        "customCode", "customName",  "customKind", "depot",    "rebatePercent", "linkMan",
        "telephone",  "phone",       "fax",        "openBank", "deputy",        "customDiscount",
        "bail",       "credit",      "remark",     "address",  "postalcode",    "email",
        "netAddress", "accountName", "account",    "isStop"};
    return c;
}

const QStringList& PartnerStore::providerColumns() {
    static const QStringList c = {
        "providercode", "providername", "typeName", "linkMan", "telephone",        "phone",
        "address",      "postalcode",   "fax",      "email",   "netaddress",       "openBank",
        "accountName",  "account",      "deputy",   "remark",  "providerDiscount", "stop"};
    return c;
}

const QStringList& PartnerStore::employeeColumns() {
    static const QStringList c = {"empCode",       "empName",   "empKind", "empSex",   "nativePlace",
                                  "phone",         "mobileTel", "address", "depart",   "job",
                                  "technicalPost", "birthday",  "bank",    "bankRate", "remark"};
    return c;
}

RecordSet PartnerStore::allRows(const QString& side) {
    // Any side other than "custom" or "provider" reads tEmployee, so a mistyped side returns staff
    // rows.
    return m_db.query(side == "custom"     ? "SELECT * FROM tCustom ORDER BY id"
                      : side == "provider" ? "SELECT * FROM tProvider ORDER BY id"
                                           : "SELECT * FROM tEmployee ORDER BY id");
}

bool PartnerStore::customCodeTaken(const QString& code) {
    // A missing row leaves the scalar null. LIMIT 1 stops at the first match, because only whether
    // a match exists counts here.
    return !m_db.scalar("SELECT 1 FROM tCustom WHERE customCode = ? LIMIT 1", {code}).isNull();
}

bool PartnerStore::exists(const QString& side, const QString& name) {
    // Any side other than "custom" checks suppliers by name.
    const QString sql = side == "custom" ? "SELECT 1 FROM tCustom WHERE customName = ? LIMIT 1"
                                         : "SELECT 1 FROM tProvider WHERE providerName = ? LIMIT 1";
    return !m_db.scalar(sql, {name}).isNull();
}

PartnerStore::BillDefaults PartnerStore::billDefaults(const QString& side, const QString& name) {
    BillDefaults out;
    // The supplier query selects '' as depot, so both branches give the same two columns and the
    // reads below need not branch.
    const RecordSet row =
        side == "custom"
            ? m_db.query("SELECT customDiscount AS discount, depot FROM tCustom WHERE customName = ? LIMIT 1", {name})
            : m_db.query("SELECT providerDiscount AS discount, '' AS depot FROM tProvider WHERE providerName = ? LIMIT 1",
                         {name});
    if (row.isEmpty()) return out;
    // An editor saves an empty discount as 0: that is no discount, as is
    // anything a discount cannot be.
    const double discount = row.value(0, "discount").toDouble();
    // Example: a stored 0.9 is used. A stored 0 or 1.5 leaves the default of 1, which means no
    // discount.
    if (discount > 0 && discount <= 1) out.discount = discount;
    // Trimmed, so a depot of only spaces reads as none.
    out.depot = row.value(0, "depot").toString().trimmed();
    return out;
}

QStringList PartnerStore::activeNames(const QString& side) {
    // COALESCE counts a NULL stop flag as not stopped, so rows saved without the flag still
    // appear.
    const QString sql = side == "custom" ? "SELECT customName FROM tCustom WHERE COALESCE(isStop, 0) = 0 ORDER BY id"
                                         : "SELECT providerName FROM tProvider WHERE COALESCE(stop, 0) = 0 ORDER BY id";
    return m_db.query(sql).texts(0);
}

bool PartnerStore::employeeCodeTaken(const QString& code) {
    return !m_db.scalar("SELECT 1 FROM tEmployee WHERE empCode = ? LIMIT 1", {code}).isNull();
}

void PartnerStore::insertCustom(const QVariantList& values) {
    TableWriter::insert(m_db, "tCustom", customColumns(), values);
}

void PartnerStore::updateCustom(const QVariant& id, const QVariantList& values) {
    // The new code and name are the first two values. The row write runs inside RenameStore's
    // callback, so RenameStore decides when it happens relative to its own work.
    RenameStore(m_db).rename(MasterRecord::Customer, id, values.value(0).toString(), values.value(1).toString(),
                             [&] { TableWriter::update(m_db, "tCustom", customColumns(), values, "id", id); });
}

void PartnerStore::insertProvider(const QVariantList& values) {
    TableWriter::insert(m_db, "tProvider", providerColumns(), values);
}

void PartnerStore::updateProvider(const QVariant& id, const QVariantList& values) {
    RenameStore(m_db).rename(MasterRecord::Supplier, id, values.value(0).toString(), values.value(1).toString(),
                             [&] { TableWriter::update(m_db, "tProvider", providerColumns(), values, "id", id); });
}

void PartnerStore::insertEmployee(const QVariantList& values) {
    TableWriter::insert(m_db, "tEmployee", employeeColumns(), values);
}

void PartnerStore::updateEmployee(const QString& oldCode, const QVariantList& values) {
    // Staff rows are found by the code they had before the edit, so an edit that changes the code
    // still updates the right row.
    RenameStore(m_db).rename(MasterRecord::Employee, oldCode, values.value(0).toString(), values.value(1).toString(),
                             [&] { TableWriter::update(m_db, "tEmployee", employeeColumns(), values, "empCode", oldCode); });
}
