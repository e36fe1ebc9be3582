/*
 * Builds the BillStorage value for each family of bill kinds. fromSchema copies the kind's tables,
 * kind text, posted sign and cost flag from the kind registry and sets the default line key. Each
 * public builder then sets its line view, its head and line column lists, and whatever else
 * differs: the linked kind, a fixed prefix, a kept link or hooks. The goods and retail builders
 * share one line column list. The retail builder also attaches TotalFromLines, which the store
 * runs after a save or a post so the head's total is recomputed from the stored lines. Settlement,
 * expense and account builders start from plainBill, which shows the stored line rows keyed by id.
 */
#include "BillStorages.h"

#include "BillRecord.h"
#include "BillWriteHook.h"
#include "app/Database.h"
#include "schema/BillKinds.h"

namespace {
// The head's total is what its stored lines charge (retail: Σ money).
class TotalFromLines : public BillWriteHook {
public:
    // The draft flag and date are ignored, so drafts and posted bills alike get the recomputed
    // total.
    void afterSave(Database& db, const BillStorage& s, const BillHead& head, bool, const QDate&) const override {
        update(db, s, head.code);
    }
    // Posting may first delete dropped lines, so the total is summed again over what remains.
    void afterPost(Database& db, const BillStorage& s, const QString& code) const override { update(db, s, code); }

private:
    // The subquery sums the money column over this bill's lines. With no lines SUM yields NULL, so
    // the total becomes NULL rather than 0. The same code is bound twice, once for the line filter
    // and once for the head row. The retail storage, the only one given this hook, names all four
    // columns used here.
    static void update(Database& db, const BillStorage& s, const QString& code) {
        db.exec("UPDATE " + s.headTable + " SET " + s.headColumn(HeadField::Total) + " = (SELECT SUM(" +
                    s.lineColumn(LineField::Money) + ") FROM " + s.lineTable + " WHERE " +
                    s.lineColumn(LineField::BillCode) + " = ?) WHERE " + s.headColumn(HeadField::Code) + " = ?",
                {code, code});
    }
};

// The defaults every builder starts from: numbering counts codes in the kind's own head table, and
// lines are keyed by BillDetailID until a builder such as plainBill changes it. lineView, head and
// lines are left empty for the caller to fill.
BillStorage fromSchema(int kindId) {
    const BillKind& k = billKind(kindId);
    BillStorage s;
    s.kindId = k.id;
    s.kindText = k.kindText;
    s.headTable = k.headTable;
    s.lineTable = k.lineTable;
    s.numberingTable = k.headTable;
    s.inOrOut = k.inOrOut;
    s.postedSign = k.postedSign;
    s.receiptsAtCost = k.receiptsAtCost;
    s.lineIdColumn = "BillDetailID";
    return s;
}

// The list is built on the first call and returned by reference. Builders copy it, and retail
// appends its two Extra columns to its own copy, so the shared list stays unchanged. The order
// matters because insertLines writes the values in this column order.
const QList<LineColumn>& goodsLineColumns() {
    static const QList<LineColumn> columns = {
        {LineField::BillCode, "billCode"}, {LineField::Goods, "goodsCode"}, {LineField::Colour, "colorCode"},
        {LineField::Size, "sizeCode"},     {LineField::Number, "number"},   {LineField::Discount, "discount"},
        {LineField::Price, "price"},       {LineField::Money, "money"},     {LineField::Sign, "sign"},
        {LineField::Cost, "costPrice"}};
    return columns;
}
}  // namespace

namespace BillStorages {
// Only purchases and wholesales set marksOrderReceived. Returns record the kind they send back
// against in linkedKind but never touch a received mark. Every other kind gets no linked kind.
BillStorage goodsBill(int kindId) {
    BillStorage s = fromSchema(kindId);
    // What each kind follows: purchases and wholesales deliver an order,
    // returns send back against the bill they came from.
    switch (kindId) {
        case BillKindId::Purchase:
            // linkedKind holds the linked kind's text, the value its head stores in the kind
            // column, not its id.
            s.linkedKind = billKind(BillKindId::PurchaseOrder).kindText;
            s.marksOrderReceived = true;
            break;
        case BillKindId::Wholesale:
            s.linkedKind = billKind(BillKindId::WholesaleOrder).kindText;
            s.marksOrderReceived = true;
            break;
        case BillKindId::PurchaseReturn:
            s.linkedKind = billKind(BillKindId::Purchase).kindText;
            break;
        case BillKindId::WholesaleReturn:
            s.linkedKind = billKind(BillKindId::Wholesale).kindText;
            break;
        default:
            break;
    }
    // The goods head is the only list with both ToDepot and Rebate. save writes NULL for an empty
    // to-depot and for a blank rebate.
    s.lineView = "vOtherDetail";
    s.head = {{HeadField::Code, "billCode"},      {HeadField::Partner, "custName"},
              {HeadField::OldBill, "oldBill"},    {HeadField::KindText, "billType"},
              {HeadField::Draft, "isDraft"},      {HeadField::InOrOut, "inOrOut"},
              {HeadField::Link, "GLbillcode"},    {HeadField::Handler, "f_user"},
              {HeadField::Maker, "maker"},        {HeadField::Depot, "depotName"},
              {HeadField::ToDepot, "DBdepotName"}, {HeadField::Date, "makerDate"},
              {HeadField::SaveDate, "saveDate"},  {HeadField::Remark, "remark"},
              {HeadField::Total, "totalMoney"},   {HeadField::Paid, "payMoney"},
              {HeadField::Rebate, "rebateMoney"}};
    // Goods lines include Cost, so a kind with receiptsAtCost can cost its returning lines.
    s.lines = goodsLineColumns();
    return s;
}

// Retail follows no order, so it never sets or clears a received mark. The store recomputes its
// head total through the hook after each save and post.
BillStorage retailBill(int kindId) {
    BillStorage s = fromSchema(kindId);
    s.lineView = "vRetailDetail";
    s.head = {{HeadField::Code, "billCode"},     {HeadField::Partner, "custName"},
              {HeadField::OldBill, "oldBill"},   {HeadField::KindText, "billType"},
              {HeadField::Draft, "isDraft"},     {HeadField::InOrOut, "inOrOut"},
              {HeadField::Handler, "f_user"},    {HeadField::Maker, "maker"},
              {HeadField::Depot, "depotName"},   {HeadField::Date, "makerDate"},
              {HeadField::SaveDate, "saveDate"}, {HeadField::Remark, "remark"},
              {HeadField::Total, "totalMoney"}};
    s.lines = goodsLineColumns();
    // Both Extra values come from the line's extra map by column name and are written as 0 when
    // absent.
    s.lines << LineColumn{LineField::Extra, "mlqje"} << LineColumn{LineField::Extra, "ml"};
    s.hooks << std::make_shared<TotalFromLines>();
    return s;
}

// Stock lines carry no Cost column, so bringsGoodsBack is false for these kinds whatever
// receiptsAtCost says, and no line is costed.
BillStorage stockBill(int kindId) {
    BillStorage s = fromSchema(kindId);
    s.lineView = "vOtherDetail";
    s.head = {{HeadField::Code, "billCode"},     {HeadField::OldBill, "oldBill"},
              {HeadField::KindText, "billType"}, {HeadField::Draft, "isDraft"},
              {HeadField::InOrOut, "inOrOut"},   {HeadField::Handler, "f_user"},
              {HeadField::Maker, "maker"},       {HeadField::Depot, "depotName"},
              {HeadField::Date, "makerDate"},    {HeadField::SaveDate, "saveDate"},
              {HeadField::Remark, "remark"}};
    s.lines = {{LineField::BillCode, "billCode"}, {LineField::Goods, "goodsCode"}, {LineField::Colour, "colorCode"},
               {LineField::Size, "sizeCode"},     {LineField::Number, "number"},  {LineField::Price, "price"},
               {LineField::Money, "money"},       {LineField::Sign, "sign"}};
    // A transfer adds the target depot and numbers on a fixed prefix, so newCode does not read the
    // kind's prefix. An adjustment adds a kept link, so a re-save leaves the stored link as it was
    // and ignores the head's order code.
    switch (kindId) {
        case BillKindId::Transfer:
            s.head << HeadColumn{HeadField::ToDepot, "DBdepotName"};
            s.fixedPrefix = "DC";
            break;
        case BillKindId::Adjustment:
            s.head << HeadColumn{HeadField::Link, "GLbillcode"};
            s.linkKept = true;
            s.lines << LineColumn{LineField::Extra, "number1"} << LineColumn{LineField::Extra, "number2"};
            break;
        default:
            break;
    }
    return s;
}

// Because lineView equals the line table, lines() reads the stored rows themselves. The "id" key
// then orders lines, bounds the deletion of a replaced draft's old lines, and selects rows in
// per-line updates.
BillStorage plainBill(int kindId) {
    BillStorage s = fromSchema(kindId);
    s.lineView = s.lineTable;
    s.lineIdColumn = "id";
    return s;
}

// Clearing kindText matches a head list that has no KindText column, so lists and lastDepot add no
// kind filter. The date column here is "makeDate", not the goods tables' "makerDate". There is no
// Sign line column, so post and reopen leave the lines' signs untouched.
BillStorage profitLossBill() {
    BillStorage s = fromSchema(BillKindId::ProfitLoss);
    s.kindText.clear();  // tYingKui keeps no kind column
    s.lineView = "vYingKuiDetail";
    s.lineIdColumn = "id";
    s.head = {{HeadField::Code, "billCode"},   {HeadField::OldBill, "OldBill"},   {HeadField::Handler, "f_user"},
              {HeadField::Maker, "maker"},     {HeadField::Depot, "depotName"},   {HeadField::Date, "makeDate"},
              {HeadField::SaveDate, "saveDate"}, {HeadField::Link, "glBillCode"}, {HeadField::Remark, "remark"},
              {HeadField::Draft, "isDraft"}};
    // The link is kept: a re-saved bill keeps its stored link and ignores the head's order code.
    s.linkKept = true;
    s.lines = {{LineField::BillCode, "billCode"}, {LineField::Goods, "goodsCode"},  {LineField::Colour, "colorCode"},
               {LineField::Size, "sizeCode"},     {LineField::Number, "number"},    {LineField::Price, "price"},
               {LineField::Money, "money"},       {LineField::Extra, "number1"},    {LineField::Extra, "number2"}};
    return s;
}

// The flag picks the purchase or the sales settlement kind; both share one head layout.
BillStorage settlementBill(bool purchase) {
    BillStorage s = plainBill(purchase ? BillKindId::PurchaseSettlement : BillKindId::SalesSettlement);
    // Several head columns are Extra. save takes each one from head.extra by its column name, but
    // headColumn(HeadField::Extra) returns only the first, balanceMoney.
    s.head = {{HeadField::Code, "billCode"},         {HeadField::KindText, "billType"},
              {HeadField::Partner, "connectUnit"},   {HeadField::OldBill, "OldBillCode"},
              {HeadField::Maker, "maker"},           {HeadField::Date, "makeDate"},
              {HeadField::SaveDate, "saveDate"},     {HeadField::Remark, "remark"},
              {HeadField::Draft, "isDraft"},         {HeadField::Extra, "balanceMoney"},
              {HeadField::Extra, "leaveMoney"},      {HeadField::Extra, "payLeaveMoney"},
              {HeadField::Extra, "balanceType"},     {HeadField::Extra, "balanceKind"},
              {HeadField::Extra, "useLeave"}};
    // Lines find their bill through balanceCode, not billCode.
    s.lines = {{LineField::BillCode, "balanceCode"}};
    // The Extra columns follow balanceCode in this order, which is also the column order of the
    // line inserts.
    for (const char* c : {"balanceDetailCode", "balanceKind", "date", "totalMoney", "costMoney", "payMoney", "oweMoney"})
        s.lines << LineColumn{LineField::Extra, c};
    return s;
}

// The link column aboutBillCode is not kept, so save writes the trimmed order code, which may be
// an empty string rather than NULL.
BillStorage expenseBill() {
    BillStorage s = plainBill(BillKindId::Expense);
    s.head = {{HeadField::Code, "billCode"},    {HeadField::Date, "makeDate"},   {HeadField::SaveDate, "saveDate"},
              {HeadField::Draft, "isDraft"},    {HeadField::Link, "aboutBillCode"}, {HeadField::Remark, "remark"},
              {HeadField::Extra, "FYKind"},     {HeadField::Extra, "chooseObject"},
              {HeadField::Extra, "objectName"}, {HeadField::Extra, "balanceKind"},
              {HeadField::Extra, "FYMoney"},    {HeadField::Extra, "payMoney"}};
    s.lines = {{LineField::BillCode, "feiYongCode"},
               {LineField::Extra, "feiYongName"},
               {LineField::Extra, "feiYongMoney"},
               {LineField::Extra, "remark"}};
    return s;
}

// This builder starts from fromSchema, not plainBill, so lines keep the BillDetailID key and are
// shown through vOtherDetail.
BillStorage openingDebtBill(int kindId) {
    BillStorage s = fromSchema(kindId);
    s.lineView = "vOtherDetail";
    s.head = {{HeadField::Code, "billCode"},     {HeadField::Partner, "custName"},
              {HeadField::KindText, "billType"}, {HeadField::Draft, "isDraft"},
              {HeadField::InOrOut, "inOrOut"},   {HeadField::Maker, "maker"},
              {HeadField::Date, "makerDate"},    {HeadField::SaveDate, "saveDate"},
              {HeadField::Remark, "remark"},     {HeadField::Total, "totalMoney"},
              {HeadField::Paid, "payMoney"}};
    // No lines: the amount is the head's.
    s.lines = {{LineField::BillCode, "billCode"}};
    return s;
}

// Head codes are in "billcode", spelled in lower case, and the schema's kind text is written to
// moveType. Lists therefore filter on moveType.
BillStorage openingAccountBill() {
    BillStorage s = plainBill(BillKindId::OpeningAccount);
    // The kind's text is the movement's kind of move.
    s.head = {{HeadField::Code, "billcode"},       {HeadField::KindText, "moveType"},
              {HeadField::Date, "makeDate"},       {HeadField::SaveDate, "saveDate"},
              {HeadField::Draft, "isDraft"},       {HeadField::Remark, "remark"}};
    s.lines = {{LineField::BillCode, "moveCode"},
               {LineField::Extra, "moveObjectCode"},
               {LineField::Extra, "moveObjectName"},
               {LineField::Extra, "moveMoney"}};
    return s;
}

// Here moveType is an Extra head column taken from head.extra. The head list names no KindText
// column, so nothing filters these bills by kind text.
BillStorage cashMoveBill() {
    BillStorage s = plainBill(BillKindId::CashMove);
    s.head = {{HeadField::Code, "billcode"},   {HeadField::Date, "makeDate"},
              {HeadField::SaveDate, "saveDate"}, {HeadField::Draft, "isDraft"},
              {HeadField::Link, "aboutBillCode"}, {HeadField::Remark, "remark"},
              {HeadField::Extra, "moveType"}};
    s.lines = {{LineField::BillCode, "moveCode"},
               {LineField::Extra, "moveObjectCode"},
               {LineField::Extra, "moveObjectName"},
               {LineField::Extra, "moveMoney"}};
    return s;
}
}  // namespace BillStorages
