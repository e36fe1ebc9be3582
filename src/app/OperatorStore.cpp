#include "OperatorStore.h"

#include "Database.h"
#include "PasswordHash.h"
#include "Transaction.h"
#include "schema/NewDatabaseRows.h"

QStringList OperatorStore::names() const {
    return m_db.query("SELECT [Name] FROM tUser ORDER BY rowid").texts();
}

std::optional<OperatorRecord> OperatorStore::findBy(const QString& column, const QString& value) const {
    // column is one of two fixed names, never user text
    const RecordSet rows =
        m_db.query("SELECT [Code], [Name], [Password], Phone, Address, Part FROM tUser WHERE [" + column +
                       "] = ? ORDER BY rowid LIMIT 1",
                   {value});
    if (rows.isEmpty()) return std::nullopt;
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

bool OperatorStore::checkPassword(const std::optional<OperatorRecord>& op, const QString& typed) {
    return op && PasswordHash::verify(op->passwordHash, typed);
}

std::array<bool, Session::kMaxRight + 1> OperatorStore::rights(const QString& code) const {
    std::array<bool, Session::kMaxRight + 1> granted{};
    const RecordSet rows = m_db.query(
        "SELECT Authority, ifOK FROM tUserAuthority WHERE UserCode = ? ORDER BY Authority", {code});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const int right = rows.value(i, 0).toInt();
        if (right >= 1 && right <= Session::kMaxRight) granted[right] = rows.value(i, 1).toInt() != 0;
    }
    return granted;
}

bool OperatorStore::codeTaken(const QString& code, const QString& except) const {
    return !m_db.scalar("SELECT 1 FROM tUser WHERE [Code] = ? AND [Code] <> ? LIMIT 1", {code, except})
                .isNull();
}

namespace {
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

void OperatorStore::add(const OperatorRecord& op, const QString& passwordHash, const EditorRights& granted) {
    Transaction tx(m_db);
    m_db.exec(
        "INSERT INTO tUser ([Code], [Name], [Password], Phone, Address, Part) VALUES (?, ?, ?, ?, ?, ?)",
        {op.code, op.name, passwordHash, op.phone, op.address, op.level});
    writeRights(m_db, op.code, op.code, granted);
    tx.commit();
}

void OperatorStore::update(const QString& oldCode, const OperatorRecord& op, const QString& passwordHash,
                           const EditorRights& granted) {
    Transaction tx(m_db);
    m_db.exec(
        "UPDATE tUser SET [Code] = ?, [Name] = ?, [Password] = COALESCE(?, [Password]), Phone = ?,"
        " Address = ?, Part = ? WHERE [Code] = ?",
        {op.code, op.name, passwordHash.isEmpty() ? QVariant() : passwordHash, op.phone, op.address, op.level,
         oldCode});
    writeRights(m_db, oldCode, op.code, granted);
    tx.commit();
}

void OperatorStore::remove(const QString& code) {
    Transaction tx(m_db);
    m_db.exec("DELETE FROM tUserAuthority WHERE UserCode = ?", {code});
    m_db.exec("DELETE FROM tUser WHERE [Code] = ?", {code});
    tx.commit();
}

void OperatorStore::setPasswordHash(const QString& code, const QString& passwordHash) {
    m_db.exec("UPDATE tUser SET [Password] = ? WHERE [Code] = ?", {passwordHash, code});
}

RecordSet OperatorStore::all() const {
    return m_db.query("SELECT * FROM tUser ORDER BY rowid");
}
