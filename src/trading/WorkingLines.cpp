/*
 * Holds the editable lines of one bill in a record-set model whose columns come from the kind's
 * storage. Lines are loaded from BillStore, replaced wholesale, appended, scanned from barcodes or
 * edited in place. After each such change the kind's amount rule is rerun on the touched row. The
 * m_updating flag makes the dataChanged handler ignore the code's own writes. changed is emitted
 * for every row insert, removal or reset, for every user edit, and once more after an append or a
 * replacement.
 */
#include "WorkingLines.h"

#include "app/Database.h"
#include "app/MessageService.h"
#include "masters/GoodsCatalogue.h"
#include "engine/BillStore.h"

WorkingLines::WorkingLines(Database& db, const BillKindDescription& kind, QObject* parent)
    : QObject(parent), m_db(db), m_kind(kind) {
    m_model.setEditable(true);
    // An edit touching any amount input reruns the rule on each edited row; for example, changing
    // price on row 3 calls keepAmount(3). An edit to goodsName alone only emits changed. Writes
    // made while m_updating is set return before changed is emitted.
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br) {
                if (m_updating) return;
                const RecordSet& rs = m_model.recordSet();
                for (int c = tl.column(); c <= br.column(); ++c)
                    if (m_kind.goods.amountInputs.contains(rs.columns().value(c), Qt::CaseInsensitive)) {
                        for (int r = tl.row(); r <= br.row(); ++r) keepAmount(r);
                        break;
                    }
                emit changed();
            });
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &WorkingLines::changed);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &WorkingLines::changed);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &WorkingLines::changed);
    // The model starts from the lines the store gives for an empty bill code.
    load({});
}

void WorkingLines::load(const QString& billCode) {
    m_model.setRecordSet(BillStore(m_db, m_kind.storage).lines(billCode));
}

void WorkingLines::replaceAll(const RecordSet& rows, const QString& numberColumn) {
    // The column shape comes from the store. Each line column copies the same-named column of
    // rows, except "number", which is read from numberColumn. Line columns with no source stay
    // null. The column mapping is worked out once, before the row loop.
    RecordSet lines = BillStore(m_db, m_kind.storage).lines({});
    lines.reserve(rows.rowCount());
    QList<std::pair<int, int>> copied;  // (to, from)
    for (int c = 0; c < lines.columnCount(); ++c) {
        const QString& name = lines.columns()[c];
        const int from = rows.columnIndex(name.compare("number", Qt::CaseInsensitive) == 0 ? numberColumn : name);
        if (from >= 0) copied.append({c, from});
    }
    for (int r = 0; r < rows.rowCount(); ++r) {
        RecordSet::Row row(lines.columnCount());
        for (const auto& [to, from] : copied) row[to] = rows.value(r, from);
        lines.appendRow(std::move(row));
    }
    m_model.setRecordSet(std::move(lines));
}

void WorkingLines::clear() {
    // Removing every row emits rowsRemoved and therefore changed.
    m_model.removeRows(0, m_model.rowCount());
}

void WorkingLines::keepAmount(int row) {
    // The flag keeps the rule's own writes from re-entering the dataChanged handler. A kind with
    // no rule leaves the line as it is.
    m_updating = true;
    if (m_kind.goods.amountRule) m_kind.goods.amountRule(m_model, row, m_moneyDecimals);
    m_updating = false;
}

int WorkingLines::append(const BillLine& line, const QString& goodsName) {
    const RecordSet& rs = m_model.recordSet();
    // The row is filled column by column. A discount of 1 on a line with goods becomes
    // m_defaultDiscount; any other discount is kept.
    RecordSet::Row row(rs.columnCount());
    // Columns this kind's record set lacks are skipped, so every kind can take the same BillLine.
    auto set = [&](const char* column, const QVariant& v) {
        const int c = rs.columnIndex(column);
        if (c >= 0) row[c] = v;
    };
    set("goodsCode", line.goodsCode);
    set("goodsName", goodsName);
    set("colorName", line.colorName);
    set("sizeName", line.sizeName);
    // The kind's own columns start at 0 (retail: no rounding-off yet).
    for (const LineColumn& c : m_kind.storage.lines)
        if (c.field == LineField::Extra) set(c.column.toUtf8().constData(), 0);
    set(quantityColumn().toUtf8().constData(), line.number);
    set("price", line.price.toVariant());
    set("discount", line.discount == 1 && !line.goodsCode.isEmpty() ? m_defaultDiscount : line.discount);
    // Extra entries are written last, so they override any value set above for the same column.
    for (auto it = line.extra.begin(); it != line.extra.end(); ++it) set(it.key().toUtf8().constData(), it.value());
    // The empty line a new bill opens with (or Down opened) takes the first goods entered.
    const int last = count() - 1;
    // A blank last row is reused only for a line with goods. Only non-null values are copied in,
    // under the guard; the amount is then recomputed once and changed is emitted by hand, because
    // the handler stayed silent.
    if (last >= 0 && isBlank(last) && !line.goodsCode.isEmpty()) {
        m_updating = true;
        for (int c = 0; c < rs.columnCount(); ++c)
            if (!row[c].isNull()) m_model.setValue(last, rs.columns()[c], row[c]);
        m_updating = false;
        keepAmount(last);
        emit changed();
        return last;
    }
    // appendRow emits rowsInserted, and so changed, before the amount exists. keepAmount's writes
    // are guarded, which is why changed is emitted again afterwards.
    const int at = m_model.appendRow(row);
    keepAmount(at);
    emit changed();  // the amount came after the row
    return at;
}

bool WorkingLines::isBlank(int row) const {
    // A row is blank when goods, colour and size are empty after trimming and the quantity is 0; a
    // null quantity also reads as 0.
    for (const char* column : {"goodsCode", "colorName", "sizeName"})
        if (!m_model.value(row, column).toString().trimmed().isEmpty()) return false;
    return m_model.value(row, quantityColumn()).toDouble() == 0;
}

const QString& WorkingLines::quantityColumn() const {
    return m_kind.goods.quantityColumn;
}

void WorkingLines::replaceGoods(int row, const BillLine& line, const QString& goodsName) {
    // Colour and size are left as they were. The five writes are guarded, the amount is recomputed
    // once, and a discount of 1 becomes the default discount.
    m_updating = true;
    m_model.setValue(row, "goodsCode", line.goodsCode);
    m_model.setValue(row, "goodsName", goodsName);
    m_model.setValue(row, "price", line.price.toVariant());
    m_model.setValue(row, "discount", line.discount == 1 ? m_defaultDiscount : line.discount);
    m_model.setValue(row, quantityColumn(), line.number);
    m_updating = false;
    keepAmount(row);
    emit changed();
}

void WorkingLines::removeLine(int row) {
    // Removing a row emits changed through rowsRemoved.
    m_model.removeRows(row, 1);
}

QList<BillLine> WorkingLines::lines() const {
    QStringList own;  // the kind's own line columns (retail: mlqje, ml)
    for (const LineColumn& c : m_kind.storage.lines)
        if (c.field == LineField::Extra) own << c.column;
    QList<BillLine> out;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        // A null discount reads as 1. Each of the kind's own columns is read as a number into
        // extra.
        const QVariant d = m_model.value(r, "discount");
        BillLine line{m_model.value(r, "goodsCode").toString(),
                      m_model.value(r, "colorName").toString(),
                      m_model.value(r, "sizeName").toString(),
                      m_model.value(r, quantityColumn()).toDouble(),
                      d.isNull() ? 1 : d.toDouble(),
                      m_model.value(r, "price").toDouble(),
                      m_model.value(r, "money").toDouble()};
        for (const QString& column : own) line.extra.insert(column, m_model.value(r, column).toDouble());
        out << line;
    }
    return out;
}

double WorkingLines::goodsTotal() const {
    const RecordSet& rs = m_model.recordSet();
    // Without a money column the total is 0.
    const int money = rs.columnIndex("money");
    double total = 0;
    if (money >= 0)
        for (int r = 0; r < rs.rowCount(); ++r) total += rs.value(r, money).toDouble();
    return total;
}

int WorkingLines::findLine(const QString& goodsCode, const QString& colorName,
                           const QString& sizeName) const {
    // Columns looked up once: a stocktaking scans thousands of lines.
    const RecordSet& rs = m_model.recordSet();
    const int goods = rs.columnIndex("goodsCode"), colour = rs.columnIndex("colorName"),
              size = rs.columnIndex("sizeName");
    // If any key column is missing, -1 is returned. Otherwise the first row whose three values
    // match exactly, case-sensitively, is returned.
    if (goods < 0 || colour < 0 || size < 0) return -1;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.value(r, goods).toString() == goodsCode && rs.value(r, colour).toString() == colorName &&
            rs.value(r, size).toString() == sizeName)
            return r;
    return -1;
}

bool WorkingLines::scanBarcode(QWidget* parent, const QString& barcode, double quantity,
                               GoodsPickerMode::Price price, const QString& unknown, QString* goodsCode) {
    const QString code = barcode.trimmed();
    // A blank barcode returns false without any message.
    if (code.isEmpty()) return false;
    const GoodsCatalogue::Scan found = GoodsCatalogue(m_db).barcode(code, GoodsPickerMode::priceColumn(price));
    if (!found.found) {
        // An empty `unknown` falls back to the default wording.
        MessageService::information(
            parent,
            unknown.isEmpty() ? QStringLiteral("不存在此条码对应的货品或者此货品已停用，请重新输入！")
                              : unknown,
            QStringLiteral("提示"));
        return false;
    }
    const double qty = quantity;
    const QString goods = found.goodsCode, colour = found.colorName, size = found.sizeName;
    if (goodsCode) *goodsCode = goods;
    const int r = findLine(goods, colour, size);
    // The quantity goes up on the existing line, so scanning one more onto a line of 2 gives 3.
    // This write is not guarded, so the dataChanged handler reruns the amount rule whenever the
    // quantity column is one of the kind's amount inputs.
    if (r >= 0) {
        // the amount follows
        m_model.setValue(r, quantityColumn(), m_model.value(r, quantityColumn()).toDouble() + qty);
        return true;
    }
    // A new line is appended with discount 1, which append() turns into the default discount, and
    // money 0 until the rule runs.
    append(BillLine{goods, colour, size, qty, 1, found.price, 0}, found.goodsName);
    return true;
}
