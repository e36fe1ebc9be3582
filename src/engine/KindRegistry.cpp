/*
 * Builds every bill kind definition once, keyed by kind id, and answers lookups on that table.
 * Small builders fill a BillKindDef with its storage, partner side, governing right and ordered
 * save checks. buildAll then adds per-kind extras such as money captions, follow rules, zero-line
 * tests, head references and write hooks. The BillKindDef methods derive stock counting, zero
 * lines and the bill columns naming a master record from those fields. KindRegistry looks kinds up
 * by id or kind text and lists the ids in ascending order.
 */
#include "BillKindDef.h"

#include <QHash>
#include <stdexcept>

#include "BillStorages.h"
#include "CheckoutSettlement.h"
#include "SettlementPosting.h"
#include "schema/BillKinds.h"

namespace {
// The rights that govern the kinds (operator rights 1..44).
namespace Right {
// Several kinds share one right: both settlements, expenses and the opening debt, opening account
// and cash move bills all use Settlement.
enum : int { Retail = 1, Purchase = 2, Transfer = 3, StockCount = 4, Wholesale = 13, Settlement = 14 };
}

// The checks come in a fixed order: partner, depot, at least one line, then the goods lines, which
// has no message of its own here.
QList<BillCheck> tradingChecks(const QString& noPartner, const QString& noDepot, const QString& noLines) {
    return {{BillCheck::What::Partner, noPartner},
            {BillCheck::What::Depot, noDepot},
            {BillCheck::What::HasLines, noLines},
            {BillCheck::What::GoodsLines, {}}};
}

// Stock count kinds have no partner, so the list starts with the depot.
QList<BillCheck> countChecks() {
    return {{BillCheck::What::Depot, QStringLiteral("请选择盘点仓后再保存！")},
            {BillCheck::What::HasLines, QStringLiteral("请在单据中添加货品后保存！")},
            {BillCheck::What::GoodsLines, {}}};
}

// Purchase, wholesale, their returns and both order kinds all use goods bill storage keyed by id;
// the caller supplies the three messages, which vary by kind.
BillKindDef trading(int id, const QString& partnerKind, int right, const QString& noPartner,
                     const QString& noDepot, const QString& noLines) {
    BillKindDef k;
    k.storage = BillStorages::goodsBill(id);
    k.partnerKind = partnerKind;
    k.right = right;
    k.checks = tradingChecks(noPartner, noDepot, noLines);
    return k;
}

// Sale and return share customer side, Retail right and checks; postsDraftUnchecked is set only
// for the return.
BillKindDef retail(bool sale) {
    BillKindDef k;
    k.storage = BillStorages::retailBill(sale ? BillKindId::Retail : BillKindId::RetailReturn);
    k.partnerKind = "custom";
    k.right = Right::Retail;
    k.checks = tradingChecks(QStringLiteral("请选择客户后再保存！"),
                             QStringLiteral("请选择仓库后再保存！"), QStringLiteral("请在单据中添加货品后保存！"));
    k.postsDraftUnchecked = !sale;
    return k;
}

// Profit-and-loss has its own storage and every other stock kind uses stock storage by id.
// Transfer needs the Transfer right, every other stock kind StockCount.
BillKindDef stock(int id, const QList<BillCheck>& checks) {
    BillKindDef k;
    k.storage = id == BillKindId::ProfitLoss ? BillStorages::profitLossBill() : BillStorages::stockBill(id);
    k.right = id == BillKindId::Transfer ? Right::Transfer : Right::StockCount;
    k.checks = checks;
    return k;
}

BillKindDef settlement(bool purchase) {
    BillKindDef k;
    k.storage = BillStorages::settlementBill(purchase);
    k.partnerKind = purchase ? "provider" : "custom";
    k.right = Right::Settlement;
    // The second type is the advance: it settles no bills.
    const QString advance = SettlementPosting::types(purchase).value(1);
    k.checks = {{BillCheck::What::Partner,
                 purchase ? QStringLiteral("请选择供货商后再结算！") : QStringLiteral("请选择客户后再保存！")},
                {BillCheck::What::Account, QStringLiteral("请选择结算方式后再结算！")},
                {BillCheck::What::HasLines,
                 purchase ? QStringLiteral("请在单据中添加记录后结算！") : QStringLiteral("请在单据中添加记录后保存！"),
                 "balanceType", advance},
                {BillCheck::What::SettledBills, {}, "balanceType", advance}};
    // Only the purchase settlement asks for the account balance.
    k.asksAccountBalance = purchase;
    // Posted, it pays its bills and moves the account's money.
    k.storage.hooks << std::make_shared<SettlementPays>(purchase);
    return k;
}

// What a partner owed, or was owed, on the opening day: one bill per
// partner, paid by the settlements; kept as it is once one lists it.
BillKindDef openingDebt(bool receivable) {
    BillKindDef k;
    const int id = receivable ? BillKindId::OpeningReceivable : BillKindId::OpeningPayable;
    k.storage = BillStorages::openingDebtBill(id);
    // Receivable debts are owed by customers and payable ones to suppliers, so the partner side
    // follows the flag.
    k.partnerKind = receivable ? "custom" : "provider";
    k.right = Right::Settlement;
    k.datedOnOpeningDay = true;
    const QString who = receivable ? QStringLiteral("客户") : QStringLiteral("供货商");
    // The OnePerPartner message is built with the kind's text between its parts and keeps %1 and
    // %2 unfilled here.
    k.checks = {{BillCheck::What::Partner, QStringLiteral("请选择%1后再保存！").arg(who)},
                {BillCheck::What::PositiveTotal, QStringLiteral("期初欠款必须是大于0的金额，请重新输入！")},
                {BillCheck::What::OnePerPartner,
                 who + QStringLiteral("“%1”已有") + billKind(id).kindText + QStringLiteral("%2，请修改该单据！")},
                {BillCheck::What::UnsettledWhenSaved, QStringLiteral("此单据已有结算记录，不能修改！")}};
    return k;
}

// Builders set whole entries first, and later lines amend them by index, so order matters. For
// example, PurchaseReturn gets ReturnWithinSource appended after GoodsLines, at the end of its
// trading checks.
QHash<int, BillKindDef> buildAll() {
    QHash<int, BillKindDef> all;
    using namespace BillKindId;
    const QString provider = "provider", custom = "custom";
    all[Purchase] = trading(Purchase, provider, Right::Purchase, QStringLiteral("请先选择供货商！"),
                            QStringLiteral("请先选择仓库！"), QStringLiteral("请先在单据中添加货品！"));
    all[PurchaseReturn] = trading(PurchaseReturn, provider, Right::Purchase, QStringLiteral("请选择供货商后再出库！"),
                                  QStringLiteral("请选择仓库后再出库！"), QStringLiteral("请在单据中添加货品后出库！"));
    all[Wholesale] = trading(Wholesale, custom, Right::Wholesale, QStringLiteral("请选择客户后再出库！"),
                             QStringLiteral("请选择仓库后再出库！"), QStringLiteral("请在单据中添加货品后出库！"));
    all[WholesaleReturn] = trading(WholesaleReturn, custom, Right::Wholesale, QStringLiteral("请选择客户后再入库！"),
                                   QStringLiteral("请选择仓库后再入库！"), QStringLiteral("请在单据中添加货品后入库！"));
    for (int id : {int(PurchaseReturn), int(WholesaleReturn)})
        all[id].checks << BillCheck{BillCheck::What::ReturnWithinSource, {}};
    // Purchase and WholesaleReturn get the paid captions, while PurchaseReturn and Wholesale get
    // the received ones.
    for (int id : {int(Purchase), int(WholesaleReturn)}) {
        all[id].paidCaption = QStringLiteral("已付金额");
        all[id].payableCaption = QStringLiteral("付款总额");
    }
    for (int id : {int(PurchaseReturn), int(Wholesale)}) {
        all[id].paidCaption = QStringLiteral("已收金额");
        all[id].payableCaption = QStringLiteral("收款总额");
    }
    // Orders are trading kinds on their own sides. The caption and return-check loops above run on
    // other ids, so orders get neither.
    for (int id : {int(PurchaseOrder), int(WholesaleOrder)})
        all[id] = trading(id, id == WholesaleOrder ? custom : provider,
                          id == WholesaleOrder ? Right::Wholesale : Right::Purchase,
                          id == WholesaleOrder ? QStringLiteral("请选择客户后再保存！")
                                               : QStringLiteral("请选择供货商后再保存！"),
                          QStringLiteral("请选择仓库后再保存！"), QStringLiteral("请在单据中添加货品后保存！"));
    all[Retail] = retail(true);
    all[RetailReturn] = retail(false);
    all[Transfer] = stock(Transfer, {{BillCheck::What::Depot, QStringLiteral("请选择调出仓后再保存！")},
                                     {BillCheck::What::ToDepot, QStringLiteral("请选择调入仓后再保存！")},
                                     {BillCheck::What::DifferentDepots, QStringLiteral("请选择不同的调出仓和调入仓！")},
                                     {BillCheck::What::HasLines, QStringLiteral("请在单据中添加货品后保存！")},
                                     {BillCheck::What::GoodsLines, {}}});
    all[Adjustment] = stock(Adjustment, countChecks());
    // Adjustment counts in number2, while profit-and-loss counts in number1 (set below).
    all[Adjustment].countedColumn = "number2";
    all[Stocktaking] = stock(Stocktaking, countChecks());
    all[ProfitLoss] = stock(ProfitLoss, countChecks());
    all[OpeningStock] = stock(OpeningStock, {{BillCheck::What::Depot, QStringLiteral("请选择仓库后再保存！")},
                                             {BillCheck::What::HasLines, QStringLiteral("请在单据中添加货品后保存！")},
                                             {BillCheck::What::GoodsLines, {}}});
    // Like the opening debt and opening account bills, opening stock is dated on the opening day.
    all[OpeningStock].datedOnOpeningDay = true;
    // The count (number1) is what is entered; the difference to the book
    // (number) may be a loss. A line whose count matches the book has
    // difference 0 and stays: only a line without any quantity is asked about.
    all[Stocktaking].keptWhileFollowed = {
        {ProfitLoss, QStringLiteral("此盘点单的盈亏单已确认，不能删除！请先删除盈亏单生成的库存调整单。")}};
    // keptWhileFollowed maps a follower kind to the refusal message. Together with the stocktaking
    // entry this forms a chain: adjustment first, then profit-and-loss, then stocktaking.
    all[ProfitLoss].keptWhileFollowed = {
        {Adjustment, QStringLiteral("此盈亏单已确认并生成库存调整单，不能删除！请先删除该库存调整单。")}};
    all[ProfitLoss].countedColumn = "number1";
    // A missing extra key reads as 0. For example, count number1 = 5 and difference number = 0
    // gives false, so the line stays; only all three at 0 makes it a zero line.
    all[ProfitLoss].zeroLine = [](const BillLine& l) {
        return l.number == 0 && l.extra.value("number1").toDouble() == 0 && l.extra.value("number2").toDouble() == 0;
    };
    // A sale paid at the checkout settles there.
    all[Retail].storage.hooks << std::make_shared<CheckoutSettlement>();
    all[PurchaseSettlement] = settlement(true);
    all[SalesSettlement] = settlement(false);
    // Expense has no partnerKind, so referencesTo gives it no partner column; its headReferences
    // instead name objectName for either record, told apart by chooseObject.
    all[Expense].storage = BillStorages::expenseBill();
    all[Expense].right = Right::Settlement;
    // Whom an expense concerns: a supplier or a customer by the side chosen.
    all[Expense].headReferences = {
        {MasterRecord::Supplier, "objectName", "chooseObject", QStringLiteral("供应商")},
        {MasterRecord::Customer, "objectName", "chooseObject", QStringLiteral("客户")}};
    all[Expense].checks = {{BillCheck::What::ExpenseObject, QStringLiteral("请选择对象名称后再确认！")},
                           {BillCheck::What::ExpenseAccount, QStringLiteral("请选择结算方式后再确认！")},
                           {BillCheck::What::HasLines, QStringLiteral("请在单据中添加记录后保存！")}};
    all[OpeningReceivable] = openingDebt(true);
    all[OpeningPayable] = openingDebt(false);
    // The OnePerAccount message keeps %1 and %2 unfilled here.
    all[OpeningAccount].storage = BillStorages::openingAccountBill();
    all[OpeningAccount].right = Right::Settlement;
    all[OpeningAccount].datedOnOpeningDay = true;
    all[OpeningAccount].checks = {{BillCheck::What::HasLines, QStringLiteral("请在单据中添加记录后保存！")},
                                  {BillCheck::What::LineAccounts, QStringLiteral("不存在此调整对象，请重新输入！")},
                                  {BillCheck::What::OnePerAccount,
                                   QStringLiteral("账户“%1”的期初余额已在单据%2中录入，请修改该单据！")}};
    all[CashMove].storage = BillStorages::cashMoveBill();
    all[CashMove].right = Right::Settlement;
    all[CashMove].checks = {{BillCheck::What::LinkedSettlement, QStringLiteral("没有此关联单号，请重新输入关联单号！"),
                             {}, {}, true},
                            {BillCheck::What::HasLines, QStringLiteral("请在单据中添加记录后保存！")},
                            {BillCheck::What::LineAccounts, QStringLiteral("不存在此调整对象，请重新输入！")}};
    return all;
}

// Built on first call and kept for the program's life, so references and pointers handed out by
// KindRegistry stay valid.
const QHash<int, BillKindDef>& all() {
    static const QHash<int, BillKindDef> kinds = buildAll();
    return kinds;
}
}  // namespace

// Both a nonzero posting sign and goods lines are needed.
bool BillKindDef::countsInStock() const {
    return storage.postedSign != 0 && hasGoodsLines();
}

// Without a zeroLine test, a line is zero when number is 0; profit-and-loss replaces this test
// above.
bool BillKindDef::isZeroLine(const BillLine& line) const {
    return zeroLine ? zeroLine(line) : line.number == 0;
}

// Each result is a table, a column and row conditions, and any column the storage leaves empty is
// skipped.
QList<BillReference> BillKindDef::referencesTo(MasterRecord record) const {
    const BillStorage& s = storage;
    // The kind's own rows of a head table other kinds share.
    QList<std::pair<QString, QString>> ownRows;
    // ownRows limits matches to this kind's rows only when the head table has a kind-text column
    // and the kind has a text; otherwise it stays empty and every row matches.
    if (!s.headColumn(HeadField::KindText).isEmpty() && !s.kindText.isEmpty())
        ownRows << std::pair{s.headColumn(HeadField::KindText), s.kindText};
    QList<BillReference> out;
    auto head = [&](HeadField field, const QList<std::pair<QString, QString>>& when = {}) {
        const QString column = s.headColumn(field);
        if (!column.isEmpty()) out << BillReference{s.headTable, column, when};
    };
    auto line = [&](LineField field) {
        const QString column = s.lineColumn(field);
        if (!column.isEmpty()) out << BillReference{s.lineTable, column, {}};
    };
    switch (record) {
        case MasterRecord::Depot:
            head(HeadField::Depot);
            head(HeadField::ToDepot);
            break;
        case MasterRecord::Goods:
            line(LineField::Goods);
            break;
        case MasterRecord::Colour:
            line(LineField::Colour);
            break;
        case MasterRecord::Size:
            line(LineField::Size);
            break;
        case MasterRecord::Employee:
            head(HeadField::Handler);
            break;
        case MasterRecord::Customer:
        // For example, Purchase has partnerKind "provider", so Supplier yields its partner column
        // under ownRows, while Customer yields nothing.
        case MasterRecord::Supplier:
            // One column may name either: only the rows of kinds whose
            // partner is on this list.
            if (partnerKind == (record == MasterRecord::Customer ? "custom" : "provider"))
                head(HeadField::Partner, ownRows);
            break;
    }
    // Each extra reference adds its own condition to ownRows; for Expense, asking for Supplier
    // gives objectName where chooseObject equals the supplier label.
    for (const HeadReference& r : headReferences) {
        if (r.record != record) continue;
        QList<std::pair<QString, QString>> when = ownRows;
        when << std::pair{r.whenColumn, r.whenValue};
        out << BillReference{s.headTable, r.column, when};
    }
    return out;
}

namespace KindRegistry {
// An unknown id throws std::out_of_range instead of returning a default kind.
const BillKindDef& kind(int kindId) {
    auto it = all().constFind(kindId);
    if (it == all().constEnd()) throw std::out_of_range("unknown bill kind");
    return *it;
}

// Kinds with an empty kind text never match, so an empty argument returns nullptr.
const BillKindDef* byKindText(const QString& kindText) {
    for (const BillKindDef& k : all())
        if (!k.storage.kindText.isEmpty() && k.storage.kindText == kindText) return &k;
    return nullptr;
}

const QList<int>& kindIds() {
    // Sorted once because QHash key order is arbitrary; lineTables depends on this order.
    static const QList<int> ids = [] {
        QList<int> out = all().keys();
        std::sort(out.begin(), out.end());
        return out;
    }();
    return ids;
}
}  // namespace KindRegistry
