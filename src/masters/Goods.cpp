#include "Goods.h"

#include "RecordUsage.h"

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
#include "GoodsAdd.h"
#include "GoodsStore.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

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
    return GoodsStore::deleteStatements(code);
}

QString TfrmGoods::inUse(int row) const {
    return RecordUsage(data().conn()).goods(model().value(row, "goodsCode").toString());
}
