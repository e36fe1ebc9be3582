#pragma once

#include <QDialog>

class QLineEdit;
class SearchList;
class TfrmData;

// What the goods picker's OK does, by its mode number. The lookup modes
// write a goods code (or name) into a search field of the caller; the bill
// modes (added with the bill windows) hand a line to the bill.
struct GoodsPickerMode {
    enum class Use { LookupCode, LookupName, AddLines, ReplaceLine, FillPanel };
    enum class Price { Buy, Trade, Sell };
    int number;
    Use use;
    Price price = Price::Buy;
    bool closes = true;  // OK closes the picker
    QString numberLabel;  // the quantity's caption; empty: "数量"

    bool isLookup() const { return use == Use::LookupCode || use == Use::LookupName; }
    // The tGoods column of a price: buyPrice, tradePrice or sellPrice.
    static const char* priceColumn(Price price);
    // The mode with that number; nullptr for a number no caller uses.
    static const GoodsPickerMode* find(int number);
    // Registers further modes (the bill windows add theirs).
    static void add(const GoodsPickerMode& mode);
};

// The line a bill mode hands over.
struct GoodsPick {
    QString goodsCode;
    QString goodsName;
    double number = 1;
    double price = 0;
    double discount = 1;
    double money = 0;
};

// The goods picker "请选择货品": stopped goods are not offered; the list
// follows every key typed; a kind takes the kinds below it.
class TfrmSelectGoods : public QDialog {
    Q_OBJECT
public:
    TfrmSelectGoods(TfrmData& data, const GoodsPickerMode& mode, QWidget* parent = nullptr);

    SearchList* search() const { return m_search; }
    QLineEdit* entry(const char* name) const;
    // The lookup result: the chosen goods code, or name for LookupName.
    const QString& chosenText() const { return m_chosen; }
    // The current entry fields as a line (bill modes).
    GoodsPick currentPick() const;

    // Clicking a row: the entry fields show that goods item at the mode's price.
    void showRow(int sourceRow);
    // The entry fields' rules: price × discount, quantity × actual price.
    void recompute();
    // "确 定" / double click.
    void confirm();
    // "新增": the goods editor; the new goods item is then shown.
    void addGoods();

signals:
    // A bill mode's OK: the bill adds or replaces a line, or fills its panel.
    void picked(const GoodsPick& pick);

private:
    TfrmData& m_data;
    GoodsPickerMode m_mode;
    SearchList* m_search;
    QWidget* m_entry;
    QString m_chosen;
};

// Opens the picker in a lookup mode and returns the code (or name); empty: none.
QString lookupGoods(TfrmData& data, int mode, QWidget* parent = nullptr);
