#include "BillHolds.h"

#include <QSysInfo>

#include "app/Database.h"

namespace BillHolds {

namespace {
// How the other counters name this one: the operator and the computer. A
// server keeps such a name in printable ASCII of 63 bytes at most, so it
// travels as base64 of its UTF-8, shortened to fit.
const QByteArray kNamed = "tarlo: ";
constexpr int kNameBytes = 63;

QString counterName(const Database& db) {
    QString name = QStringLiteral("%1（%2）")
                       .arg(db.actorName().isEmpty() ? db.actorCode() : db.actorName(), QSysInfo::machineHostName());
    auto encoded = [](const QString& n) {
        return kNamed + n.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    while (encoded(name).size() > kNameBytes) name.chop(1);
    return QString::fromLatin1(encoded(name));
}

QString readName(const QString& stored) {
    const QByteArray raw = stored.toLatin1();
    if (!raw.startsWith(kNamed)) return stored;
    return QString::fromUtf8(QByteArray::fromBase64(raw.mid(kNamed.size()), QByteArray::Base64UrlEncoding));
}
}  // namespace

QString take(Database& db, const QString& code) {
    const QString hold = SqlDialect::holdBill(db.engine());
    if (hold.isEmpty() || code.isEmpty()) return {};
    db.scalar(SqlDialect::nameConnection(db.engine()), {counterName(db)});
    if (db.scalar(hold, {code}).toBool()) return {};
    const QString holder = readName(db.scalar(SqlDialect::billHolder(db.engine()), {code}).toString());
    // Given back between the two questions: another try takes it.
    if (holder.isEmpty() && db.scalar(hold, {code}).toBool()) return {};
    return holder.isEmpty() ? QStringLiteral("另一台电脑") : holder;
}

void release(Database& db, const QString& code) noexcept {
    const QString sql = SqlDialect::releaseBill(db.engine());
    if (sql.isEmpty() || code.isEmpty() || !db.isOpen()) return;
    try {
        db.scalar(sql, {code});
    } catch (const DbError&) {
        // The connection is gone, and the hold with it.
    }
}

Guard::Guard(Database& db, const QString& code) : m_db(db), m_code(code), m_holder(take(db, code)) {}

Guard::~Guard() {
    if (taken()) release(m_db, m_code);
}

QString heldMessage(const QString& code, const QString& holder) {
    return QStringLiteral("单据【%1】正在由 %2 编辑，请等对方保存或关闭后再试！").arg(code, holder);
}

}  // namespace BillHolds
