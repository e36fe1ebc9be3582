#include "CashLines.h"

#include <QVBoxLayout>

#include "CashStore.h"
#include "app/Data.h"
#include "app/MessageService.h"
#include "common/DataGrid.h"
#include "common/GridPrint.h"
#include "common/Layouts.h"
#include "trading/BillStore.h"

namespace {
const char* const kLayout = "cashMoveDetail";
}

CashLines::CashLines(TfrmData& data, const BillKindDescription& kind, QWidget* parent)
    : BillLinesPanel(parent), m_data(data), m_kind(kind) {
    setObjectName("pnlLines");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_grid = new DataGrid(this);
    m_grid->setObjectName("gridLines");
    m_grid->setSourceModel(&m_model);
    m_grid->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::SelectedClicked);
    m_grid->setEditHandler([this](int row, const QString& field, const QVariant& typed) {
        if (field == "moveObjectCode" || field == "moveObjectName") {
            takeAccount(row, field, typed.toString());
            return true;
        }
        return false;
    });
    column->addWidget(m_grid);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &BillLinesPanel::changed);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &BillLinesPanel::changed);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &BillLinesPanel::changed);
    load({});
}

void CashLines::load(const QString& billCode) {
    m_model.setRecordSet(BillStore(m_data.conn(), m_kind.storage).lines(billCode));
    applyLayout(*m_grid, m_data, kLayout);
}

void CashLines::setEditing(bool editing) {
    m_model.setEditable(editing);
}

bool CashLines::takeAccount(int row, const QString& field, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || row < 0 || row >= count()) return false;
    CashStore cash(m_data.conn());
    const QStringList account = field == "moveObjectCode" ? cash.accountByCode(text) : cash.accountByName(text);
    if (account.isEmpty()) {
        MessageService::information(this, QStringLiteral("不存在此调整对象，请重新输入！"), QStringLiteral("提示"));
        return false;
    }
    m_model.setValue(row, "moveObjectCode", account.value(0));
    m_model.setValue(row, "moveObjectName", account.value(1));
    m_model.setValue(row, "moveMoney", 0.0);
    return true;
}

void CashLines::addLine() {
    const RecordSet& rs = m_model.recordSet();
    RecordSet::Row row(rs.columnCount());
    row[rs.columnIndex("moveObjectCode")] = QString();
    row[rs.columnIndex("moveObjectName")] = QString();
    row[rs.columnIndex("moveMoney")] = 0.0;
    m_grid->setCurrentSourceRow(m_model.appendRow(row));
}

void CashLines::removeCurrent() {
    const int row = m_grid->currentSourceRow();
    if (row >= 0) m_model.removeRows(row, 1);
}

void CashLines::removeRows(const QList<int>& rowsDescending) {
    for (int row : rowsDescending) m_model.removeRows(row, 1);
}

QList<BillLine> CashLines::lines() const {
    QList<BillLine> out;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        BillLine line;
        for (const char* c : {"moveObjectCode", "moveObjectName", "moveMoney"}) line.extra.insert(c, m_model.value(r, c));
        out << line;
    }
    return out;
}

double CashLines::total() const {
    double sum = 0;
    for (int r = 0; r < m_model.rowCount(); ++r) sum += m_model.value(r, "moveMoney").toDouble();
    return sum;
}

void CashLines::saveLayout() {
    ::saveLayout(*m_grid, m_data, kLayout, 0);
}

void CashLines::printLines(const QString& title) {
    GridPrintOptions options;
    options.title = title;
    previewGrid(*m_grid, options, window());
}
