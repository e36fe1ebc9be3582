#include "ColorSizes.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ChooserLists.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

namespace {
using Field = MasterEditorWindow::Field;

MasterEditorWindow::Config editorConfig() {
    MasterEditorWindow::Config c;
    c.caption = QStringLiteral("颜色尺码组编辑");
    c.addCaption = QStringLiteral("颜色尺码组--添加");
    c.editCaption = QStringLiteral("颜色尺码组--编辑");
    c.fields = {Field{"colorSizesCode", "edtCSCode", QStringLiteral("组代码："), true,
                      QStringLiteral("组代码不能为空！")},
                Field{"colorSizesName", "edtCSName", QStringLiteral("组名称："), true,
                      QStringLiteral("组名称不能为空！")},
                Field{"remark", "edtCSRemark", QStringLiteral("备注：")}};
    c.recallKey = "csCode";
    c.recallCaption = QStringLiteral("自动编写");
    return c;
}

QStringList codes(const RecordSet& rs) {
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) out << rs.value(r, 0).toString();
    return out;
}
}  // namespace

TfrmColorSizes::TfrmColorSizes(TfrmData& data, QWidget* parent)
    : MasterListWindow(data,
                       {QStringLiteral("颜色尺码组"), "colorSizes", "DBGEColorSizes", "colorSizesCode",
                        "colorSizesName", QStringLiteral("您确定要删除颜色尺码组名称为【"), true},
                       parent) {
    setObjectName("frmColorSizes");
    reload();
}

void TfrmColorSizes::openEditor(bool add) {
    TfrmColorSizesAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    Windows::runModal(&editor);
}

QList<BoundStatement> TfrmColorSizes::deleteStatements(const QString& code) const {
    return {{"DELETE FROM tColorSizes WHERE colorSizesCode = ?", {code}},
            {"DELETE FROM tColors WHERE colorSizesCode = ?", {code}},
            {"DELETE FROM tSizes WHERE colorSizesCode = ?", {code}}};
}

RecordSet TfrmColorSizesAdd::allColours(Database& db) {
    return db.query("SELECT * FROM Dict_color ORDER BY [position], colorCode");
}

RecordSet TfrmColorSizesAdd::allSizes(Database& db) {
    return db.query("SELECT * FROM Dict_size ORDER BY rowPosition, colPosition");
}

QStringList TfrmColorSizesAdd::groupColours(Database& db, const QString& groupCode) {
    return codes(
        db.query("SELECT colorCode FROM tColors WHERE colorSizesCode = ? ORDER BY rowid", {groupCode}));
}

QStringList TfrmColorSizesAdd::groupSizes(Database& db, const QString& groupCode) {
    return codes(
        db.query("SELECT sizeCode FROM tSizes WHERE colorSizesCode = ? ORDER BY rowid", {groupCode}));
}

TfrmColorSizesAdd::TfrmColorSizesAdd(TfrmData& data, bool addMode, const RecordSet* list, int row,
                                     QWidget* parent)
    : MasterEditorWindow(data, editorConfig(), addMode, list, row, parent) {
    setObjectName("frmColorSizesAdd");
    m_pages = ChooserLists::colourSizePages(data, this, m_colours, m_sizes);
    bodyLayout()->addWidget(m_pages);
    resize(720, 520);

    loadChoosers();
}

void TfrmColorSizesAdd::loadChoosers() {
    Database& db = data().conn();
    const QString group = isAddMode() ? QString() : oldCode();
    m_colours->load(allColours(db), group.isEmpty() ? QStringList() : groupColours(db, group));
    m_sizes->load(allSizes(db), group.isEmpty() ? QStringList() : groupSizes(db, group));
}

void TfrmColorSizesAdd::moveTo(int row) {
    MasterEditorWindow::moveTo(row);
    loadChoosers();
}

bool TfrmColorSizesAdd::write() {
    Database& db = data().conn();
    const QString code = value("colorSizesCode");
    const QVariantList group{code, value("colorSizesName"), value("remark")};
    if (isAddMode()) {
        if (refuseDuplicate("tColorSizes", "colorSizesCode", "colorSizesName")) return false;
        db.exec("INSERT INTO tColorSizes (colorSizesCode, colorSizesName, remark) VALUES (?, ?, ?)", group);
    } else {
        db.exec(
            "UPDATE tColorSizes SET colorSizesCode = ?, colorSizesName = ?, remark = ? WHERE colorSizesCode "
            "= ?",
            group + QVariantList{oldCode()});
        db.exec("DELETE FROM tColors WHERE colorSizesCode = ?", {oldCode()});
        db.exec("DELETE FROM tSizes WHERE colorSizesCode = ?", {oldCode()});
    }
    for (const QString& colour : m_colours->chosenCodes())
        db.exec("INSERT INTO tColors (colorSizesCode, colorCode) VALUES (?, ?)", {code, colour});
    for (const QString& size : m_sizes->chosenCodes())
        db.exec("INSERT INTO tSizes (colorSizesCode, sizeCode) VALUES (?, ?)", {code, size});
    return true;
}
