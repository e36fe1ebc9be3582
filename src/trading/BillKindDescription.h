#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>

#include "engine/BillParts.h"
#include "engine/BillRecord.h"
#include "engine/BillKindDef.h"
#include "masters/SelectGoods.h"

// The header the window builds, in reading order: three fields a row, the
// remark across. Date and code always stand in their box above.
struct HeaderFieldDef {
    HeadField field;
    QString caption;     // "供 货 商："
    QString objectName;  // "RzBEProvider"
    QString column;      // HeadField::Extra: the head column it fills
    QStringList choices; // HeadField::Extra: a fixed drop-down, the first chosen on a new bill
};

// An amount below the lines.
struct AmountDef {
    enum class Role { GoodsTotal, Rebate, Payable, Paid };
    Role role;
    QString objectName;  // "Edit1"
    QString caption;     // "货品总额："
    QString numberName;  // named in the non-numeric refusal; empty: read-only
};

// One radio button of the bill list's filter rows.
struct RadioDef {
    QString objectName;
    QString caption;
    bool thisMonth = false;             // the period from the first of the month to today
    QList<BillCondition> conditions;  // further conditions while it is chosen
};

// A tool bar button: its role decides when the session enables it.
struct ToolAction {
    BillAction role;
    QString objectName;
    QString caption;
    int key = 0;     // function key, 0: none
    QString window;  // enabled only once this window is registered (settle, find, ...)
    // When it is enabled, where a kind departs from the role's rule.
    ActionWhen when = ActionWhen::Standard;
};

// A value the print template receives.
struct PrintField {
    QString templateField;  // "Memo1"
    HeadField source;       // HeadField::Title for the window's caption
    // Set: the amount field's text instead (or, with amountCaption, its caption).
    std::optional<AmountDef::Role> amount = std::nullopt;
    bool amountCaption = false;
};

// What the goods lines panel of a kind does.
struct GoodsLinesDef {
    QString layout;     // lines layout key ("stock")
    QString callerKey;  // colour × size window, stock peek ("stockBill")
    // Sets a line's amounts from its inputs, money rounded to `moneyDecimals`.
    std::function<void(class RecordSetModel&, int row, int moneyDecimals)> amountRule;
    QStringList amountInputs;  // the columns whose change reapplies the rule
    // The price each entry path takes; every goods kind states all four.
    GoodsPickerMode::Price typedPrice{};
    GoodsPickerMode::Price barcodePrice{};
    GoodsPickerMode::Price pickerPrice{};
    GoodsPickerMode::Price panelPrice{};
    int pickerAddMode = 0;
    int pickerReplaceMode = 0;
    int pickerPanelMode = 0;
    bool addCloses = false;
    bool replaceCloses = false;
    QString pickerNumberLabel;  // the picker's quantity caption when adding; empty: "数量"
    // The working column every entry path puts a quantity into and the save
    // reads as the line's quantity (the adjustment: number2, the count).
    QString quantityColumn = QStringLiteral("number");
    // A goods code typed into a line leaves its quantity (counting), instead of 1.
    bool typedKeepsQuantity = false;
    // A goods code typed into the grid may name stopped goods (the retail sale).
    bool typedAcceptsStopped = false;
    QString unknownBarcodeMessage;
    // "逐条录入" refused with this message while no depot is chosen; empty: no such check.
    QString pickNeedsDepotMessage;
    // The same for a line's goods code button.
    QString replaceNeedsDepotMessage;
    QString historyCaption;  // empty: no history button
    QString historyKey;
    QString historyMissingMessage;
};

// A bill kind's window: the kind's engine definition (storage, checks, rules,
// right; taken from the registry with takeKind) and everything only the
// window needs, read by the session (actions) and the window shell (the
// rest). No value is borrowed from another kind's window.
struct BillKindDescription : BillKindDef {
    QString windowClass;  // "TfrmStockBill"

    // Header.
    QList<HeaderFieldDef> header;
    QList<AmountDef> amounts;
    int partnerPickerMode = 0;  // partner picker
    QString linkChooser;        // the window the link button opens; empty: none
    QString linkChooserKey;
    QString keyHint;
    bool focusHeaderOnNew = false;  // "新增" puts the cursor in the first header field, not the lines
    // A new bill is made out to the shop's walk-in customer (选项设置).
    bool presetsWalkInCustomer = false;

    // Tool bar and list.
    QList<ToolAction> actions;
    QList<QList<RadioDef>> radioRows;
    QString listLayout;      // "billCount"
    QStringList listFields;  // the fields the list shows
    PartnerJoin listJoin = PartnerJoin::None;
    // The list's partner column as this kind names it, where the shared
    // layout's caption does not fit (a retail bill's customer stands in the
    // layout's 供货商 column); empty: the layout's.
    QString listPartnerCaption;

    // Printing.
    QList<PrintField> printFields;
    QString printTemplate;  // file in Reports/
    QString printDataSet;

    // Other windows.
    QString balanceKind;  // settlement line kind, "进货单"
    QString findKey;
    QString sizeAcrossKey;

    // Goods lines; a kind without goods lines leaves layout empty.
    GoodsLinesDef goods;

    // The kind's storage, checks and rules from the engine's registry; the
    // window adds its hooks to the storage after.
    void takeKind(int kindId);
    const ToolAction* action(BillAction role) const;
    bool hasHeader(HeadField field) const;
    // Registers the kind's three goods picker modes (add, replace, fill the panel).
    void registerPickerModes() const;
};

// The amount rules of goods lines: exact money (engine/Money), each amount
// rounded once to the shop's money decimals, so the line shows what the
// file will hold.
namespace LineRules {
// money := number × price × discount (an empty discount counts as 1).
void numberPriceDiscount(RecordSetModel& lines, int row, int moneyDecimals);
// money := number × price.
void numberPrice(RecordSetModel& lines, int row, int moneyDecimals);
// A count against the book: number := number2 − number1 (counted − book),
// money := number × price.
void countAgainstBook(RecordSetModel& lines, int row, int moneyDecimals);
// Profit and loss: a line with a counted or book quantity keeps
// number = number1 − number2 (counted − book); a line entered by hand keeps
// its own number. money := number × price.
void profitLoss(RecordSetModel& lines, int row, int moneyDecimals);
// Retail: mlqje := number × price × discount, money := mlqje − ml (the
// rounding-off the cashier types; empty counts 0).
void retail(RecordSetModel& lines, int row, int moneyDecimals);
}  // namespace LineRules
