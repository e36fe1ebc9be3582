/*
 * Sets up the goods list on the shared document-list window: its search configuration, multi-row
 * selection, and two extra buttons. The buttons hand the selected goods codes to the barcode batch
 * and label print windows, which are opened by class name. Editing opens the goods editor on the
 * current row. Deletion uses GoodsStore's statements, and the in-use check asks RecordUsage about
 * the row's goods code.
 */
#include "Goods.h"

#include "RecordUsage.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ChooserLists.h"
#include "ColorSizeGroupStore.h"
#include "ColorSizesAdd.h"
#include "GoodsAdd.h"
#include "GoodsStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

TfrmGoods::TfrmGoods(TfrmData& data, QWidget* parent)
    : DocumentListWindow(
          data,
          [] {
              // The configuration is built in an immediately called lambda because the base class
              // constructor needs it before this constructor's body runs.
              DocumentListWindow::Config c;
              c.caption = QStringLiteral("货品管理");
              // The kind column is matched by code prefix, so choosing a kind in the tree also
              // takes every kind whose code starts with it.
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
    // Extended selection lets several rows be chosen with Ctrl or Shift; chosenGoods reads them.
    grid()->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Beside the list's own buttons, before 关闭.
    QHBoxLayout* row = search()->topRow();
    // The new buttons go in at 关闭's index. If that button were absent, indexOf would give -1, and
    // insertWidget with a negative index appends at the end.
    const int at = row->indexOf(findChild<QPushButton*>("btnClose"));
    auto* barcodes = new QPushButton(QStringLiteral("生成条码&G"), this);
    barcodes->setObjectName("btnBarcodes");
    auto* labels = new QPushButton(QStringLiteral("打印标签&L"), this);
    labels->setObjectName("btnLabels");
    // Inserting labels first and then barcodes at the same index gives the order 生成条码, 打印标签, 关闭.
    for (QPushButton* b : {labels, barcodes}) {
        b->setAutoDefault(false);
        row->insertWidget(at, b);
    }
    connect(barcodes, &QPushButton::clicked, this, &TfrmGoods::generateBarcodes);
    connect(labels, &QPushButton::clicked, this, &TfrmGoods::printLabels);
}

QStringList TfrmGoods::chosenGoods() const {
    QStringList codes;
    // Reads goodsCode from the model for each selected row. No selection gives an empty list.
    for (int row : grid()->selectedSourceRows()) codes << model().value(row, "goodsCode").toString();
    return codes;
}

void TfrmGoods::generateBarcodes() {
    // Without a kind tree or a current item, the kind code is empty. Both the selected codes and
    // the kind code are passed on, even when empty.
    const QTreeWidgetItem* kind = kindTree() ? kindTree()->currentItem() : nullptr;
    const QString kindCode = kind ? kind->data(0, Qt::UserRole).toString() : QString();
    Windows::openModal(data(), "TfrmEntryBatch", {{}, {{"goodsCodes", chosenGoods()}, {"kindCode", kindCode}}},
                       this);
}

void TfrmGoods::printLabels() {
    const QStringList codes = chosenGoods();
    // Unlike the barcode batch, labels need a selection. When nothing is chosen, a hint is shown
    // and no window opens.
    if (codes.isEmpty()) {
        MessageService::information(this, QStringLiteral("请先选择要打印标签的货品！"), QStringLiteral("提示"));
        return;
    }
    Windows::openModal(data(), "TfrmLabelPrint", {{}, {{"goodsCodes", codes}}}, this);
}

bool TfrmGoods::openEditor(bool add) {
    // The editor gets the list's record set and current row, so it starts on that record and can
    // move between rows.
    TfrmGoodsAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    return Windows::runModal(&editor) == QDialog::Accepted;
}

QList<BoundStatement> TfrmGoods::deleteStatements(const QString& code) const {
    return GoodsStore::deleteStatements(code);
}

QString TfrmGoods::inUse(int row) const {
    return RecordUsage(data().conn()).goods(model().value(row, "goodsCode").toString());
}
