#include "MasterFieldRules.h"

#include <QRegularExpression>

#include "DictionaryDef.h"
#include "DictionaryStore.h"
#include "KindStore.h"
#include "engine/ValueRules.h"

bool MasterNameLists::holds(const MasterField& f, const QString& name) {
    if (!m_remember) return look(f, name);
    const QString key = f.family + QChar(0x1f) + name;
    const auto found = m_known.constFind(key);
    if (found != m_known.constEnd()) return *found;
    const bool held = look(f, name);
    m_known.insert(key, held);
    return held;
}

bool MasterNameLists::look(const MasterField& f, const QString& name) {
    if (f.kind == MasterFieldKind::Kind) return KindStore(m_db).nameExists(f.family, name);
    for (const DictionaryDef* def : DictionaryDef::all())
        if (def->listClass == f.family) return DictionaryStore(m_db, def->storage()).nameExists(name);
    return true;
}

namespace MasterFieldRules {

QDate typedDay(const QString& text) {
    for (const char* format : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
        const QDate day = QDate::fromString(text, QString::fromLatin1(format));
        if (day.isValid()) return day;
    }
    return {};
}

namespace {
// Digits with at most one leading sign.
bool isDigitCode(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    return digits.match(text).hasMatch();
}
}  // namespace

QString refusal(const MasterField& f, const QString& text, MasterNameLists& lists, const QVariant& stored) {
    using K = MasterFieldKind;
    if (f.required && text.isEmpty()) return f.emptyMessage;
    const QString caption = QString(f.label).remove(QStringLiteral("："));
    const QString bare = QString(caption).remove(' ');
    // A code stored before this rule held stays as it is.
    if (f.kind == K::Digits && !text.isEmpty() && !isDigitCode(text) &&
        (stored.isNull() || text != stored.toString().trimmed()))
        return bare + QStringLiteral("只能由数字组成，请重新输入！");
    bool ok = true;
    if (f.kind == K::Integer && !text.isEmpty()) text.toLongLong(&ok);
    const bool decimal = f.kind == K::Decimal || f.kind == K::Factor;
    double number = 0;
    if (decimal && !text.isEmpty()) number = text.toDouble(&ok);
    if (f.kind == K::OptionalDate && !text.isEmpty() && !typedDay(text).isValid())
        return bare + QStringLiteral("不是有效的日期，请按“年-月-日”输入，如 1990-05-12！");
    if (!ok) return caption + (decimal ? QStringLiteral("必须是数字！") : QStringLiteral("必须是整数！"));
    // A kind or a dictionary entry is one of its list: a typed name that is
    // not would put the record where no tree or picker finds it.
    if ((f.kind == K::Kind || f.kind == K::Dictionary) && !text.isEmpty() && !lists.holds(f, text))
        return bare + QStringLiteral("“") + text + QStringLiteral("”不在列表中，请从列表中选择！");
    // A factor is the one rule the bills apply to it.
    if (f.kind == K::Factor && !text.isEmpty()) return ValueRules::factorRefusal(number, bare);
    // A choice is one of its items.
    if (f.kind == K::Choice && !text.isEmpty() && !f.choices.isEmpty() && !f.choices.contains(text))
        return bare + QStringLiteral("“") + text + QStringLiteral("”不在列表中，请从列表中选择！");
    if (f.kind == K::Date && !text.isEmpty() && !typedDay(text).isValid())
        return bare + QStringLiteral("不是有效的日期，请按“年-月-日”输入，如 1990-05-12！");
    return {};
}

QVariant storedValue(const MasterField& f, const QString& text) {
    using K = MasterFieldKind;
    switch (f.kind) {
    case K::OptionalDate: {
        // Never entered: nothing stored, not a made-up day.
        const QDate day = typedDay(text);
        return day.isValid() ? QVariant(day.toString(Qt::ISODate)) : QVariant();
    }
    case K::Date: {
        const QDate day = typedDay(text);
        return day.isValid() ? day.toString(Qt::ISODate) : text;
    }
    case K::Integer: return text.toInt();
    case K::Check: return text == "1" ? 1 : 0;
    case K::Decimal:
    case K::Factor: return text.toDouble();
    default: return text;
    }
}

}  // namespace MasterFieldRules
