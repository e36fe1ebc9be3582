/*
 * Defines, once per process, the importable kinds with their fields, template examples and
 * alternate headings, and matches a file's header row against those fields. Most kinds take their
 * fields from the editors' MasterField lists, filtered and ordered by the local tables in build;
 * goods adds colour, size and barcode fields, and opening stock is defined by hand. matchColumns
 * returns one column index per field, -1 where nothing matches, which the import window keeps as
 * its mapping.
 */
#include "ImportKinds.h"

#include <tuple>

#include "masters/MasterFields.h"

// Linear search by key; -1 when the kind has no such field.
int ImportKindDef::indexOf(const QString& key) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].key == key) return i;
    return -1;
}

namespace ImportKinds {

namespace {

// The editor's fields an import fills, by column, with their examples and
// other headings; the editor's other fields (a picture, the day it was
// added) are left to the editor.
QList<ImportField> masterFields(const QList<MasterField>& fields,
                                const QList<std::tuple<QString, QString, QStringList>>& taken) {
    // Output follows the order of taken, not the editor's order; a column the editor lacks is left
    // out, and a column the editor lists twice would give two fields.
    QList<ImportField> out;
    for (const auto& [column, example, aliases] : taken)
        for (const MasterField& f : fields)
            if (f.column == column) out << ImportField{f.column, f.caption(), aliases, f.required, example, f};
    return out;
}

QList<ImportKindDef> build() {
    using L = QStringList;
    // Each tuple is the editor column, the template example and extra headings matched besides the
    // caption.
    QList<ImportField> goods = masterFields(
        MasterFields::goods(), {{"goodsCode", "A1001", {"货号", "货品代码", "编号"}},
                                {"goodsName", QStringLiteral("女式衬衫"), {"品名", "名称"}},
                                {"typeName", "", L{QStringLiteral("货品类别"), QStringLiteral("类别")}},
                                {"brandName", "", L{QStringLiteral("品牌")}},
                                {"seasonName", "", L{QStringLiteral("季节")}},
                                {"yearName", "", L{QStringLiteral("年份")}},
                                {"patternName", "", L{QStringLiteral("款式")}},
                                {"colorSizesName", "", L{}},
                                {"buyPrice", "50", L{QStringLiteral("进价")}},
                                {"tradePrice", "80", L{}},
                                {"sellPrice", "120", L{QStringLiteral("售价")}},
                                {"stop", QStringLiteral("否"), L{}},
                                {"remark", "", L{}}});
    // These three fields come after the editor fields and are optional.
    goods << ImportField{kColours, QStringLiteral("颜色"), {QStringLiteral("颜色名称")}, false, QStringLiteral("白色")}
          << ImportField{kSizes, QStringLiteral("尺码"), {QStringLiteral("尺码名称")}, false, "M"}
          << ImportField{kBarcode, QStringLiteral("条码"), {QStringLiteral("条形码")}, false, "6901234567892"};

    const QList<ImportField> customers = masterFields(
        MasterFields::customers(),
        {{"customCode", "1001", L{}},        {"customName", QStringLiteral("张三服饰"), L{}},
         {"customKind", "", L{}},            {"customDiscount", "1", L{}},
         {"rebatePercent", "1", L{}},        {"depot", "", L{}},
         {"bail", "0", L{}},                 {"credit", "0", L{}},
         {"linkMan", QStringLiteral("张三"), L{}}, {"telephone", "", L{}},
         {"phone", "13800000000", L{}},      {"fax", "", L{}},
         {"address", "", L{}},               {"postalcode", "", L{}},
         {"email", "", L{}},                 {"netAddress", "", L{}},
         {"openBank", "", L{}},              {"accountName", "", L{}},
         {"account", "", L{}},               {"deputy", "", L{}},
         {"isStop", QStringLiteral("否"), L{}}, {"remark", "", L{}}});
    const QList<ImportField> suppliers = masterFields(
        MasterFields::suppliers(),
        {{"providerCode", "2001", L{QStringLiteral("供货商编号")}},
         {"providerName", QStringLiteral("广州制衣厂"), L{}},
         {"typeName", "", L{}},          {"providerDiscount", "1", L{}},
         {"linkMan", QStringLiteral("李四"), L{}}, {"telephone", "", L{}},
         {"phone", "13900000000", L{}},  {"fax", "", L{}},
         {"address", "", L{}},           {"postalcode", "", L{}},
         {"email", "", L{}},             {"netaddress", "", L{}},
         {"openBank", "", L{}},          {"accountName", "", L{}},
         {"account", "", L{}},           {"deputy", "", L{}},
         {"stop", QStringLiteral("否"), L{}}, {"remark", "", L{}}});
    const QList<ImportField> employees = masterFields(
        MasterFields::employees(),
        {{"empCode", "E01", L{}},      {"empName", QStringLiteral("王五"), L{}},
         {"empKind", "", L{}},         {"empSex", QStringLiteral("男"), L{}},
         {"phone", "", L{}},           {"mobileTel", "13700000000", L{}},
         {"nativePlace", "", L{}},     {"address", "", L{}},
         {"depart", "", L{}},          {"job", QStringLiteral("店员"), L{}},
         {"technicalPost", "", L{}},   {"birthday", "1990-05-12", L{}},
         {"bank", "", L{}},            {"bankRate", "", L{}},
         {"remark", "", L{}}});
    // Opening stock has no editor; every field except cost is required, which is also what marks
    // them red in the mapping panel.
    const QList<ImportField> stock = {
        ImportField{kGoods, QStringLiteral("货品编号"), {QStringLiteral("货号"), QStringLiteral("货品代码")}, true, "A1001"},
        ImportField{kColour, QStringLiteral("颜色"), {QStringLiteral("颜色名称")}, true, QStringLiteral("白色")},
        ImportField{kSize, QStringLiteral("尺码"), {QStringLiteral("尺码名称")}, true, "M"},
        ImportField{kDepot, QStringLiteral("仓库"), {QStringLiteral("仓库名称")}, true, QStringLiteral("总仓")},
        ImportField{kNumber, QStringLiteral("数量"), {}, true, "10"},
        ImportField{kCost, QStringLiteral("成本价"), {QStringLiteral("成本"), QStringLiteral("单价")}, false, "50"}};
    // This order is the order shown in the kind chooser, and the first entry is the fallback used
    // by of().
    return {{ImportKind::Goods, QStringLiteral("货品资料"), QStringLiteral("货品资料导入模板.xlsx"), goods},
            {ImportKind::Customers, QStringLiteral("客户资料"), QStringLiteral("客户资料导入模板.xlsx"), customers},
            {ImportKind::Suppliers, QStringLiteral("供货商资料"), QStringLiteral("供货商资料导入模板.xlsx"), suppliers},
            {ImportKind::Employees, QStringLiteral("员工资料"), QStringLiteral("员工资料导入模板.xlsx"), employees},
            {ImportKind::OpeningStock, QStringLiteral("期初库存"), QStringLiteral("期初库存导入模板.xlsx"), stock}};
}

QString bare(QString heading) {
    // Headings compare with ASCII spaces, full-width spaces and full-width colons removed anywhere
    // and one trailing ASCII colon dropped; e.g. " 货号： " and "货号:" both become 货号.
    heading.remove(' ').remove(QChar(0x3000)).remove(QStringLiteral("："));
    if (heading.endsWith(':')) heading.chop(1);
    return heading;
}

}  // namespace

const QList<ImportKindDef>& all() {
    // Built on the first call and kept for the process; C++11 makes this local static
    // initialisation thread-safe.
    static const QList<ImportKindDef> kinds = build();
    return kinds;
}

const ImportKindDef& of(ImportKind kind) {
    for (const ImportKindDef& def : all())
        if (def.kind == kind) return def;
    // An unknown kind falls back to the first definition instead of failing.
    return all().first();
}

QList<int> matchColumns(const ImportKindDef& def, const QStringList& header) {
    QList<int> out;
    for (const ImportField& f : def.fields) {
        int found = -1;
        QStringList names{f.caption};
        names += f.aliases;
        // The caption is tried before the aliases, and for each name the leftmost matching column
        // wins; columns already taken are not excluded, so two fields can map to the same column.
        for (const QString& name : names) {
            for (int c = 0; c < header.size() && found < 0; ++c)
                if (bare(header[c]) == bare(name)) found = c;
            if (found >= 0) break;
        }
        out << found;
    }
    return out;
}

}  // namespace ImportKinds
