/*
 * The barcode list window: it shows tGoodsEntry rows through the MasterListWindow base, narrowed
 * by the search dialog's conditions, and adds tool buttons for the single-item generator, the
 * batch generator, the search and label printing. The list's SQL and its bound values both come
 * from EntryStore::listStatement fed with m_conditions, so setting new conditions and reloading is
 * how the shown rows change. After each modal window that can write barcodes the list is reloaded.
 */
#include "Entry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "Dictionary.h"
#include "EntryAdd.h"
#include "EntryCreate.h"
#include "EntryStore.h"
#include "FindEntry.h"
#include "SelectGoods.h"
#include "Sizes.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "app/Transaction.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/Layouts.h"
#include "common/WidgetHelpers.h"

namespace {
using Field = MasterEditorWindow::Field;
}  // namespace

TfrmEntry::TfrmEntry(TfrmData& data, QWidget* parent)
    : MasterListWindow(data,
                       {QStringLiteral("货品条码对照表"), "entry", "DBGEEntry", "entryCode", "entryCode",
                        QStringLiteral("您确定要删除货品条码为【"), false},
                       parent) {
    setObjectName("frmEntry");
    auto* generate = new QPushButton(QStringLiteral("生成条码"), this);
    generate->setObjectName("btnCreate");
    auto* search = new QPushButton(QStringLiteral("查找"), this);
    search->setObjectName("btnFind");
    auto* batch = new QPushButton(QStringLiteral("批量生成"), this);
    batch->setObjectName("btnBatch");
    auto* labels = new QPushButton(QStringLiteral("打印标签"), this);
    labels->setObjectName("btnLabels");
    // Buttons land in the toolbar in this order, not in creation order; auto-default is off so
    // Enter does not press one.
    for (QPushButton* b : {generate, batch, search, labels}) {
        b->setAutoDefault(false);
        addToolButton(b);
    }
    connect(generate, &QPushButton::clicked, this, &TfrmEntry::openGenerator);
    connect(batch, &QPushButton::clicked, this, &TfrmEntry::openBatch);
    connect(search, &QPushButton::clicked, this, &TfrmEntry::openSearch);
    connect(labels, &QPushButton::clicked, this, &TfrmEntry::printLabels);
    reload();
}

// listSql and listParams build the same statement and each keeps one half; they agree because the
// text and the order of values depend only on m_conditions.
QString TfrmEntry::listSql() const {
    QVariantList unused;
    return EntryStore::listStatement(m_conditions, unused);
}

QVariantList TfrmEntry::listParams() const {
    QVariantList params;
    EntryStore::listStatement(m_conditions, params);
    return params;
}

// Replaces any earlier conditions rather than merging with them.
void TfrmEntry::setConditions(const QMap<QString, QString>& contains) {
    m_conditions = contains;
    reload();
}

void TfrmEntry::openEditor(bool add) {
    TfrmEntryAdd editor(data(), add, &model().recordSet(), grid()->currentSourceRow(), this);
    Windows::runModal(&editor);
}

QList<BoundStatement> TfrmEntry::deleteStatements(const QString& code) const {
    return EntryStore::deleteStatements(code);
}

void TfrmEntry::openGenerator() {
    TfrmEntryCreate generator(data(), this);
    Windows::runModal(&generator);
    // Reloaded whatever the generator did, since it writes as it saves.
    reload();
}

void TfrmEntry::openBatch() {
    Windows::openModal(data(), "TfrmEntryBatch", {}, this);
    reload();
}

void TfrmEntry::printLabels() {
    // With no current row, or a row without a goods code, nothing is opened.
    const int row = grid()->currentSourceRow();
    const QString goods = row < 0 ? QString() : model().value(row, "goodsCode").toString();
    if (goods.isEmpty()) {
        MessageService::information(this, QStringLiteral("请先选择一个货品的条码！"), QStringLiteral("提示"));
        return;
    }
    Windows::openModal(data(), "TfrmLabelPrint", {{}, {{"goodsCodes", QStringList{goods}}}}, this);
}

void TfrmEntry::openSearch() {
    TfrmFindEntry search(this);
    // A cancelled search keeps the earlier conditions.
    if (Windows::runModal(&search) == QDialog::Accepted) setConditions(search.conditions());
}
