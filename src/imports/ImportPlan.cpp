/*
 * Checks the rows of a read spreadsheet against the stored shop data and decides, row by row,
 * whether each adds a record, updates one or is refused, without writing anything. build resets
 * the plan and checks that the mapping gives the key columns. It then hands the sheet to
 * planMasters for customers, suppliers, employees and goods, or to planStock for opening stock.
 * planMasters works in two passes: it first folds the rows into records by code, then completes
 * each record from stored values or editor defaults and runs whole-record checks, which can still
 * refuse every row of that record. Codes, names, colours, sizes and barcodes are compared trimmed
 * and lower-cased, and reported rows are numbered as the sheet numbers them, data row index plus
 * two.
 */
#include "ImportPlan.h"

#include <QDate>
#include <algorithm>
#include <QRegularExpression>
#include <QSet>

#include "app/Database.h"
#include "engine/Money.h"
#include "masters/ColorSizeGroupStore.h"
#include "masters/DepotStore.h"
#include "masters/EntryStore.h"
#include "masters/GoodsStore.h"
#include "masters/MasterFieldRules.h"
#include "masters/MasterFields.h"
#include "masters/MasterTableStore.h"
#include "masters/PartnerStore.h"
#include "masters/RenameStore.h"

namespace {

// How one kind of master record is stored and which editor rules it meets.
struct MasterKind {
    QString side;  // PartnerStore's side, empty for goods
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString keyColumn;  // what the store's update finds the row by
    QStringList columns;
    QList<MasterField> editorFields;
    MasterRecord what;
    // The editor refuses a new record whose name another record has.
    bool uniqueName;
};

// Customers and employees may share names; suppliers and goods may not. Customers and suppliers
// are found by id on update, employees and goods by their code. Any other kind takes the goods
// entry.
MasterKind masterKind(ImportKind kind) {
    switch (kind) {
    case ImportKind::Customers:
        return {"custom", "tCustom", "customCode", "customName", "id", PartnerStore::customColumns(),
                MasterFields::customers(), MasterRecord::Customer, false};
    case ImportKind::Suppliers:
        return {"provider", "tProvider", "providerCode", "providerName", "id", PartnerStore::providerColumns(),
                MasterFields::suppliers(), MasterRecord::Supplier, true};
    case ImportKind::Employees:
        return {"employee", "tEmployee", "empCode", "empName", "empCode", PartnerStore::employeeColumns(),
                MasterFields::employees(), MasterRecord::Employee, false};
    default:
        return {{}, "tGoods", "goodsCode", "goodsName", "goodsCode", GoodsStore::columns(), MasterFields::goods(),
                MasterRecord::Goods, true};
    }
}

// Text as compared: trimmed and lower-cased, so " Ab " and "aB" match.
QString folded(const QString& text) {
    return text.trimmed().toLower();
}

// The items of a list cell: "白色,黑色", "S、M、L".
QStringList items(const QString& text) {
    // Half- and full-width commas and semicolons, the enumeration comma and the bar all separate
    // items; each item is trimmed, and blanks and repeats are dropped, so "白色, 黑色,白色" gives two
    // items.
    static const QRegularExpression separators(QStringLiteral("[,，、;；|]"));
    QStringList out;
    for (const QString& item : text.split(separators, Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty() && !out.contains(item.trimmed())) out << item.trimmed();
    return out;
}

// A yes/no cell as the editor's check box stores it; empty when it is neither.
QString yesNo(const QString& text) {
    // Matched after lower-casing, so "YES" and "True" count; "停用" also counts as yes. Any other
    // text returns empty, and the caller refuses the row.
    static const QStringList yes = {QStringLiteral("是"), "1", "y", "yes", "true", QStringLiteral("停用")};
    static const QStringList no = {QStringLiteral("否"), "0", "n", "no", "false"};
    if (yes.contains(text.toLower())) return "1";
    if (no.contains(text.toLower())) return "0";
    return {};
}

// A price field is any field whose store column ends in "Price"; such fields also meet the bills'
// price rule.
bool isPrice(const MasterField& f) {
    return f.column.endsWith("Price");
}

// Colours or sizes by code or by name (codes first), as codes.
class Names {
public:
    Names() = default;
    // Built from a catalogue's rows: a folded code or name leads back to the code, and name()
    // gives a code's display name.
    Names(const RecordSet& rows, int code, int name) {
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString c = rows.value(r, code).toString();
            m_display.insert(c, rows.value(r, name).toString());
            m_byCode.insert(folded(c), c);
            // Only the first row with a given name keeps it, so a later colour of the same name
            // cannot take it over.
            if (!m_byName.contains(folded(rows.value(r, name).toString())))
                m_byName.insert(folded(rows.value(r, name).toString()), c);
        }
    }
    // The code a cell names, empty when none.
    QString code(const QString& text) const {
        const QString f = folded(text);
        const auto byCode = m_byCode.constFind(f);
        if (byCode != m_byCode.constEnd()) return *byCode;
        return m_byName.value(f);
    }
    // An unknown code shows as itself.
    QString name(const QString& code) const { return m_display.value(code, code); }

private:
    QHash<QString, QString> m_byCode, m_byName, m_display;
};

// Goods, colour and size are folded and joined by the unit separator, so ("G1","01","M") and
// ("g1","01","m") give the same key and no part can run into the next.
QString variantKey(const QString& goods, const QString& colour, const QString& size) {
    return folded(goods) + QChar(0x1f) + folded(colour) + QChar(0x1f) + folded(size);
}

}  // namespace

int ImportPlan::count(RowStatus status) const {
    return int(std::count_if(m_rows.begin(), m_rows.end(), [status](const RowCheck& r) { return r.status == status; }));
}

// For example, with two Add rows and one Refused row the import may go on only when skipRefused is
// set; with only Refused and Empty rows it never may.
bool ImportPlan::writable(bool skipRefused) const {
    if (!m_mappingRefusal.isEmpty()) return false;
    if (!skipRefused && count(RowStatus::Refused) > 0) return false;
    return count(RowStatus::Add) + count(RowStatus::Update) > 0;
}

// Gets the trimmed text of a row's cell for an import key: the key names a field of the kind, and
// the mapping names that field's column. A key the kind lacks, an unmapped field or a column past
// the row's end all give empty text.
QString ImportPlan::cell(const Sheet& sheet, int row, const QString& key) const {
    const int field = m_def->indexOf(key);
    const int column = field < 0 ? -1 : m_mapping.value(field, -1);
    if (column < 0) return {};
    return sheet.rows[row].value(column).trimmed();
}

// Overwrites whatever the row had, so a row already planned as Add or Update can be refused later
// by a whole-record check.
void ImportPlan::refuse(int row, const QString& reason) {
    m_rows[row] = {RowStatus::Refused, reason};
}

void ImportPlan::build(ImportKind kind, const Sheet& sheet, const QList<int>& mapping) {
    m_kind = kind;
    m_def = &ImportKinds::of(kind);
    m_mapping = mapping;
    m_mappingRefusal.clear();
    m_records.clear();
    m_stock.clear();
    // Every row starts Empty; rows a plan skips as blank keep that status.
    m_rows = QList<RowCheck>(sheet.rows.size());
    // A master file needs its codes; opening stock every column it requires.
    for (int i = 0; i < m_def->fields.size(); ++i) {
        const ImportField& f = m_def->fields[i];
        // Masters need only their first field, the code; opening stock needs each field marked
        // required. The first missing one stops the build before any row is checked, so every row
        // stays Empty and nothing is planned.
        const bool needed = kind == ImportKind::OpeningStock ? f.required : i == 0;
        if (needed && m_mapping.value(i, -1) < 0) {
            m_mappingRefusal = QStringLiteral("请指定“%1”所在的列！").arg(f.caption);
            return;
        }
    }
    if (kind == ImportKind::OpeningStock)
        planStock(sheet);
    else
        planMasters(sheet);
}

void ImportPlan::planMasters(const Sheet& sheet) {
    const MasterKind mk = masterKind(m_kind);
    const bool goods = m_kind == ImportKind::Goods;
    GoodsStore goodsStore(m_db);
    const RecordSet stored = goods ? goodsStore.allGoods() : PartnerStore(m_db).allRows(mk.side);
    QHash<QString, int> storedRow;
    const int codeAt = stored.columnIndex(mk.codeColumn);
    // Walking from the last stored row to the first lets the first row with each folded code be
    // the one kept.
    for (int r = stored.rowCount() - 1; r >= 0; --r) storedRow.insert(folded(stored.value(r, codeAt).toString()), r);

    // The goods catalogue: colours, sizes, groups, the stored goods'
    // colours, sizes and barcodes.
    Names colours, sizes;
    QHash<QString, QPair<QStringList, QStringList>> groups;
    QHash<QString, QStringList> goodsColours, goodsSizes;
    QHash<QString, PlannedRecord::Barcode> barcodeOwner;  // barcode -> its variant
    QHash<QString, QString> variantBarcode;               // variant -> its barcode
    QHash<QString, QString> goodsNames;
    // The catalogue is loaded only for goods; for the other kinds these maps stay empty.
    if (goods) {
        ColorSizeGroupStore groupStore(m_db);
        const RecordSet c = groupStore.allColours(), s = groupStore.allSizes();
        colours = Names(c, c.columnIndex("colorCode"), c.columnIndex("colorName"));
        sizes = Names(s, s.columnIndex("sizeCode"), s.columnIndex("sizeName"));
        for (const QString& name : groupStore.groupNames()) {
            const QString code = groupStore.groupCode(name);
            // Groups are kept by folded name, each with its colour list and its size list.
            groups.insert(folded(name), {groupStore.groupColours(code), groupStore.groupSizes(code)});
        }
        const RecordSet gc = goodsStore.allColours(), gs = goodsStore.allSizes();
        // Stored goods' colours and sizes by folded goods code, taken from columns 0 and 1 of
        // their record sets.
        for (int r = 0; r < gc.rowCount(); ++r) goodsColours[folded(gc.value(r, 0).toString())] << gc.value(r, 1).toString();
        for (int r = 0; r < gs.rowCount(); ++r) goodsSizes[folded(gs.value(r, 0).toString())] << gs.value(r, 1).toString();
        const RecordSet codes = EntryStore(m_db).allBarcodes();
        for (int r = 0; r < codes.rowCount(); ++r) {
            // Columns 0, 1, 2 and 3 of the barcode set are read as barcode, goods code, colour and
            // size.
            const PlannedRecord::Barcode b{codes.value(r, 0).toString(), codes.value(r, 2).toString(),
                                           codes.value(r, 3).toString(), codes.value(r, 1).toString()};
            barcodeOwner.insert(folded(b.code), b);  // `replaces` holds the goods code here
            variantBarcode.insert(variantKey(b.replaces, b.colour, b.size), b.code);
        }
        const int nameAt = stored.columnIndex("goodsName");
        for (int r = 0; r < stored.rowCount(); ++r)
            goodsNames.insert(folded(stored.value(r, codeAt).toString()), stored.value(r, nameAt).toString());
    }

    MasterNameLists lists(m_db, true);
    // The import fields that are editor fields, with their columns mapped.
    struct Given {
        const ImportField* field;
        QString key;
    };
    // Only fields that fill an editor field and have a column go through the editor rules; the
    // import's own fields (colours, sizes, barcode) are read separately below.
    QList<Given> mapped;
    for (int i = 0; i < m_def->fields.size(); ++i)
        if (m_mapping.value(i, -1) >= 0 && m_def->fields[i].master) mapped << Given{&m_def->fields[i], m_def->fields[i].key};

    // Records being made, by code; what each row gave them.
    struct Making {
        PlannedRecord record;
        int storedRow = -1;
        QHash<QString, QPair<QString, int>> texts;  // column -> text, the row it came from
        QHash<QString, int> variants;               // variant -> the row that named it with a barcode
        // The row that first named the code, reported when a later row repeats it.
        int firstRow = -1;
    };
    QList<Making> making;
    // Folded code to index in `making`, so codes that differ only in case merge into one record.
    QHash<QString, int> makingOf;
    QHash<QString, QPair<QString, int>> nameInFile;          // name -> code, row
    QHash<QString, QPair<QString, int>> barcodeInFile;       // barcode -> variant, row

    const QString codeCaption = m_def->fields.first().caption;
    for (int row = 0; row < sheet.rows.size(); ++row) {
        bool blank = true;
        // A row is blank when every mapped column is empty; text only in unmapped columns still
        // leaves the row Empty.
        for (int column : m_mapping)
            if (column >= 0 && !sheet.rows[row].value(column).trimmed().isEmpty()) blank = false;
        if (blank) continue;

        // The code is the first editor field's value; a row without it is refused with that
        // field's empty message.
        const QString code = cell(sheet, row, mk.editorFields[0].column);
        if (code.isEmpty()) {
            refuse(row, mk.editorFields[0].emptyMessage);
            continue;
        }
        const int sRow = storedRow.value(folded(code), -1);
        // The stored spelling of the code when the file names a stored record, otherwise null;
        // only the code field's rule is given it.
        const QVariant storedCode = sRow < 0 ? QVariant() : QVariant(stored.value(sRow, codeAt).toString());

        // Each value by its editor's rule.
        QHash<QString, QString> texts;
        QString refusal;
        // Fields are checked in import-field order and the first failure stops the row, so a row
        // reports one reason.
        for (const Given& g : mapped) {
            QString text = cell(sheet, row, g.key);
            if (text.isEmpty()) continue;
            const MasterField& f = *g.field->master;
            if (f.kind == MasterFieldKind::Check) {
                text = yesNo(text);
                if (text.isEmpty()) {
                    refusal = f.caption() + QStringLiteral("只能填写“是”或“否”！");
                    break;
                }
            }
            // The colour-size group is matched by folded name against the stored groups.
            if (f.column == "colorSizesName" && !groups.contains(folded(text))) {
                refusal = QStringLiteral("颜色尺码组“%1”不存在！").arg(text);
                break;
            }
            refusal = MasterFieldRules::refusal(f, text, lists, f.column == mk.codeColumn ? storedCode : QVariant());
            if (refusal.isEmpty() && isPrice(f))
                if (const QString price = ValueRules::priceRefusal(text); !price.isEmpty())
                    refusal = f.caption() + QStringLiteral("：") + price;
            if (!refusal.isEmpty()) break;
            // Kept under the editor's column, as the rules saw it (a yes/no already turned into 1
            // or 0).
            texts.insert(f.column, text);
        }
        if (!refusal.isEmpty()) {
            refuse(row, refusal);
            continue;
        }

        // Goods: the colours and sizes the row names, and its barcode.
        QStringList rowColours, rowSizes;
        QString barcode;
        if (goods) {
            // Each listed colour must name a stored colour by code or name; the first one that
            // does not refuses the row.
            for (const QString& item : items(cell(sheet, row, ImportKinds::kColours))) {
                const QString c = colours.code(item);
                if (c.isEmpty()) {
                    refusal = QStringLiteral("颜色“%1”不存在！").arg(item);
                    break;
                }
                rowColours << c;
            }
            for (const QString& item : items(cell(sheet, row, ImportKinds::kSizes))) {
                // Sizes are skipped once a colour has failed, so the colour's reason is kept.
                if (!refusal.isEmpty()) break;
                const QString s = sizes.code(item);
                if (s.isEmpty()) {
                    refusal = QStringLiteral("尺码“%1”不存在！").arg(item);
                    break;
                }
                rowSizes << s;
            }
            barcode = cell(sheet, row, ImportKinds::kBarcode);
            if (refusal.isEmpty() && !barcode.isEmpty()) {
                // A barcode belongs to one variant, so the row must name exactly one colour and
                // one size.
                if (rowColours.size() != 1 || rowSizes.size() != 1) {
                    refusal = QStringLiteral("填写条码时，颜色和尺码必须各填一个！");
                } else if (const auto owner = barcodeOwner.constFind(folded(barcode));
                           owner != barcodeOwner.constEnd() &&
                           variantKey(owner->replaces, owner->colour, owner->size) !=
                               variantKey(code, rowColours[0], rowSizes[0])) {
                    // The barcode is stored for another variant; the same variant keeping its own
                    // barcode passes.
                    refusal = QStringLiteral("条码“%1”已被货品“%2”（%3，%4）使用！")
                                  .arg(barcode, owner->replaces, colours.name(owner->colour), sizes.name(owner->size));
                } else if (const auto seen = barcodeInFile.constFind(folded(barcode));
                           seen != barcodeInFile.constEnd() &&
                           seen->first != variantKey(code, rowColours[0], rowSizes[0])) {
                    // An earlier row gave this barcode to another variant; seen->second is that
                    // row's index, shown plus two as the sheet numbers it.
                    refusal = QStringLiteral("条码“%1”与第%2行重复！").arg(barcode).arg(seen->second + 2);
                }
            }
            if (!refusal.isEmpty()) {
                refuse(row, refusal);
                continue;
            }
        }

        // A row of a code the file has already had.
        const int at = makingOf.value(folded(code), -1);
        // A repeated code is allowed only for goods rows that add colours or sizes. A value that
        // differs from the first row that gave the same field refuses the row, naming that earlier
        // row.
        if (at >= 0) {
            Making& m = making[at];
            if (!goods || (rowColours.isEmpty() && rowSizes.isEmpty())) {
                refuse(row, QStringLiteral("%1与第%2行重复！").arg(codeCaption).arg(m.firstRow + 2));
                continue;
            }
            for (auto t = texts.constBegin(); t != texts.constEnd() && refusal.isEmpty(); ++t) {
                const auto earlier = m.texts.constFind(t.key());
                if (earlier != m.texts.constEnd() && earlier->first != t.value())
                    for (const Given& g : mapped)
                        if (g.field->key == t.key())
                            refusal = QStringLiteral("“%1”与第%2行不一致！").arg(g.field->caption).arg(earlier->second + 2);
            }
            if (refusal.isEmpty() && !barcode.isEmpty()) {
                // Two rows with barcodes for the same colour and size of one code are refused;
                // m.variants holds only variants named together with a barcode.
                const int other = m.variants.value(variantKey(code, rowColours[0], rowSizes[0]), -1);
                if (other >= 0) refusal = QStringLiteral("颜色尺码与第%1行重复！").arg(other + 2);
            }
            if (!refusal.isEmpty()) {
                refuse(row, refusal);
                continue;
            }
        } else {
            // A name the file gives another code.
            const QString name = texts.value(mk.nameColumn);
            if (mk.uniqueName && !name.isEmpty()) {
                const auto seen = nameInFile.constFind(folded(name));
                if (seen != nameInFile.constEnd() && seen->first != folded(code)) {
                    refuse(row, QStringLiteral("名称“%1”与第%2行重复！").arg(name).arg(seen->second + 2));
                    continue;
                }
            }
            Making m;
            m.storedRow = sRow;
            m.firstRow = row;
            m.record.code = code;
            // A code already stored makes an update, found later by the kind's key column (the id
            // or the code).
            m.record.update = sRow >= 0;
            if (sRow >= 0) m.record.key = stored.value(sRow, mk.keyColumn);
            makingOf.insert(folded(code), int(making.size()));
            making << m;
            if (mk.uniqueName && !name.isEmpty()) nameInFile.insert(folded(name), {folded(code), row});
        }

        // Merges the row into its record: the first text for each column is kept, and colours and
        // sizes join without repeats.
        Making& m = making[makingOf.value(folded(code))];
        for (auto t = texts.constBegin(); t != texts.constEnd(); ++t)
            if (!m.texts.contains(t.key())) m.texts.insert(t.key(), {t.value(), row});
        for (const QString& c : rowColours)
            if (!m.record.colours.contains(c)) m.record.colours << c;
        for (const QString& s : rowSizes)
            if (!m.record.sizes.contains(s)) m.record.sizes << s;
        if (!barcode.isEmpty()) {
            const QString variant = variantKey(code, rowColours[0], rowSizes[0]);
            m.variants.insert(variant, row);
            barcodeInFile.insert(folded(barcode), {variant, row});
            // The variant's current barcode, empty if none. A barcode equal to it, ignoring case,
            // is not planned again; otherwise the new one is planned with the old one as
            // `replaces`.
            const QString now = variantBarcode.value(variant);
            if (folded(now) != folded(barcode))
                m.record.barcodes << PlannedRecord::Barcode{barcode, rowColours[0], rowSizes[0], now};
        }
        m.record.rows << row;
        // The row's status follows its record; a later whole-record refusal can still replace it.
        m_rows[row] = {m.record.update ? RowStatus::Update : RowStatus::Add, {}};
    }

    // Each record whole: its values over what is stored (or the editor's
    // defaults), then the checks of the whole record.
    MasterTableStore tables(m_db);
    RenameStore renames(m_db);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The editor field of each store column (none for a column no editor shows).
    QList<const MasterField*> fieldOf;
    // fieldOf lines up with mk.columns: for each store column, the last editor field whose column
    // matches it ignoring case, or null.
    for (const QString& column : mk.columns) {
        fieldOf << nullptr;
        for (const MasterField& e : mk.editorFields)
            if (e.column.compare(column, Qt::CaseInsensitive) == 0) fieldOf.last() = &e;
    }
    for (Making& m : making) {
        PlannedRecord& rec = m.record;
        // For each store column the value is the file's text converted by the editor's rule.
        // Failing that it is the stored value on an update, today for a date field on a new
        // record, or the editor's add default. A column no editor shows gets an empty string.
        // Stored values thus keep the fields the file left out.
        for (int c = 0; c < mk.columns.size(); ++c) {
            const MasterField* f = fieldOf[c];
            const auto given = f ? m.texts.constFind(f->column) : m.texts.constEnd();
            if (given != m.texts.constEnd())
                rec.values << MasterFieldRules::storedValue(*f, given->first);
            else if (m.storedRow >= 0)
                rec.values << stored.value(m.storedRow, mk.columns[c]);
            else if (f && f->kind == MasterFieldKind::Date)
                rec.values << today;
            else
                rec.values << (f ? MasterFieldRules::storedValue(*f, f->addDefault) : QVariant(QString()));
        }
        // Name and code come from the first two merged values, in the store's column order.
        rec.name = rec.values.value(1).toString().trimmed();
        rec.code = rec.values.value(0).toString().trimmed();
        QString refusal;
        // Required fields are checked on the merged values, so an update need not repeat a
        // required field that is stored; the first empty one gives the reason.
        for (int c = 0; c < mk.columns.size() && refusal.isEmpty(); ++c)
            if (fieldOf[c] && fieldOf[c]->required && rec.values.value(c).toString().trimmed().isEmpty())
                refusal = fieldOf[c]->emptyMessage;
        // Only new records of kinds with unique names are checked against the table's stored codes
        // and names.
        if (refusal.isEmpty() && !rec.update && mk.uniqueName &&
            tables.codeOrNameExists(mk.table, mk.codeColumn, mk.nameColumn, rec.code, rec.name))
            refusal = QStringLiteral("代码或名称重复，请重新输入！");
        // A changed name on an update goes through the rename rules for that kind of record, keyed
        // by the record's key.
        if (refusal.isEmpty() && rec.update &&
            rec.name != stored.value(m.storedRow, mk.nameColumn).toString().trimmed())
            refusal = renames.refusal(mk.what, rec.key, rec.code, rec.name);
        if (refusal.isEmpty() && goods) {
            // The group's colours and sizes join the ones named, after what
            // the goods item is stored with.
            const QString group = m.texts.value("colorSizesName").first;
            // Order: the stored colours and sizes, then the group's, then the file's, each without
            // repeats; for example stored [01], group [01,02] and file [03] give [01,02,03].
            QStringList c = goodsColours.value(folded(rec.code)), s = goodsSizes.value(folded(rec.code));
            if (!group.isEmpty()) {
                const auto g = groups.value(folded(group));
                for (const QString& x : g.first)
                    if (!c.contains(x)) c << x;
                for (const QString& x : g.second)
                    if (!s.contains(x)) s << x;
            }
            for (const QString& x : rec.colours)
                if (!c.contains(x)) c << x;
            for (const QString& x : rec.sizes)
                if (!s.contains(x)) s << x;
            rec.colours = c;
            rec.sizes = s;
        }
        if (!refusal.isEmpty()) {
            // A refusal here refuses every row the record came from, replacing their Add or Update
            // status, and the record is not planned.
            for (int row : rec.rows) refuse(row, refusal);
            continue;
        }
        m_records << rec;
    }
}

void ImportPlan::planStock(const Sheet& sheet) {
    GoodsStore goodsStore(m_db);
    ColorSizeGroupStore groupStore(m_db);
    DepotStore depots(m_db);
    const RecordSet c = groupStore.allColours(), s = groupStore.allSizes();
    const Names colours(c, c.columnIndex("colorCode"), c.columnIndex("colorName"));
    const Names sizes(s, s.columnIndex("sizeCode"), s.columnIndex("sizeName"));
    const RecordSet goods = goodsStore.allGoods();
    QHash<QString, int> goodsRow;
    // Stored goods by folded code; when two rows share a folded code, the later one is kept.
    for (int r = 0; r < goods.rowCount(); ++r) goodsRow.insert(folded(goods.value(r, "goodsCode").toString()), r);
    QHash<QString, QSet<QString>> goodsColours, goodsSizes;
    const RecordSet gc = goodsStore.allColours(), gs = goodsStore.allSizes();
    // Sets of folded colour and size codes for each folded goods code, so the checks below ignore
    // case.
    for (int r = 0; r < gc.rowCount(); ++r) goodsColours[folded(gc.value(r, 0).toString())] << folded(gc.value(r, 1).toString());
    for (int r = 0; r < gs.rowCount(); ++r) goodsSizes[folded(gs.value(r, 0).toString())] << folded(gs.value(r, 1).toString());
    // Caches whether each depot text exists, so each distinct text is looked up only once.
    QHash<QString, bool> depotKnown;
    QHash<QString, int> seen;  // variant in a depot -> row

    for (int row = 0; row < sheet.rows.size(); ++row) {
        bool blank = true;
        for (int column : m_mapping)
            if (column >= 0 && !sheet.rows[row].value(column).trimmed().isEmpty()) blank = false;
        if (blank) continue;
        const QString code = cell(sheet, row, ImportKinds::kGoods);
        const QString colourText = cell(sheet, row, ImportKinds::kColour);
        const QString sizeText = cell(sheet, row, ImportKinds::kSize);
        const QString depot = cell(sheet, row, ImportKinds::kDepot);
        const QString numberText = cell(sheet, row, ImportKinds::kNumber);
        const QString costText = cell(sheet, row, ImportKinds::kCost);
        const int g = goodsRow.value(folded(code), -1);
        const QString colour = colours.code(colourText), size = sizes.code(sizeText);
        QString refusal;
        // Checks run in this order and only the first failure is kept: code, goods, colour, the
        // goods' colours, size, the goods' sizes, depot.
        if (code.isEmpty())
            refusal = QStringLiteral("货品编号不能为空！");
        else if (g < 0)
            refusal = QStringLiteral("货品“%1”不存在！").arg(code);
        else if (colourText.isEmpty())
            refusal = QStringLiteral("颜色不能为空！");
        else if (colour.isEmpty())
            refusal = QStringLiteral("颜色“%1”不存在！").arg(colourText);
        else if (!goodsColours.value(folded(code)).contains(folded(colour)))
            refusal = QStringLiteral("货品“%1”没有颜色“%2”！").arg(code, colourText);
        else if (sizeText.isEmpty())
            refusal = QStringLiteral("尺码不能为空！");
        else if (size.isEmpty())
            refusal = QStringLiteral("尺码“%1”不存在！").arg(sizeText);
        else if (!goodsSizes.value(folded(code)).contains(folded(size)))
            refusal = QStringLiteral("货品“%1”没有尺码“%2”！").arg(code, sizeText);
        else if (depot.isEmpty())
            refusal = QStringLiteral("仓库不能为空！");
        if (refusal.isEmpty()) {
            auto known = depotKnown.constFind(depot);
            if (known == depotKnown.constEnd()) known = depotKnown.insert(depot, depots.depotExists(depot));
            if (!*known) refusal = QStringLiteral("仓库“%1”不存在！").arg(depot);
        }
        // The quantity is checked with the configured quantity decimals; zero is refused
        // separately.
        if (refusal.isEmpty()) refusal = ValueRules::quantityRefusal(numberText, m_decimals.quantity);
        const std::optional<double> number = ValueRules::parseNumber(numberText);
        if (refusal.isEmpty() && number && *number == 0) refusal = QStringLiteral("数量不能为0！");
        // Cost defaults to the goods' stored buyPrice; a given cost must parse as Money and meet
        // the price rule.
        double cost = g >= 0 ? goods.value(g, "buyPrice").toDouble() : 0;
        if (refusal.isEmpty() && !costText.isEmpty()) {
            const std::optional<Money> price = Money::parse(costText);
            if (!price)
                refusal = ValueRules::notANumber(m_def->fields[m_def->indexOf(ImportKinds::kCost)].caption);
            else if (const QString r = ValueRules::priceRefusal(*price); !r.isEmpty())
                refusal = r;
            else
                cost = price->toDouble();
        }
        // One line per variant per depot: goods, colour, size and depot are all folded, so a
        // repeat in another case still counts as a repeat.
        const QString key = variantKey(code, colour, size) + QChar(0x1f) + folded(depot);
        if (refusal.isEmpty() && seen.contains(key))
            refusal = QStringLiteral("与第%1行重复！").arg(seen.value(key) + 2);
        if (!refusal.isEmpty()) {
            refuse(row, refusal);
            continue;
        }
        seen.insert(key, row);
        // Grouped by the depot text as written; the goods code is the stored spelling, and colour
        // and size are codes along with their display names.
        m_stock[depot] << OpeningStockRow{row,          goods.value(g, "goodsCode").toString(), colour, size,
                                          colours.name(colour), sizes.name(size), depot, *number, cost};
        m_rows[row] = {RowStatus::Add, {}};
    }
}
