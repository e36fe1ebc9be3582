/*
 * Builds the goods editor on the shared master editor. It adds a colour-size group list, a picture
 * path with a browse action and a preview, and two chooser lists for the goods item's colours and
 * sizes. The choosers are filled from the stored goods item on opening and on each move to another
 * row, or replaced from a group when the user picks one. Saving runs the duplicate or rename check
 * first, then writes the goods row and its colour and size lists through GoodsStore.
 */
#include "GoodsAdd.h"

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
#include "ColorSizeGroupStore.h"
#include "ColorSizesAdd.h"
#include "GoodsStore.h"
#include "MasterFields.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

TfrmGoodsAdd::TfrmGoodsAdd(TfrmData& data, bool addMode, const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(
          data,
          {QStringLiteral("货品编辑"),
           QStringLiteral("货品信息--添加"),
           QStringLiteral("货品信息--编辑"),
           MasterFields::goods(),
           "goodsCode",
           QStringLiteral("自动编写"),
           "cb1",
           "tGoods"},
          addMode, list, row, parent) {
    setObjectName("frmGoodsAdd");

    QComboBox* groups = groupList();
    // Signals are held back while the list is refilled and set from the record.
    groups->blockSignals(true);
    groups->clear();
    // The blank first item allows a goods item with no group. In edit mode, a stored name that is
    // not in the list leaves this blank item current.
    groups->addItem(QString());
    groups->addItems(ColorSizeGroupStore(data.conn()).groupNames());
    if (!addMode) groups->setCurrentText(listValue("colorSizesName").toString());
    groups->blockSignals(false);
    // activated fires only on a user choice, so setting the record's group above never overwrites
    // its stored colours and sizes.
    connect(groups, &QComboBox::activated, this, [this, groups](int i) { applyGroup(groups->itemText(i)); });

    QLineEdit* path = field("goodsImg");
    QAction* browse =
        path->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    connect(browse, &QAction::triggered, this, [this, path] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), path->text(), QStringLiteral("图片 (*.bmp *.jpg *.jpeg *.png *.gif)"));
        // A cancelled file dialog gives an empty name, which keeps the current path.
        if (!file.isEmpty()) path->setText(file);
    });
    // Every change to the path, typed or browsed, redraws the preview.
    connect(path, &QLineEdit::textChanged, this, &TfrmGoodsAdd::showPicture);

    m_picture = new QLabel(this);
    m_picture->setObjectName("Image1");
    m_picture->setFixedSize(160, 160);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAlignment(Qt::AlignCenter);
    // The choosers must exist before loadChoosers, at the end of the constructor, loads them.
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
    ColorSizeGroupStore groups(data().conn());
    GoodsStore goods(data().conn());
    // In add mode, or when the old code is empty, the chooser gets an empty list of chosen codes
    // instead of a query.
    const QString code = isAddMode() ? QString() : oldCode();
    m_colours->load(groups.allColours(), code.isEmpty() ? QStringList() : goods.colours(code));
    m_sizes->load(groups.allSizes(), code.isEmpty() ? QStringList() : goods.sizes(code));
}

void TfrmGoodsAdd::applyGroup(const QString& groupName) {
    ColorSizeGroupStore groups(data().conn());
    const QString group = groups.groupCode(groupName);
    m_colours->load(groups.allColours(), groups.groupColours(group));
    m_sizes->load(groups.allSizes(), groups.groupSizes(group));
}

void TfrmGoodsAdd::moveTo(int row) {
    // The base editor moves first. The choosers are then reloaded so they follow the new row
    // instead of keeping the previous row's colours and sizes.
    MasterEditorWindow::moveTo(row);
    loadChoosers();
}

void TfrmGoodsAdd::showPicture() {
    // Best effort: a missing or unreadable picture leaves the box empty.
    QPixmap picture;
    const QString path = value("goodsImg");
    // QPixmap::load fails on a missing or unreadable file. That leaves the box cleared rather than
    // showing the previous goods item's picture.
    if (!path.isEmpty() && picture.load(path))
        m_picture->setPixmap(
            picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_picture->clear();
}

bool TfrmGoodsAdd::write() {
    GoodsStore goods(data().conn());
    // Values are read in GoodsStore::columns() order, so index 0 is goodsCode and index 1 is
    // goodsName; GoodsStore reads both by position.
    const QVariantList values = storedValues(GoodsStore::columns());
    if (isAddMode()) {
        // A duplicate returns false without writing anything.
        if (refuseDuplicate("tGoods", "goodsCode", "goodsName")) return false;
        goods.insert(values, m_colours->chosenCodes(), m_sizes->chosenCodes());
        return true;
    }
    // The rename check runs against the old code, and the update runs only when that check passes.
    if (refuseRename(MasterRecord::Goods, oldCode())) return false;
    goods.update(oldCode(), values, m_colours->chosenCodes(), m_sizes->chosenCodes());
    return true;
}
