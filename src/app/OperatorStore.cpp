/*
 * Reads and writes operators in tUser and their numbered rights in tUserAuthority through one
 * Database. Lookups go through findBy, which returns the earliest-added row matching one column.
 * rights folds the rights rows into a flag array indexed by right number. add, update, remove and
 * setPasswordHash each open a Transaction, write, add an AuditTrail entry and commit, so the entry
 * is committed together with the change. describe produces the text those entries carry for the
 * operator before and after a change.
 */
#include "OperatorStore.h"

#include "Database.h"
#include "AuditTrail.h"
#include "PasswordHash.h"
#include "Transaction.h"
#include "schema/NewDatabaseRows.h"

QStringList OperatorStore::names() const {
    // rowid order is the order the operators were added.
    return m_db.query("SELECT [Name] FROM tUser ORDER BY rowid").texts();
}

// The column name is pasted into the SQL inside brackets; only findByName and findByCode call
// this, each with a fixed name. When several rows match, ORDER BY rowid LIMIT 1 returns the
// earliest added.
std::optional<OperatorRecord> OperatorStore::findBy(const QString& column, const QString& value) const {
    // column is one of two fixed names, never user text
    const RecordSet rows =
        m_db.query("SELECT [Code], [Name], [Password], Phone, Address, Part FROM tUser WHERE [" + column +
                       "] = ? ORDER BY rowid LIMIT 1",
                   {value});
    if (rows.isEmpty()) return std::nullopt;
    // Fields are taken by position in the SELECT's order; Part becomes level.
    return OperatorRecord{rows.value(0, 0).toString(), rows.value(0, 1).toString(),
                          rows.value(0, 2).toString(), rows.value(0, 3).toString(),
                          rows.value(0, 4).toString(), rows.value(0, 5).toString()};
}

std::optional<OperatorRecord> OperatorStore::findByName(const QString& name) const {
    return findBy("Name", name);
}

std::optional<OperatorRecord> OperatorStore::findByCode(const QString& code) const {
    return findBy("Code", code);
}

// An empty optional gives false without calling verify.
bool OperatorStore::checkPassword(const std::optional<OperatorRecord>& op, const QString& typed) {
    return op && PasswordHash::verify(op->passwordHash, typed);
}

std::array<bool, Session::kMaxRight + 1> OperatorStore::rights(const QString& code) const {
    // Value-initialised to all false, so a right with no row reads as not granted.
    std::array<bool, Session::kMaxRight + 1> granted{};
    const RecordSet rows = m_db.query(
        "SELECT Authority, ifOK FROM tUserAuthority WHERE UserCode = ? ORDER BY Authority", {code});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const int right = rows.value(i, 0).toInt();
        // Numbers outside 1..kMaxRight are skipped, so index 0 stays false; if a number has
        // several rows, the last one read sets its flag.
        if (right >= 1 && right <= Session::kMaxRight) granted[right] = rows.value(i, 1).toInt() != 0;
    }
    return granted;
}

// except removes the operator's own current code when editing. An empty code never matches,
// because it fails the <> '' test.
bool OperatorStore::codeTaken(const QString& code, const QString& except) const {
    return !m_db.scalar("SELECT 1 FROM tUser WHERE [Code] = ? AND [Code] <> ? LIMIT 1", {code, except})
                .isNull();
}

namespace {
// For each right the editor keeps, one UPDATE sets the flag and moves the row from oldCode to
// newCode. For example, (A, 3) becomes (B, 3). When no row changed, the operator lacked that
// right's row, and one is inserted under newCode.
void writeRights(Database& db, const QString& oldCode, const QString& newCode,
                 const OperatorStore::EditorRights& granted) {
    for (int right : NewDatabaseRows::editorRightNumbers()) {
        db.exec("UPDATE tUserAuthority SET ifOK = ?, UserCode = ? WHERE UserCode = ? AND Authority = ?",
                {granted[right], newCode, oldCode, right});
        if (db.changes() == 0)  // an operator missing a rights row gets one
            db.exec("INSERT INTO tUserAuthority (UserCode, Authority, ifOK) VALUES (?, ?, ?)",
                    {newCode, right, granted[right]});
    }
}
}  // namespace

// An unknown code gives an empty string; only rights 1 to kEditorRights are listed.
QString OperatorStore::describe(const QString& code) const {
    const std::optional<OperatorRecord> op = findByCode(code);
    if (!op) return {};
    // Never the password or its hash.
    QStringList out{QStringLiteral("用户名：") + op->code, QStringLiteral("姓名：") + op->name,
                    QStringLiteral("电话：") + op->phone, QStringLiteral("地址：") + op->address,
                    QStringLiteral("级别：") + op->level};
    const auto granted = rights(code);
    QStringList numbers;
    for (int right = 1; right <= kEditorRights; ++right)
        if (granted[right]) numbers << QString::number(right);
    // Granted numbers are joined with an enumeration comma, or replaced by a fixed word when none
    // are granted.
    out << QStringLiteral("权限：") + (numbers.isEmpty() ? QStringLiteral("无") : numbers.join(QStringLiteral("、")));
    return out.join('\n');
}

// Called after the write inside the same transaction, so after and summary reflect the new state
// under code.
void OperatorStore::trace(const QString& action, const QString& code, const QString& before) {
    AuditEntry entry;
    entry.action = action;
    entry.docKind = QStringLiteral("操作员");
    entry.docCode = code;
    entry.before = before;
    entry.after = describe(code);
    const std::optional<OperatorRecord> op = findByCode(code);
    entry.summary = op ? op->name : QString();
    AuditTrail(m_db).write(entry);
}

void OperatorStore::add(const OperatorRecord& op, const QString& passwordHash, const EditorRights& granted) {
    Transaction tx(m_db);
    m_db.exec(
        "INSERT INTO tUser ([Code], [Name], [Password], Phone, Address, Part) VALUES (?, ?, ?, ?, ?, ?)",
        {op.code, op.name, passwordHash, op.phone, op.address, op.level});
    writeRights(m_db, op.code, op.code, granted);
    // A new operator has no before text.
    trace(AuditTrail::OperatorAdd, op.code, {});
    tx.commit();
}

void OperatorStore::update(const QString& oldCode, const OperatorRecord& op, const QString& passwordHash,
                           const EditorRights& granted) {
    Transaction tx(m_db);
    // Described under the old code before the UPDATE, because afterwards that code may no longer
    // exist.
    const QString before = describe(oldCode);
    // An empty hash binds NULL, and COALESCE then keeps the stored password.
    m_db.exec(
        "UPDATE tUser SET [Code] = ?, [Name] = ?, [Password] = COALESCE(?, [Password]), Phone = ?,"
        " Address = ?, Part = ? WHERE [Code] = ?",
        {op.code, op.name, passwordHash.isEmpty() ? QVariant() : passwordHash, op.phone, op.address, op.level,
         oldCode});
    // The rights follow the operator to its new code once tUser is rewritten.
    writeRights(m_db, oldCode, op.code, granted);
    // A new password alone is told, never shown.
    trace(AuditTrail::OperatorEdit, op.code,
          before + (passwordHash.isEmpty() ? QString() : QStringLiteral("\n（密码已更改）")));
    tx.commit();
}

void OperatorStore::remove(const QString& code) {
    Transaction tx(m_db);
    // Both are read before the deletes, since nothing remains to describe afterwards; the entry
    // has no after text.
    const QString before = describe(code);
    const std::optional<OperatorRecord> op = findByCode(code);
    m_db.exec("DELETE FROM tUserAuthority WHERE UserCode = ?", {code});
    m_db.exec("DELETE FROM tUser WHERE [Code] = ?", {code});
    AuditEntry entry;
    entry.action = AuditTrail::OperatorDelete;
    entry.docKind = QStringLiteral("操作员");
    entry.docCode = code;
    entry.summary = op ? op->name : QString();
    entry.before = before;
    AuditTrail(m_db).write(entry);
    tx.commit();
}

// The entry carries no before or after text, so no hash is written to the trail.
void OperatorStore::setPasswordHash(const QString& code, const QString& passwordHash) {
    Transaction tx(m_db);
    m_db.exec("UPDATE tUser SET [Password] = ? WHERE [Code] = ?", {passwordHash, code});
    AuditEntry entry;
    entry.action = AuditTrail::Password;
    entry.docKind = QStringLiteral("操作员");
    entry.docCode = code;
    entry.summary = QStringLiteral("密码已更改");
    AuditTrail(m_db).write(entry);
    tx.commit();
}

RecordSet OperatorStore::all() const {
    // SELECT * returns every column, the Password column included.
    return m_db.query("SELECT * FROM tUser ORDER BY rowid");
}
