// Showing, saving, posting and deleting in the bill editor; the widgets are
// built in BillEditor.cpp.
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "BillEditor.h"
#include "GoodsEntryPanels.h"
#include "app/BusyCursor.h"
#include "app/Data.h"
#include "app/DbError.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/BillNumbering.h"
#include "common/BillReport.h"
#include "common/DataGrid.h"
#include "common/Formatting.h"
#include "common/Layouts.h"
#include "common/NumericInput.h"
#include "masters/SelectProvider.h"

namespace {
const QString kTip = QStringLiteral("提示");

QString moneyText(const TfrmData& data, double value) {
    return formatNumber(value, numberFormat(3, data.session().moneyDecimals));
}
}  // namespace

// ---- the list and the shown bill ----

BillListFilter BillEditor::listFilter() const {
    BillListFilter f;
    f.period = m_thisMonth->isChecked() ? BillListFilter::Period::ThisMonth : BillListFilter::Period::All;
    if (m_openBills && m_openBills->isChecked()) f.settlement = BillListFilter::Settlement::Open;
    if (m_settledBills && m_settledBills->isChecked()) f.settlement = BillListFilter::Settlement::Settled;
    return f;
}

void BillEditor::showList(const QList<BillCondition>& extra) {
    BusyCursor busy;
    BillListFilter filter = listFilter();
    filter.extra = extra;
    m_extra = extra;
    m_atStart = m_atEnd = false;
    QVariantList params;
    const QString sql = BillListQuery::sql(m_kind, filter, QDate::currentDate(), params);
    m_listModel.setRecordSet(m_data.conn().query(sql, params));
    applyLayout(*m_listGrid, m_data, "billCount", m_kind.listFields);
    if (m_listModel.rowCount() > 0) {
        m_listGrid->setCurrentSourceRow(0);
        showRow(0);
    } else {
        clearWindow();
        setButtonsForBill(false, false);
    }
}

void BillEditor::showRow(int listRow) {
    if (m_mode != Mode::Browse || listRow < 0 || listRow >= m_listModel.rowCount()) return;
    const QString code = m_listModel.value(listRow, "billCode").toString();
    const RecordSet head = m_data.conn().query("SELECT * FROM tBill WHERE billCode = ?", {code});
    if (head.isEmpty()) return;
    auto text = [&head](const char* column) { return head.value(0, column).toString(); };
    m_date->setDate(QDate::fromString(text("makerDate").left(10), Qt::ISODate));
    m_code->setText(code);
    m_partner->setText(text("custName"));
    m_orderCode->setText(text("GLbillcode"));
    m_depot->setEditText(text("depotName"));
    m_oldBill->setText(text("oldBill"));
    m_handler->setEditText(text("f_user"));
    m_maker->setText(text("maker"));
    m_remark->setText(text("remark"));
    const double total = head.value(0, "totalMoney").toDouble(),
                 rebate = head.value(0, "rebateMoney").toDouble();
    m_goodsTotal->setText(moneyText(m_data, total + rebate));
    m_rebate->setText(moneyText(m_data, rebate));
    m_payable->setText(moneyText(m_data, total));
    m_paid->setText(moneyText(m_data, head.value(0, "payMoney").toDouble()));
    setButtonsForBill(true, head.value(0, "isDraft").toInt() != 0);
    m_lines.load(code);
    showLinesLayout();
}

void BillEditor::showLinesLayout() {
    applyLayout(*m_linesGrid, m_data, m_kind.linesLayout);
}

void BillEditor::clearWindow() {
    if (m_mode != Mode::New) m_code->clear();
    m_date->setDate(QDate::currentDate());
    for (QLineEdit* e : {m_partner, m_orderCode, m_oldBill, m_remark}) e->clear();
    m_handler->setEditText({});
    m_depot->setEditText({});
    m_maker->setText(m_data.session().operatorName);
    m_lines.load({});
    for (QLineEdit* e : {m_goodsTotal, m_rebate, m_payable, m_paid}) e->setText(moneyText(m_data, 0));
    showLinesLayout();
}

void BillEditor::enterBrowse() {
    m_mode = Mode::Browse;
    applyState();
    setButtonsForBill(m_billShown, m_shownDraft);
}

void BillEditor::enterEdit(Mode mode) {
    m_mode = mode;
    applyState();
    if (m_colorSizePanel->isVisible()) m_colorSizePanel->reset();
    if (m_barcodePanel->isVisible()) m_barcodePanel->reset();
}

// ---- totals ----

void BillEditor::updateTotals() {
    if (m_mode == Mode::Browse) return;
    m_goodsTotal->setText(moneyText(m_data, m_lines.goodsTotal()));
    updatePayable();
}

void BillEditor::updatePayable() {
    if (m_mode == Mode::Browse) return;
    const double goods = m_lines.goodsTotal();
    bool ok = false;
    const double rebate = m_rebate->text().trimmed().toDouble(&ok);
    m_payable->setText(moneyText(m_data, ok ? goods - rebate : goods));
}

// ---- the tool bar ----

void BillEditor::newBill() {
    m_mode = Mode::New;
    enterEdit(Mode::New);
    m_code->setText(newBillCode(m_data.conn(), billPrefix(m_data.conn(), m_kind.kindId), "tBill"));
    clearWindow();
}

void BillEditor::editBill() {
    if (m_code->text().isEmpty()) {
        MessageService::information(this, QStringLiteral("请在左边单据列表中选择单据后再编辑！"), kTip);
        return;
    }
    enterEdit(Mode::Edit);
    fillChoices();
}

void BillEditor::cancelEdit() {
    enterBrowse();
    m_orderArrival = false;
    showList();
}

void BillEditor::saveDraft() {
    save(true);
}

void BillEditor::post() {
    save(false);
}

BillHead BillEditor::head() const {
    BillHead h;
    h.code = m_code->text();
    h.partner = m_partner->text();
    h.oldBill = m_oldBill->text();
    h.depot = m_depot->currentText();
    h.handler = m_handler->currentText();
    h.maker = m_maker->text();
    h.date = m_date->date();
    h.remark = m_remark->text();
    h.orderCode = m_orderCode->text();
    return h;
}

bool BillEditor::checkLines(bool postingStored) {
    QList<qint64> dropped;
    for (int r = 0; r < m_lines.count(); ++r) {
        const QString goods = m_lines.model().value(r, "goodsCode").toString();
        if (m_lines.model().value(r, "number").toDouble() == 0) {
            const auto answer = MessageService::question(
                this,
                QStringLiteral("货品代码为") + goods +
                    QStringLiteral("的数量为0，您需要删除后再保存单据吗！"),
                kTip, QMessageBox::Yes | QMessageBox::No, MessageService::Icon::Warning);
            if (answer == QMessageBox::Yes) {
                const QVariant id = m_lines.model().value(r, "BillDetailID");
                if (postingStored && !id.isNull()) dropped << id.toLongLong();
                m_lines.removeLine(r--);
                if (m_lines.count() == 0) return false;
                continue;
            }
        }
        if (m_lines.model().value(r, "colorName").toString().isEmpty() ||
            m_lines.model().value(r, "sizeName").toString().isEmpty()) {
            MessageService::information(
                this, QStringLiteral("请指定货品代码为") + goods + QStringLiteral("的货品颜色和尺码！"),
                kTip);
            return false;
        }
        if (!goods.isEmpty() &&
            !m_data.conn().scalar("SELECT 1 FROM tGoods WHERE goodsCode = ?", {goods}).isValid()) {
            MessageService::information(
                this, QStringLiteral("货品编码") + goods + QStringLiteral("不存在,单据不能保存!"), kTip);
            return false;
        }
    }
    m_droppedLines = dropped;
    return true;
}

bool BillEditor::save(bool draft) {
    BillHead h = head();
    if (!readNumberField(this, m_rebate, QStringLiteral("折让金额"), h.rebateMoney) ||
        !readNumberField(this, m_paid, QStringLiteral("已付金额"), h.payMoney))
        return false;
    if (m_partner->text().trimmed().isEmpty()) {
        MessageService::information(this, m_kind.noPartnerMessage, kTip);
        return false;
    }
    if (m_depot->currentText().trimmed().isEmpty()) {
        MessageService::information(this, m_kind.noDepotMessage, kTip);
        return false;
    }
    if (m_lines.count() == 0) {
        MessageService::information(this, m_kind.noLinesMessage, kTip);
        return false;
    }
    const bool postingStored = m_mode == Mode::Browse;
    if (!checkLines(postingStored)) return false;
    // The payable amount follows the lines the checks may have dropped.
    updateTotals();
    QVariant payable;
    readNumberField(this, m_payable, m_kind.payableCaption, payable);
    h.totalMoney = payable;

    BusyCursor busy;
    if (postingStored) {
        if (!MessageService::guard(this, [&] { m_store.post(h.code, m_droppedLines); })) return false;
        showList();
        return true;
    }
    bool taken = false;
    const bool stored = MessageService::guard(this, [&] {
        try {
            m_store.save(h, m_lines.lines(), draft, m_mode == Mode::Edit);
        } catch (const BillStore::CodeTaken&) {
            taken = true;
        }
    });
    if (taken) {
        MessageService::information(this, BillStore::CodeTaken::message(), kTip);
        return false;
    }
    if (!stored) return false;
    saveLayout(*m_linesGrid, m_data, m_kind.linesLayout, 0);
    cancelEdit();
    return true;
}

void BillEditor::deleteBill() {
    const QString code = m_code->text();
    if (m_listGrid->currentSourceRow() < 0 || code.isEmpty()) {
        MessageService::information(this, QStringLiteral("请选择要删除的单据"), kTip);
        return;
    }
    const auto answer = MessageService::question(
        this, QStringLiteral("您确定要删除编号为【") + code + QStringLiteral("】 的单据吗？"), kTip,
        QMessageBox::Ok | QMessageBox::Cancel, MessageService::Icon::Information);
    if (answer != QMessageBox::Ok) return;
    try {
        m_store.remove(code);
    } catch (const std::exception&) {
        MessageService::error(this, QStringLiteral("删除失败！"), kTip);
        return;
    }
    // The whole list again, whatever the radio buttons said.
    m_allPeriods->setChecked(true);
    if (m_allBills) m_allBills->setChecked(true);
    showList();
}

void BillEditor::priorBill() {
    QTableView* view = m_listGrid->view();
    if (m_atStart) {
        button("btnPrior")->setEnabled(false);
    } else {
        const int row = view->currentIndex().row();
        if (row <= 0)
            m_atStart = true;
        else
            view->setCurrentIndex(view->model()->index(row - 1, qMax(0, view->currentIndex().column())));
        showRow(m_listGrid->currentSourceRow());
    }
    m_atEnd = false;
    button("btnNext")->setEnabled(true);
}

void BillEditor::nextBill() {
    QTableView* view = m_listGrid->view();
    if (m_atEnd) {
        button("btnNext")->setEnabled(false);
    } else {
        const int row = view->currentIndex().row();
        if (row >= view->model()->rowCount() - 1)
            m_atEnd = true;
        else
            view->setCurrentIndex(view->model()->index(row + 1, qMax(0, view->currentIndex().column())));
        showRow(m_listGrid->currentSourceRow());
    }
    m_atStart = false;
    button("btnPrior")->setEnabled(true);
}

void BillEditor::printBill() {
    const QMap<QString, QString> fields = {
        {"Memo_BillTitle", windowTitle()}, {"Memo29", m_date->date().toString("yyyy-MM-dd")},
        {"Memo30", m_code->text()},        {"Memo1", m_partner->text()},
        {"Memo2", m_orderCode->text()},    {"Memo_custname", m_handler->currentText()},
        {"Memo3", m_depot->currentText()}, {"Memo5", m_oldBill->text()},
        {"Memo6", m_maker->text()},        {"memoRemark", m_remark->text()},
    };
    previewBill(this, QDir(m_data.programDir()).filePath("Reports/" + m_kind.printTemplate), fields,
                m_kind.printDataSet, m_lines.model().recordSet());
}

void BillEditor::settleBill() {
    const int row = m_listGrid->currentSourceRow();
    if (row < 0) {
        MessageService::information(this, QStringLiteral("请选择单据后再结算！"), kTip);
        return;
    }
    const QString code = m_listModel.value(row, "billCode").toString();
    const RecordSet bill = m_data.conn().query(
        "SELECT custName, makerDate, totalMoney, payMoney, isBalance FROM tBill WHERE billCode = ?", {code});
    if (bill.isEmpty()) return;
    if (bill.value(0, "isBalance").toInt() != 0) {
        MessageService::information(this, QStringLiteral("此单据已结算，请重新选择！"), kTip);
        return;
    }
    WindowRequest request{"bill",
                          {{"partner", bill.value(0, "custName")},
                           {"maker", m_data.session().operatorName},
                           {"balanceKind", m_kind.balanceKind},
                           {"billCode", code},
                           {"date", bill.value(0, "makerDate").toString()},
                           {"totalMoney", bill.value(0, "totalMoney").toDouble()},
                           {"payMoney", bill.value(0, "payMoney").toDouble()}}};
    Windows::openModal(m_data, m_kind.settleWindow, request, this);
}

void BillEditor::findBill() {
    WindowRequest request{m_kind.findKey, {}};
    request.values.insert("editor", QVariant::fromValue<QObject*>(this));
    Windows::openModal(m_data, "TfrmFindBill", request, this);
}

void BillEditor::showSizeAcross() {
    if (m_code->text().isEmpty()) return;
    Windows::openModal(m_data, "TfrmCMHPshow",
                       WindowRequest{m_kind.sizeAcrossKey, {{"billCode", m_code->text()}}}, this);
}

// ---- lines ----

void BillEditor::clearLines() {
    m_lines.load({});
    showLinesLayout();
}

void BillEditor::deleteLine() {
    const int row = m_linesGrid->currentSourceRow();
    if (row >= 0) m_lines.removeLine(row);
}

void BillEditor::pickGoods() {
    pickGoodsForBill(m_data, m_kind.pickerAddMode, this, [this](const GoodsPick& pick) {
        m_lines.append(BillLine{pick.goodsCode, {}, {}, pick.number, pick.discount, pick.price, 0},
                       pick.goodsName);
        m_linesGrid->setCurrentSourceRow(m_lines.count() - 1);
        m_currentGoods = pick.goodsCode;
        fillChoices();
    });
}

void BillEditor::replaceLineGoods(int row) {
    if (row < 0) return;
    pickGoodsForBill(m_data, m_kind.pickerReplaceMode, this, [this, row](const GoodsPick& pick) {
        if (row >= m_lines.count()) return;
        m_lines.replaceGoods(row, BillLine{pick.goodsCode, {}, {}, pick.number, pick.discount, pick.price, 0},
                             pick.goodsName);
        m_currentGoods = pick.goodsCode;
        fillChoices();
    });
}

void BillEditor::enterGoodsCode(int row) {
    if (row < 0 || row >= m_lines.count()) return;
    const QString code = m_lines.model().value(row, "goodsCode").toString().trimmed();
    if (code.isEmpty()) return;
    QString name;
    double price = 0;
    if (!lookupBillGoods(this, m_data.conn(), code, m_kind.typedPrice, name, price)) return;
    const QString stored =
        m_data.conn().scalar("SELECT goodsCode FROM tGoods WHERE goodsCode = ?", {code}).toString();
    m_lines.replaceGoods(row, BillLine{stored, {}, {}, 1, 1, price, 0}, name);
    m_currentGoods = stored;
    fillChoices();
}

void BillEditor::fillChoices() {
    const int row =
        m_linesGrid->currentSourceRow() >= 0 ? m_linesGrid->currentSourceRow() : m_lines.count() - 1;
    if (row < 0) return;
    const QString goods = m_lines.model().value(row, "goodsCode").toString();
    if (goods.isEmpty()) return;
    auto names = [this, &goods](const char* sql) {
        QStringList out;
        const RecordSet rs = m_data.conn().query(sql, {goods});
        for (int i = 0; i < rs.rowCount(); ++i) out << rs.value(i, 0).toString();
        return out;
    };
    m_linesGrid->setPickList(
        "colorName",
        names("SELECT colorName FROM Dict_color WHERE colorCode IN"
              " (SELECT colorCode FROM tGoodsColor WHERE goodsCode = ?) ORDER BY position, colorCode"));
    m_linesGrid->setPickList("sizeName", names("SELECT sizeName FROM Dict_size WHERE sizeCode IN"
                                               " (SELECT sizeCode FROM tGoodsSize WHERE goodsCode = ?)"
                                               " ORDER BY colPosition, rowPosition, sizeCode"));
}

void BillEditor::showColorSizePanel(bool on) {
    if (on && button("btnBarcode")->isChecked()) button("btnBarcode")->setChecked(false);
    m_colorSizePanel->setVisible(on && m_mode != Mode::Browse);
    if (on) m_colorSizePanel->reset();
}

void BillEditor::showBarcodePanel(bool on) {
    if (on && button("btnColorSize")->isChecked()) button("btnColorSize")->setChecked(false);
    m_barcodePanel->setVisible(on && m_mode != Mode::Browse);
    if (on) m_barcodePanel->reset();
}

void BillEditor::scan(const QString& barcode, double quantity) {
    QString goods;
    const int before = m_lines.count();
    if (!m_lines.scanBarcode(this, barcode, quantity, m_kind.barcodePrice, m_kind.unknownBarcodeMessage,
                             &goods))
        return;
    m_currentGoods = goods;
    if (m_lines.count() > before) {
        m_linesGrid->setCurrentSourceRow(m_lines.count() - 1);
        fillChoices();
    }
}

void BillEditor::peekStock() {
    const QString depot = m_depot->currentText().trimmed();
    if (depot.isEmpty()) {
        MessageService::information(this, QStringLiteral("请先选择一个仓库！"), kTip);
        return;
    }
    const QString name = checkGridEntry(this, m_data.conn(), m_currentGoods);
    if (name.isEmpty()) return;
    TfrmColorSizeEntry peek(m_data, m_kind.callerKey, depot, m_currentGoods, name, 1, this);
    Windows::runModal(&peek);
}

void BillEditor::showHistory() {
    if (m_partner->text().trimmed().isEmpty()) {
        MessageService::information(this, m_kind.historyMissingMessage, kTip);
        return;
    }
    Windows::openModal(m_data, "TfrmHistoryMessage",
                       WindowRequest{m_kind.historyKey, {{"partner", m_partner->text()}}}, this);
}

void BillEditor::openForOrderArrival(const QString& partner, const QString& orderCode, const QString& depot) {
    m_orderArrival = true;
    newBill();
    m_partner->setText(partner);
    m_orderCode->setText(orderCode);
    m_depot->setEditText(depot);
}
