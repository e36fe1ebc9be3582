#include "Goods.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ChooserLists.h"
#include "ColorSizes.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

namespace {
using Field = MasterEditorWindow::Field;
using Kind = MasterEditorWindow::FieldKind;

const QStringList kGoodsColumns = {"goodsCode",   "goodsName",      "typeName",  "buyPrice",   "sellPrice",
                                   "tradePrice",  "colorSizesName", "brandName", "seasonName", "yearName",
                                   "patternName", "addTime",        "remark",    "stop",       "goodsImg"};

QStringList codes(Database& db, const QString& sql, const QString& goodsCode) {
    QStringList out;
    const RecordSet rs = db.query(sql, {goodsCode});
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.value(i, 0).toString();
    return out;
}
}  // namespace

// ---- list ------------------------------------------------------------------------

TfrmGoods::TfrmGoods(TfrmData& data, QWidget* parent)
    : DocumentListWindow(
          data,
          [] {
              DocumentListWindow::Config c;
              c.caption = QStringLiteral("货品管理");
              c.search = {"goods",
                          "DBGEGoods",
                          "tGoods",
                          {},
                          QStringLiteral("名称"),
                          false,
                          false,
                          false,
                          "typeName",
                          "goodsKind",
                          QStringLiteral("货品类别"),
                          "tvGoodsType",
                          SearchList::KindMatch::CodePrefix};
              c.codeColumn = "goodsCode";
              c.deleteColumn = "goodsCode";
              c.deletePrefix = QStringLiteral("您确定要删除货品编号为【");
              return c;
          }(),
          parent) {
    setObjectName("frmGoods");
}

bool TfrmGoods::openEditor(bool add) {
    TfrmGoodsAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    return Windows::runModal(&editor) == QDialog::Accepted;
}

QList<BoundStatement> TfrmGoods::deleteStatements(const QString& code) const {
    return {{"DELETE FROM tGoods WHERE goodsCode = ?", {code}},
            {"DELETE FROM tGoodsColor WHERE goodsCode = ?", {code}},
            {"DELETE FROM tGoodsSize WHERE goodsCode = ?", {code}}};
}

// ---- editor ----------------------------------------------------------------------

TfrmGoodsAdd::TfrmGoodsAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(
          data,
          {QStringLiteral("货品编辑"),
           QStringLiteral("货品信息--添加"),
           QStringLiteral("货品信息--编辑"),
           {Field{"goodsCode", "edtGoodsCode", QStringLiteral("货品编号："), true,
                  QStringLiteral("货品代码不能为空！")},
            Field{"goodsName", "edtGoodsName", QStringLiteral("货品名称："), true,
                  QStringLiteral("货品名称不能为空！")},
            Field{"typeName",
                  "RzBEGoodsKind",
                  QStringLiteral("货品类型："),
                  false,
                  {},
                  Kind::Kind,
                  "goodsKind",
                  QStringLiteral("货品类别")},
            Field{"buyPrice", "edtBuyPrice", QStringLiteral("进货价："), false, {}, Kind::Decimal},
            Field{"tradePrice", "edtTradePrice", QStringLiteral("批发价："), false, {}, Kind::Decimal},
            Field{"sellPrice", "edtSellPrice", QStringLiteral("零售价："), false, {}, Kind::Decimal},
            Field{"stop", "cbStop", QStringLiteral("停用："), false, {}, Kind::Check},
            Field{"addTime", "DTPAddTime", QStringLiteral("添加日期："), false, {}, Kind::Date},
            Field{"brandName",
                  "RzBEBrand",
                  QStringLiteral("品牌名称："),
                  false,
                  {},
                  Kind::Dictionary,
                  "TfrmBrand"},
            Field{"seasonName",
                  "RzBESeason",
                  QStringLiteral("季节名称："),
                  false,
                  {},
                  Kind::Dictionary,
                  "TfrmSeason"},
            Field{"yearName",
                  "RzBEYear",
                  QStringLiteral("年份名称："),
                  false,
                  {},
                  Kind::Dictionary,
                  "TfrmYear"},
            Field{"patternName",
                  "RzBEPattern",
                  QStringLiteral("款式名称："),
                  false,
                  {},
                  Kind::Dictionary,
                  "TfrmPattern"},
            Field{
                "colorSizesName", "rzBEColorSizes", QStringLiteral("颜色尺码组："), false, {}, Kind::Choice},
            Field{"remark", "edtRemark", QStringLiteral("备    注："), false, {}, Kind::Memo},
            Field{"goodsImg", "rzGoodsImg", QStringLiteral("图片路径：")}},
           "goodsCode",
           QStringLiteral("自动编写"),
           "cb1"},
          addMode, list, row, parent) {
    setObjectName("frmGoodsAdd");

    QComboBox* groups = groupList();
    groups->blockSignals(true);
    groups->clear();
    groups->addItem(QString());
    const RecordSet names =
        data.conn().query("SELECT colorSizesName FROM tColorSizes ORDER BY colorSizesCode");
    for (int i = 0; i < names.rowCount(); ++i) groups->addItem(names.value(i, 0).toString());
    if (!addMode) groups->setCurrentText(listValue("colorSizesName").toString());
    groups->blockSignals(false);
    connect(groups, &QComboBox::activated, this, [this, groups](int i) { applyGroup(groups->itemText(i)); });

    QLineEdit* path = field("goodsImg");
    QAction* browse =
        path->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    connect(browse, &QAction::triggered, this, [this, path] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), path->text(), QStringLiteral("图片 (*.bmp *.jpg *.jpeg *.png *.gif)"));
        if (!file.isEmpty()) path->setText(file);
    });
    connect(path, &QLineEdit::textChanged, this, &TfrmGoodsAdd::showPicture);

    m_picture = new QLabel(this);
    m_picture->setObjectName("Image1");
    m_picture->setFixedSize(160, 160);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAlignment(Qt::AlignCenter);
    m_pages = ChooserLists::colourSizePages(data, this, m_colours, m_sizes);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(m_pages, 1);
    row2->addWidget(m_picture, 0, Qt::AlignTop);
    bodyLayout()->addLayout(row2);
    resize(900, 680);
    loadChoosers();
    showPicture();
}

QComboBox* TfrmGoodsAdd::groupList() const {
    return qobject_cast<QComboBox*>(widget("colorSizesName"));
}

void TfrmGoodsAdd::loadChoosers() {
    Database& db = data().conn();
    const QString code = isAddMode() ? QString() : oldCode();
    m_colours->load(
        TfrmColorSizesAdd::allColours(db),
        code.isEmpty()
            ? QStringList()
            : codes(db, "SELECT colorCode FROM tGoodsColor WHERE goodsCode = ? ORDER BY rowid", code));
    m_sizes->load(
        TfrmColorSizesAdd::allSizes(db),
        code.isEmpty()
            ? QStringList()
            : codes(db, "SELECT sizeCode FROM tGoodsSize WHERE goodsCode = ? ORDER BY rowid", code));
}

void TfrmGoodsAdd::applyGroup(const QString& groupName) {
    Database& db = data().conn();
    const QString group =
        db.scalar("SELECT colorSizesCode FROM tColorSizes WHERE colorSizesName = ? LIMIT 1", {groupName})
            .toString();
    m_colours->load(TfrmColorSizesAdd::allColours(db), TfrmColorSizesAdd::groupColours(db, group));
    m_sizes->load(TfrmColorSizesAdd::allSizes(db), TfrmColorSizesAdd::groupSizes(db, group));
}

void TfrmGoodsAdd::moveTo(int row) {
    MasterEditorWindow::moveTo(row);
    loadChoosers();
}

void TfrmGoodsAdd::showPicture() {
    // Best effort: a missing or unreadable picture leaves the box empty.
    QPixmap picture;
    const QString path = value("goodsImg");
    if (!path.isEmpty() && picture.load(path))
        m_picture->setPixmap(
            picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_picture->clear();
}

bool TfrmGoodsAdd::write() {
    Database& db = data().conn();
    const QString code = value("goodsCode");
    const QString name = value("goodsName");
    QVariantList values;
    for (const QString& c : kGoodsColumns) values << storedValue(c);
    if (isAddMode()) {
        if (refuseDuplicate("tGoods", "goodsCode", "goodsName")) return false;
        db.exec("INSERT INTO tGoods (" + kGoodsColumns.join(", ") + ") VALUES (" +
                    QStringList(kGoodsColumns.size(), "?").join(", ") + ")",
                values);
    } else {
        const QString oldName = listValue("goodsName").toString();
        if (code != oldCode()) {
            if (!db.scalar("SELECT 1 FROM tGoods WHERE (goodsCode = ? OR goodsName = ?) AND goodsCode <> ? "
                           "LIMIT 1",
                           {code, name, oldCode()})
                     .isNull()) {
                showTip(QStringLiteral("货品代码或名称重复，请重新输入！"));
                return false;
            }
        } else if (name != oldName &&
                   !db.scalar("SELECT 1 FROM tGoods WHERE goodsName = ? LIMIT 1", {name}).isNull()) {
            showTip(QStringLiteral("名称已存在，请重新输入！"));
            return false;
        }
        QStringList sets;
        for (const QString& c : kGoodsColumns) sets << c + " = ?";
        db.exec("UPDATE tGoods SET " + sets.join(", ") + " WHERE goodsCode = ?", values << oldCode());
        db.exec("DELETE FROM tGoodsColor WHERE goodsCode = ?", {oldCode()});
        db.exec("DELETE FROM tGoodsSize WHERE goodsCode = ?", {oldCode()});
        // Bill lines of both line tables and opening stock follow the code;
        // barcodes keep the code they were made with.
        for (const char* table : {"tBillDetail", "tRetailDetail", "tYingKuiDetail", "tStart"})
            db.exec(QString("UPDATE %1 SET goodsCode = ? WHERE goodsCode = ?").arg(table), {code, oldCode()});
    }
    for (const QString& colour : m_colours->chosenCodes())
        db.exec("INSERT INTO tGoodsColor (goodsCode, colorCode) VALUES (?, ?)", {code, colour});
    for (const QString& size : m_sizes->chosenCodes())
        db.exec("INSERT INTO tGoodsSize (goodsCode, sizeCode) VALUES (?, ?)", {code, size});
    return true;
}
