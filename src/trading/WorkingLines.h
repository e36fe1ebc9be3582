#pragma once

#include <QObject>

#include "BillKindDescription.h"
#include "engine/BillRecord.h"
#include "app/RecordSetModel.h"
#include "masters/SelectGoods.h"

class Database;
class QWidget;

// The lines of the bill on screen: an editable record set with the columns
// of the kind's line view, kept in memory until a save writes them.
// Whenever one of the amount rule's inputs changes, the rule sets the
// line's amounts again (purchase: money := number × price × discount).
class WorkingLines : public QObject {
    Q_OBJECT
public:
    WorkingLines(Database& db, const BillKindDescription& kind, QObject* parent = nullptr);

    // The shop's money decimals the amounts are rounded to (2 unless set).
    void setMoneyDecimals(int decimals) { m_moneyDecimals = decimals; }
    RecordSetModel& model() { return m_model; }
    const RecordSetModel& model() const { return m_model; }
    int count() const { return m_model.rowCount(); }

    // The stored lines of a bill, in their order; an empty code gives an
    // empty set with all the columns.
    void load(const QString& billCode);
    // The lines become these rows (goods, colour and size by code and name,
    // price, discount, money), each with the quantity of `numberColumn`.
    void replaceAll(const RecordSet& rows, const QString& numberColumn);
    void clear();
    // Adds a line; a goods line fills the last line instead when that one is
    // still blank (no goods, colour, size or quantity). Returns its row.
    int append(const BillLine& line, const QString& goodsName);
    bool isBlank(int row) const;
    // The column entry paths put quantities into (the kind's; mostly "number").
    const QString& quantityColumn() const;
    void removeLine(int row);
    // The line gets these goods, quantity, price and discount (its colour
    // and size stay) and the amount that follows from them.
    void replaceGoods(int row, const BillLine& line, const QString& goodsName);
    // The discount goods lines entered from now on start from (the bill's
    // partner's) where the entry path offers none of its own (1).
    void setDefaultDiscount(double discount) { m_defaultDiscount = discount; }
    double defaultDiscount() const { return m_defaultDiscount; }
    QList<BillLine> lines() const;
    // Sum of the lines' money.
    double goodsTotal() const;

    // Barcode entry: the variant of the barcode (goods not stopped) is added,
    // or the quantity of its existing line raised. Shows `unknown` (the
    // kind's text, by default "不存在此条码对应的货品或者此货品已停用，请重新
    // 输入！") and returns false when none matches. `goodsCode` receives the
    // barcode's goods code.
    bool scanBarcode(QWidget* parent, const QString& barcode, double quantity, GoodsPickerMode::Price price,
                     const QString& unknown = {}, QString* goodsCode = nullptr);
    // The first line of that variant, -1 when none.
    int findLine(const QString& goodsCode, const QString& colorName, const QString& sizeName) const;

signals:
    // The lines or their amounts changed (the header totals follow).
    void changed();

private:
    void keepAmount(int row);

    Database& m_db;
    const BillKindDescription& m_kind;
    RecordSetModel m_model;
    bool m_updating = false;
    int m_moneyDecimals = 2;
    double m_defaultDiscount = 1;
};
