/*
 * Builds the readable text of a stored bill that the audit trail keeps. It reads the head row from
 * the kind's own table and writes each captioned, non-empty head value as "caption：value". It then
 * reads the lines in key order and lays them out as a tab-separated table under a row of captions.
 * The helpers map the kind's fields and extra columns to captions, print doubles without trailing
 * zeros, and load the colour and size dictionaries so that codes show as names. A one-line summary
 * gathers the partner, the depot, the amounts and the line count.
 */
#include "BillText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "BillKindDef.h"
#include "app/Database.h"

namespace {

// Fields with no caption here (InOrOut, Draft, Title, Extra) return empty, and of() leaves those
// columns out. Extra columns are captioned by extraCaption instead.
QString headCaption(HeadField field) {
    switch (field) {
        case HeadField::Code: return QStringLiteral("单据编号");
        case HeadField::KindText: return QStringLiteral("单据类型");
        case HeadField::Partner: return QStringLiteral("往来单位");
        case HeadField::OldBill: return QStringLiteral("手工单号");
        case HeadField::Depot: return QStringLiteral("仓库");
        case HeadField::ToDepot: return QStringLiteral("调入仓库");
        case HeadField::Handler: return QStringLiteral("经手人");
        case HeadField::Maker: return QStringLiteral("制单人");
        case HeadField::Date: return QStringLiteral("日期");
        case HeadField::SaveDate: return QStringLiteral("过账日期");
        case HeadField::Remark: return QStringLiteral("备注");
        case HeadField::Link: return QStringLiteral("关联单号");
        case HeadField::Total: return QStringLiteral("金额");
        case HeadField::Paid: return QStringLiteral("已付金额");
        case HeadField::Rebate: return QStringLiteral("折让金额");
        case HeadField::InOrOut:
        case HeadField::Draft:
        case HeadField::Title:
        case HeadField::Extra: break;
    }
    return {};
}

// The bill code, the sign and extra columns get no caption here, so the bill code and the sign
// never appear in the line table.
QString lineCaption(LineField field) {
    switch (field) {
        case LineField::Goods: return QStringLiteral("货品编号");
        case LineField::Colour: return QStringLiteral("颜色");
        case LineField::Size: return QStringLiteral("尺码");
        case LineField::Number: return QStringLiteral("数量");
        case LineField::Discount: return QStringLiteral("折扣");
        case LineField::Price: return QStringLiteral("单价");
        case LineField::Money: return QStringLiteral("金额");
        case LineField::Cost: return QStringLiteral("成本价");
        case LineField::BillCode:
        case LineField::Sign:
        case LineField::Extra: break;
    }
    return {};
}

// The columns kinds keep beside the common ones.
QString extraCaption(const QString& column) {
    static const QHash<QString, QString> captions = {
        {"balanceMoney", QStringLiteral("付款总额")},   {"leaveMoney", QStringLiteral("结余金额")},
        {"payLeaveMoney", QStringLiteral("付款后余额")}, {"balanceType", QStringLiteral("结算类型")},
        {"balanceKind", QStringLiteral("结算账户")},    {"useLeave", QStringLiteral("使用结余")},
        {"FYKind", QStringLiteral("费用类型")},         {"chooseObject", QStringLiteral("对象类型")},
        {"objectName", QStringLiteral("对象名称")},     {"FYMoney", QStringLiteral("费用总额")},
        {"payMoney", QStringLiteral("本次支付")},       {"moveType", QStringLiteral("调账类型")},
        {"feiYongName", QStringLiteral("费用名称")},    {"feiYongMoney", QStringLiteral("费用金额")},
        {"remark", QStringLiteral("备注")},             {"moveObjectCode", QStringLiteral("账户编号")},
        {"moveObjectName", QStringLiteral("账户名称")}, {"moveMoney", QStringLiteral("金额")},
        {"balanceDetailCode", QStringLiteral("单据编号")}, {"date", QStringLiteral("单据日期")},
        {"totalMoney", QStringLiteral("单据金额")},     {"costMoney", QStringLiteral("已结金额")},
        {"oweMoney", QStringLiteral("未结金额")},       {"number1", QStringLiteral("账面数量")},
        {"number2", QStringLiteral("实盘数量")},        {"mlqje", QStringLiteral("抹零前金额")},
        {"ml", QStringLiteral("抹零")},
    };
    // A column missing from the table is shown under its own column name, not dropped.
    return captions.value(column, column);
}

// A null value gives empty text, so the caller skips that head field. A double prints with six
// decimals and then loses its trailing zeros and any bare point: 12.5 gives "12.500000", then
// "12.5"; 3.0 gives "3".
QString shown(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::Double) {
        static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
        QString text = QString::number(value.toDouble(), 'f', 6);
        return text.contains('.') ? text.remove(trailing) : text;
    }
    return value.toString();
}

// Loads a whole code-to-name dictionary in one query. The table and column names come only from
// the literals at the call sites.
QHash<QString, QString> names(Database& db, const char* table, const char* code, const char* name) {
    QHash<QString, QString> out;
    const RecordSet rows = db.query(QString("SELECT %1, %2 FROM %3").arg(code, name, table));
    for (int r = 0; r < rows.rowCount(); ++r) out.insert(rows.value(r, 0).toString(), rows.value(r, 1).toString());
    return out;
}

}  // namespace

namespace BillText {

Described of(Database& db, const BillKindDef& kind, const QString& code) {
    const BillStorage& s = kind.storage;
    // Tables and columns are the kind's own; the code is bound.
    const RecordSet head =
        db.query("SELECT * FROM " + s.headTable + " WHERE " + s.headColumn(HeadField::Code) + " = ?", {code});
    Described d;
    // No head row: the result keeps stored false and empty text.
    if (head.rowCount() == 0) return d;
    d.stored = true;
    QStringList out;
    const QString draftColumn = s.headColumn(HeadField::Draft);
    // A kind with no draft column counts every stored bill as posted.
    d.posted = draftColumn.isEmpty() || !head.value(0, draftColumn).toBool();
    out << (kind.storage.kindText.isEmpty() ? code : kind.storage.kindText + " " + code) +
               (d.posted ? QStringLiteral("（已过账）") : QStringLiteral("（草稿）"));
    QStringList summary;
    for (const HeadColumn& c : s.head) {
        // The code and kind text already appear in the first line.
        if (c.field == HeadField::Code || c.field == HeadField::KindText) continue;
        const QString caption = c.field == HeadField::Extra ? extraCaption(c.column) : headCaption(c.field);
        if (caption.isEmpty()) continue;
        const QString value = shown(head.value(0, c.column));
        if (value.isEmpty()) continue;
        out << caption + QStringLiteral("：") + value;
        // Only the partner, depot, total and the two extra totals go into the summary, for example
        // "往来单位 X，金额 100".
        if (c.field == HeadField::Partner || c.field == HeadField::Depot || c.field == HeadField::Total ||
            c.column == "balanceMoney" || c.column == "FYMoney")
            summary << caption + " " + value;
    }
    d.summary = summary.join(QStringLiteral("，"));

    QStringList columns, captions;
    QList<LineField> fields;
    // Uncaptioned columns are skipped in all three lists at once, so index c in columns, captions
    // and fields matches result column c of the line query.
    for (const LineColumn& c : s.lines) {
        const QString caption = c.field == LineField::Extra ? extraCaption(c.column) : lineCaption(c.field);
        if (caption.isEmpty()) continue;
        columns << c.column;
        captions << caption;
        fields << c.field;
    }
    // With no captioned line column, the text is the head alone and no line query runs.
    if (columns.isEmpty()) {
        d.text = out.join('\n');
        return d;
    }
    const RecordSet lines = db.query("SELECT " + columns.join(", ") + " FROM " + s.lineTable + " WHERE " +
                                         s.lineColumn(LineField::BillCode) + " = ? ORDER BY " + s.lineIdColumn,
                                     {code});
    QHash<QString, QString> colours, sizes;
    // Each dictionary is loaded only when its column is shown. A code missing from the dictionary
    // is shown as the code itself.
    if (fields.contains(LineField::Colour)) colours = names(db, "Dict_color", "colorCode", "colorName");
    if (fields.contains(LineField::Size)) sizes = names(db, "Dict_size", "sizeCode", "sizeName");
    // The count header and the caption row are written even when the bill has no lines.
    out << QStringLiteral("明细（%1行）：").arg(lines.rowCount());
    out << captions.join('\t');
    for (int r = 0; r < lines.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns.size(); ++c) {
            QString value = shown(lines.value(r, c));
            if (fields[c] == LineField::Colour) value = colours.value(value, value);
            if (fields[c] == LineField::Size) value = sizes.value(value, value);
            row << value;
        }
        out << row.join('\t');
    }
    d.text = out.join('\n');
    // The line count joins the summary only when there are lines, with a separator only if the
    // summary already has text.
    if (lines.rowCount() > 0)
        d.summary += (d.summary.isEmpty() ? QString() : QStringLiteral("，")) +
                     QStringLiteral("%1行").arg(lines.rowCount());
    return d;
}

}  // namespace BillText
