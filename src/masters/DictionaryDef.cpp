/*
 * Builds the five dictionary definitions from rows of UI texts. make() derives the class, table,
 * column and field settings from one Texts row. Each accessor keeps its definition in a
 * function-local static, built on the first call and alive for the rest of the run, so windows can
 * hold it by reference. storage() reduces a definition to what DictionaryStore needs.
 */
#include "DictionaryDef.h"

#include <QLineEdit>

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

namespace {

using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;

// The texts for one dictionary, filled by position. The member order must match the brace lists in
// the accessors below.
struct Texts {
    const char* listClass;
    const char* table;
    const char* prefix;  // column prefix: "brand" -> brandCode, brandName
    const char* listCaption;
    const char* layout;
    const char* grid;
    const char* editorCaption;
    const char* addCaption;
    const char* editCaption;
    const char* codeLabel;
    const char* nameLabel;
    const char* codeField;
    const char* nameField;
    const char* codeEmpty;
    const char* nameEmpty;
    const char* recallCaption;
    const char* deletePrefix;
};

// Names are derived, not listed: "TfrmColor" with prefix "color" gives editor class "TfrmColorAdd"
// and the columns colorCode and colorName. The narrow literals are read as UTF-8 through fromUtf8.
DictionaryDef make(const Texts& t, std::optional<MasterRecord> kept = {}) {
    DictionaryDef d;
    d.listClass = t.listClass;
    d.editorClass = QString(t.listClass) + "Add";
    d.table = t.table;
    d.codeColumn = QString(t.prefix) + "Code";
    d.nameColumn = QString(t.prefix) + "Name";
    d.list = {QString::fromUtf8(t.listCaption),  t.layout, t.grid, d.codeColumn, d.nameColumn,
              QString::fromUtf8(t.deletePrefix), false};
    d.editor.caption = QString::fromUtf8(t.editorCaption);
    d.editor.addCaption = QString::fromUtf8(t.addCaption);
    d.editor.editCaption = QString::fromUtf8(t.editCaption);
    // Code and name are required and carry their empty-field messages. Position is optional and
    // read as an integer, matching the [position] column the store sorts by.
    d.editor.fields = {
        Field{d.codeColumn, t.codeField, QString::fromUtf8(t.codeLabel), true,
              QString::fromUtf8(t.codeEmpty)},
        Field{d.nameColumn, t.nameField, QString::fromUtf8(t.nameLabel), true,
              QString::fromUtf8(t.nameEmpty)},
        Field{"position", "edtPosition", QStringLiteral("排序："), false, {}, Kind::Integer},
    };
    d.editor.recallKey = d.codeColumn;
    d.editor.recallCaption = QString::fromUtf8(t.recallCaption);
    d.editor.recallTable = d.table;
    // This is empty for every dictionary except colours, so only colour edits go through
    // refuseRename and RenameStore.
    d.kept = kept;
    return d;
}

}  // namespace

const DictionaryDef& DictionaryDef::colour() {
    static const DictionaryDef d =
        make({"TfrmColor", "Dict_color", "color", "颜色", "color", "DBGEColor", "颜色编辑", "颜色--添加",
              "颜色--编辑", "颜色代码：", "颜色名称：", "edtColorCode", "edtColorName", "颜色代码不能为空！",
              "颜色名称不能为空！", "自动编号", "您确定要删除颜色名称为【"},
             // bill lines, group members, goods colours, barcodes and opening stock keep its code
             MasterRecord::Colour);
    // Each call returns a reference to the same static, so every caller sees one object.
    return d;
}

const DictionaryDef& DictionaryDef::brand() {
    static const DictionaryDef d =
        make({"TfrmBrand", "Dict_brand", "brand", "品牌", "brand", "DBGEBrand", "品牌编辑", "品牌--添加",
              "品牌--编辑", "品牌代码：", "品牌名称：", "edtBrandCode", "edtBrand", "品牌代码不能为空！",
              "品牌名称不能为空！", "自动编写", "您确定要删除品牌名称为【"});
    return d;
}

const DictionaryDef& DictionaryDef::season() {
    static const DictionaryDef d =
        make({"TfrmSeason", "Dict_season", "season", "季节", "season", "DBGESeason", "季节编辑", "季节--添加",
              "季节--编辑", "季节代码：", "季节名称：", "edtSeasonCode", "edtSeason", "季节代码不能为空！",
              "季节名称不能为空！", "自动编写", "您确定要删除季节名称为【"});
    return d;
}

const DictionaryDef& DictionaryDef::year() {
    static const DictionaryDef d =
        make({"TfrmYear", "Dict_year", "year", "货品年份", "year", "DBGEYear", "年份编辑", "年份--添加",
              "年份--编辑", "年份代码：", "年份名称：", "edtYearCode", "edtYear", "年份代码不能为空！",
              "年份名称不能为空！", "自动编写", "您确定要删除年份名称为【"});
    return d;
}

const DictionaryDef& DictionaryDef::pattern() {
    static const DictionaryDef d =
        make({"TfrmPattern", "Dict_pattern", "pattern", "货品款式", "pattern", "DBGEPattern", "款式编辑",
              "款式--添加", "款式--编辑", "款式代码：", "款式名称：", "edtPatternCode", "edtPattern",
              "款式代码不能为空！", "款式名称不能为空！", "自动编写", "您确定要删除款式名称为【"});
    return d;
}

DictionaryStore::Table DictionaryDef::storage() const {
    return {table, codeColumn, nameColumn, kept};
}

QList<const DictionaryDef*> DictionaryDef::all() {
    // The list is always in this order: colour, brand, season, year, pattern.
    return {&colour(), &brand(), &season(), &year(), &pattern()};
}
