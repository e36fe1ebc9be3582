/*
 * Runs the rules that every bill write passes through. A save checks a draft against its kind's
 * listed checks, puts questions to the user (zero lines, low balance, negative stock) and rounds
 * values to the shop's decimals. It then holds the bill against other counters and writes it in
 * one transaction with an audit entry; post and remove follow the same pattern of hold,
 * transaction and trail. Questions come back in the outcome, and the caller repeats the call with
 * the answers set. A service built by forChainedWrite writes on behalf of another bill: it skips
 * rights, the opening day, hand-typed checks and questions, and writes no audit entry of its own.
 */
#include "BillService.h"

#include <algorithm>

#include "BillHolds.h"
#include "BillStore.h"
#include "CatalogueLookups.h"
#include "LinkStore.h"
#include "ShopOptionsStore.h"
#include "app/AuditTrail.h"
#include "app/Database.h"
#include "app/LotLedger.h"
#include "app/Session.h"
#include "app/Transaction.h"

namespace {
// A row of -1 marks a refusal about the head; the column, when given, names the field to point at.
Refusal headRefusal(const QString& message, const QString& column = {}) {
    return Refusal{message, -1, column};
}

// The bill as shown is not the bill as stored (saved again or deleted on another counter).
Refusal staleRefusal(const QString& code) {
    Refusal r = headRefusal(BillService::changedElsewhereMessage(code));
    // stale tells the caller that the bill on screen no longer matches what is stored.
    r.stale = true;
    return r;
}

BillOutcome refused(const Refusal& r) {
    BillOutcome out;
    out.refusal = r;
    return out;
}

// A head amount as typed or stored: blank stays blank, a number is rounded
// to the shop's money decimals; false for text that is no number.
bool roundAmount(QVariant& value, int decimals) {
    // Text made only of spaces counts as blank, so a cleared field is stored as null rather than
    // 0.
    if (value.isNull() || value.toString().trimmed().isEmpty()) {
        value = QVariant();
        return true;
    }
    const std::optional<Money> m = Money::fromVariant(value);
    if (!m) return false;
    value = m->rounded(decimals).toDouble();
    return true;
}

double roundedQuantity(double number, int decimals) {
    // The decimals are clamped to the range 0 to Money::kDecimals, so a shop setting outside that
    // range still gives a valid rounding.
    return Money(number).rounded(qBound(0, decimals, Money::kDecimals)).toDouble();
}
}  // namespace

BillService::BillService(Database& db, const Session& session, const QDate& today)
    : m_db(db), m_session(session), m_today(today) {
    m_decimals.price = session.priceDecimals;
    m_decimals.quantity = session.quantityDecimals;
    m_decimals.money = session.moneyDecimals;
}

QString BillService::changedElsewhereMessage(const QString& code) {
    return QStringLiteral("单据【%1】已被其他操作员修改或删除，请重新查询后再试！").arg(code);
}

BillService BillService::forChainedWrite(Database& db, const QDate& today) {
    Session shop;
    // The shop's decimals come from the first tSoftMessage row; with no row, the Session defaults
    // stay in place.
    const RecordSet row = db.query("SELECT DotPrice, DotNum, DotMon FROM tSoftMessage LIMIT 1");
    if (!row.isEmpty()) {
        shop.priceDecimals = row.value(0, "DotPrice").toInt();
        shop.quantityDecimals = row.value(0, "DotNum").toInt();
        shop.moneyDecimals = row.value(0, "DotMon").toInt();
    }
    BillService service(db, shop, today);
    // Marks writes that another bill causes. mayUse, openingDayRefusal, check's byHandOnly and
    // HasLines rules, negativeStockQuestion and trace all behave differently for such writes.
    service.m_chained = true;
    return service;
}

bool BillService::mayUse(const BillKindDef& kind) const {
    // A right of 0 means the kind needs no right at all.
    return m_chained || kind.right == 0 || m_session.hasRight(kind.right);
}

std::optional<Refusal> BillService::lineValueRefusal(const BillKindDef& kind, const BillLine& l, int row) const {
    const BillStorage& s = kind.storage;
    QString message;
    // A kind with a counted column checks that column instead of number. A value still held as
    // typed text and a numeric value go to different overloads.
    if (kind.countedColumn.isEmpty()) {
        message = ValueRules::quantityRefusal(l.number, m_decimals.quantity, kind.negativeQuantities);
        if (!message.isEmpty()) return Refusal{message, row, "number"};
    } else {
        const QVariant counted = l.extra.value(kind.countedColumn);
        message = counted.typeId() == QMetaType::QString
                      ? ValueRules::quantityRefusal(counted.toString(), m_decimals.quantity)
                      : ValueRules::quantityRefusal(counted.toDouble(), m_decimals.quantity);
        if (!message.isEmpty()) return Refusal{message, row, kind.countedColumn};
    }
    if (!s.lineColumn(LineField::Price).isEmpty()) {
        message = ValueRules::priceRefusal(l.price);
        if (!message.isEmpty()) return Refusal{message, row, "price"};
    }
    if (!s.lineColumn(LineField::Discount).isEmpty()) {
        message = ValueRules::discountRefusal(l.discount);
        if (!message.isEmpty()) return Refusal{message, row, "discount"};
    }
    // A line carrying "ml" has it checked against the line amount before rounding off: price times
    // quantity and discount, at the money decimals.
    if (l.extra.contains("ml")) {
        const Money before = l.price.times(l.number, l.discount, m_decimals.money);
        message = ValueRules::roundingOffRefusal(Money(l.extra.value("ml").toDouble()), before);
        if (!message.isEmpty()) return Refusal{message, row, "ml"};
    }
    return std::nullopt;
}

std::optional<Refusal> BillService::openingDayRefusal(const BillKindDef& kind, BillDraft& draft) {
    // A chained write neither moves its date nor is refused for it.
    if (m_chained) return std::nullopt;
    const QDate opening = ShopOptionsStore(m_db).load().openingDay;
    if (kind.datedOnOpeningDay) {
        if (!opening.isValid()) return headRefusal(QStringLiteral("请先在“选项设置”中设定期初日期！"), "date");
        // An opening document is moved to the opening day whatever date was typed; the draft is
        // changed in place, so the caller's copy sees the new date.
        draft.head.date = opening;
        return std::nullopt;
    }
    // The comparison is <=, so a bill dated on the opening day itself is refused as well; a draft
    // without a valid date is not refused here.
    if (opening.isValid() && draft.head.date.isValid() && draft.head.date <= opening)
        return headRefusal(
            QStringLiteral("单据日期必须晚于期初日期（%1），请重新选择！").arg(opening.toString(Qt::ISODate)), "date");
    return std::nullopt;
}

BillOutcome BillService::check(const BillKindDef& kind, BillDraft& draft, const Answers& answers, bool posting) {
    if (!mayUse(kind)) return refused(headRefusal(noRightMessage()));
    if (std::optional<Refusal> r = openingDayRefusal(kind, draft)) return refused(*r);
    CatalogueLookups lookups(m_db);
    if (kind.hasGoodsLines()) {
        QStringList goods;
        for (const BillLine& l : draft.lines) goods << l.goodsCode;
        // Every line's goods code is handed to prefetch before any per-line lookup runs.
        lookups.prefetch(goods);
    }
    const BillHead& head = draft.head;
    QList<BillLine>& lines = draft.lines;
    BillOutcome out;
    const QVariantMap& extra = head.extra;
    // Checks run in the kind's order, and the first refusal or question ends the call. A check
    // whose skipColumn holds skipValue, or a hand-only check during a chained write, is passed
    // over.
    for (const BillCheck& c : kind.checks) {
        if (!c.skipColumn.isEmpty() && extra.value(c.skipColumn).toString() == c.skipValue) continue;
        if (c.byHandOnly && m_chained) continue;
        switch (c.what) {
            case BillCheck::What::Partner:
                // A partner is always required; it is looked up on a list only when the kind names
                // one.
                if (head.partner.trimmed().isEmpty() ||
                    (!kind.partnerKind.isEmpty() && !lookups.partnerExists(kind.partnerKind, head.partner)))
                    return refused(headRefusal(c.message, "partner"));
                break;
            case BillCheck::What::Depot:
                if (head.depot.trimmed().isEmpty() || !lookups.depotExists(head.depot))
                    return refused(headRefusal(c.message, "depot"));
                break;
            case BillCheck::What::ToDepot:
                if (head.toDepot.trimmed().isEmpty() || !lookups.depotExists(head.toDepot))
                    return refused(headRefusal(c.message, "toDepot"));
                break;
            case BillCheck::What::DifferentDepots:
                // Names are compared after trimming, so two depots that differ only in surrounding
                // spaces count as the same depot.
                if (head.depot.trimmed() == head.toDepot.trimmed())
                    return refused(headRefusal(c.message, "toDepot"));
                break;
            case BillCheck::What::HasLines:
                // A bill another one writes may hold none (an adjustment
                // whose count matched the book).
                if (lines.isEmpty() && !m_chained) return refused(headRefusal(c.message));
                break;
            case BillCheck::What::Account: {
                const QString account = extra.value("balanceKind").toString().trimmed();
                if (account.isEmpty() || !lookups.accountExists(account))
                    return refused(headRefusal(c.message, "balanceKind"));
                break;
            }
            case BillCheck::What::LinkedSettlement: {
                const QString link = head.orderCode.trimmed();
                if (!link.isEmpty() && !lookups.settlementExists(link)) return refused(headRefusal(c.message, "link"));
                break;
            }
            case BillCheck::What::LineAccounts:
                // Line refusals carry the row index r, so the window can point at the offending
                // line.
                for (int r = 0; r < lines.size(); ++r)
                    if (!lookups.accountCodeExists(lines[r].extra.value("moveObjectCode").toString()))
                        return refused({c.message, r, "moveObjectCode"});
                break;
            case BillCheck::What::ExpenseObject: {
                // Paid by one side for the other: whom it concerns is named;
                // a supplier or customer by a name of their list.
                const QString nature = extra.value("FYKind").toString();
                const QString object = extra.value("objectName").toString().trimmed();
                const QString side = extra.value("chooseObject").toString();
                // When either side pays for the other, an object must be named. A named supplier
                // or customer must be on that list, while any other side accepts any name.
                const bool forOther = nature == QStringLiteral("我方代付") || nature == QStringLiteral("对方代付");
                const bool listed = side == QStringLiteral("供应商") || side == QStringLiteral("客户");
                if ((forOther && object.isEmpty()) ||
                    (!object.isEmpty() && listed &&
                     !lookups.partnerExists(side == QStringLiteral("供应商") ? "provider" : "custom", object)))
                    return refused(headRefusal(c.message, "objectName"));
                break;
            }
            case BillCheck::What::ExpenseAccount:
                // Only an expense the other party pays may leave its account empty.
                if (extra.value("FYKind").toString() != QStringLiteral("对方代付") &&
                    extra.value("balanceKind").toString().trimmed().isEmpty())
                    return refused(headRefusal(c.message, "balanceKind"));
                break;
            case BillCheck::What::ReturnWithinSource:
                if (std::optional<Refusal> r = returnRefusal(kind, draft, lookups)) return refused(*r);
                break;
            case BillCheck::What::SettledBills:
                // A line pays a posted bill of this partner, on the side the
                // bill owes and never beyond its total (what it still owes
                // when posted is the settlement's to work out: a bill paid
                // meanwhile is not paid twice).
                for (int r = 0; r < lines.size(); ++r) {
                    const QVariantMap& l = lines[r].extra;
                    const QString bill = l.value("balanceDetailCode").toString();
                    const Money pays(l.value("payMoney").toDouble());
                    const std::optional<Money> total =
                        lookups.billTotal(l.value("balanceKind").toString(), bill, head.partner,
                                          Money(l.value("totalMoney").toDouble()).isNegative());
                    if (!total)
                        return refused({QStringLiteral("单据%1不是此往来单位已审核的单据，请重新查询后再结算！").arg(bill),
                                        r, "balanceDetailCode"});
                    // A payment of 0 always passes the side test. Against a total of -300, a
                    // payment of -200 passes, 200 is refused for its side, and -400 is refused for
                    // going beyond 300.
                    const bool sameSide = pays.isNegative() == total->isNegative() || pays.isZero();
                    if (!sameSide || pays.abs() > total->abs())
                        return refused({QStringLiteral("单据%1的结算金额%2超过单据金额%3！")
                                            .arg(bill, pays.toString(m_decimals.money),
                                                 total->toString(m_decimals.money)),
                                        r, "payMoney"});
                }
                break;
            case BillCheck::What::PositiveTotal: {
                const std::optional<Money> total = Money::fromVariant(head.totalMoney);
                // A total that cannot be read and a total of 0 are both refused.
                if (!total || !(*total > Money())) return refused(headRefusal(c.message, "total"));
                break;
            }
            case BillCheck::What::UnsettledWhenSaved:
                if (!head.code.isEmpty() && lookups.billSettled(head.code))
                    return refused(headRefusal(c.message));
                break;
            case BillCheck::What::OnePerPartner: {
                // head.code is passed so that the bill being saved does not count as its own other
                // bill.
                const QString other = lookups.otherBillOfPartner(kind.storage, head.partner.trimmed(), head.code);
                if (!other.isEmpty())
                    return refused(headRefusal(c.message.arg(head.partner.trimmed(), other), "partner"));
                break;
            }
            case BillCheck::What::OnePerAccount: {
                QStringList seen;
                for (int r = 0; r < lines.size(); ++r) {
                    const QString account = lines[r].extra.value("moveObjectCode").toString();
                    const QString name = lines[r].extra.value("moveObjectName").toString();
                    const QString shown = name.isEmpty() ? account : name;
                    // Repeats inside this bill are caught before the stored-bill lookup, and the
                    // message shows the account name when the line has one.
                    if (seen.contains(account))
                        return refused({QStringLiteral("账户“%1”在本单中重复，请删除重复的行！").arg(shown), r,
                                        "moveObjectCode"});
                    seen << account;
                    const QString other = lookups.otherBillOfAccount(kind.storage, account, head.code);
                    if (!other.isEmpty()) return refused({c.message.arg(shown, other), r, "moveObjectCode"});
                }
                break;
            }
            case BillCheck::What::GoodsLines: {
                // In line order: a zero line is asked about once (the answer
                // drops it or keeps it as it is), every other line checked.
                int remaining = lines.size();
                for (int r = 0; r < lines.size(); ++r) {
                    const BillLine& l = lines[r];
                    // A zero line listed in keepLines is checked like any other line.
                    if (kind.isZeroLine(l) && !answers.keepLines.contains(r)) {
                        // The first zero line with no answer stops the check with a question; the
                        // caller repeats the save with that row in keepLines or dropLines.
                        if (!answers.dropLines.contains(r)) {
                            BillOutcome ask;
                            ask.question = Question{Question::Kind::ZeroQuantity, r,
                                                    QStringLiteral("货品代码为") + l.goodsCode +
                                                        QStringLiteral("的数量为0，您需要删除后再保存单据吗！")};
                            return ask;
                        }
                        // Prepending keeps droppedLines in descending order, so removing them one
                        // at a time never shifts a row still waiting for removal. With rows 1 and
                        // 3 dropped, the list is [3, 1].
                        out.droppedLines.prepend(r);
                        // Dropping the last line leaves nothing to save.
                        if (--remaining == 0) break;
                        continue;
                    }
                    // Colour and size are required even when the goods code is blank; a line
                    // without a goods code then skips the catalogue checks below.
                    if (l.colorName.isEmpty() || l.sizeName.isEmpty())
                        return refused({QStringLiteral("请指定货品代码为") + l.goodsCode +
                                            QStringLiteral("的货品颜色和尺码！"),
                                        r, "colorName"});
                    if (l.goodsCode.isEmpty()) continue;
                    if (!lookups.goodsExists(l.goodsCode))
                        return refused({QStringLiteral("货品编码") + l.goodsCode +
                                            QStringLiteral("不存在,单据不能保存!"),
                                        r, "goodsCode"});
                    const QStringList& colours = lookups.colours(l.goodsCode);
                    // An empty colour list means the goods restricts no colour, so any name
                    // passes; sizes are treated the same way.
                    if (!colours.isEmpty() && !colours.contains(l.colorName))
                        return refused({QStringLiteral("货品代码为") + l.goodsCode + QStringLiteral("的货品没有颜色“") +
                                            l.colorName + QStringLiteral("”，请重新选择！"),
                                        r, "colorName"});
                    const QStringList& sizes = lookups.sizes(l.goodsCode);
                    if (!sizes.isEmpty() && !sizes.contains(l.sizeName))
                        return refused({QStringLiteral("货品代码为") + l.goodsCode + QStringLiteral("的货品没有尺码“") +
                                            l.sizeName + QStringLiteral("”，请重新选择！"),
                                        r, "sizeName"});
                    if (std::optional<Refusal> bad = lineValueRefusal(kind, l, r)) return refused(*bad);
                }
                for (int r : std::as_const(out.droppedLines)) lines.removeAt(r);
                // With every line dropped, everyLineDropped tells the caller nothing is left to
                // save, and the later checks and questions are not reached.
                if (lines.isEmpty() && !out.droppedLines.isEmpty()) {
                    out.everyLineDropped = true;
                    return out;
                }
                break;
            }
        }
    }
    // A link names a document of the kind this one follows, not cancelled.
    if (std::optional<QString> why = linkRefusal(kind, head.orderCode)) return refused(headRefusal(*why, "link"));
    // Paying beyond what the account holds is asked about.
    if (kind.asksAccountBalance && !answers.lowBalanceAccepted) {
        const QString account = extra.value("balanceKind").toString().trimmed();
        const std::optional<Money> paying = Money::fromVariant(extra.value("balanceMoney"));
        // Only a payment above the account's balance asks, so an equal payment passes; an amount
        // that cannot be read asks nothing.
        if (paying && *paying > Money(lookups.accountBalance(account))) {
            BillOutcome ask;
            ask.question = Question{Question::Kind::LowBalance, -1,
                                    account +
                                        QStringLiteral("账户中余额不足，请在“结算管理-现金银行调账单”中调整账面金额。") +
                                        "\n" + QStringLiteral("您要继续结算吗？")};
            return ask;
        }
    }
    // Only posting asks about stock; saving a draft never does.
    if (posting && !answers.negativeStockAccepted)
        if (std::optional<Question> q = negativeStockQuestion(kind, draft)) {
            BillOutcome ask;
            ask.question = *q;
            return ask;
        }
    // Amounts are rounded only after every check and question has passed, and amountsRefusal then
    // works with the rounded values.
    for (QVariant* amount : {&draft.head.totalMoney, &draft.head.payMoney, &draft.head.rebateMoney})
        if (!roundAmount(*amount, m_decimals.money))
            return refused(headRefusal(ValueRules::notANumber(QStringLiteral("金额"))));
    if (std::optional<Refusal> r = amountsRefusal(kind, draft)) return refused(*r);
    return out;
}

std::optional<Refusal> BillService::amountsRefusal(const BillKindDef& kind, BillDraft& draft) const {
    const BillStorage& s = kind.storage;
    // Only goods kinds that keep a rebate have their total worked out here; other kinds keep the
    // total as typed.
    if (!kind.hasGoodsLines() || s.headColumn(HeadField::Rebate).isEmpty()) return std::nullopt;
    // What the bill asks is its lines less the rebate, both as kept.
    Money lines;
    // Each line is rounded before it is added. Two lines of 1.004 at 2 decimals give 2.00, where
    // summing first would give 2.01.
    for (const BillLine& l : draft.lines) lines += l.money.rounded(m_decimals.money);
    const Money rebate = Money::fromVariant(draft.head.rebateMoney).value_or(Money());
    // A rebate above the lines is refused only when the rebate is positive.
    if (rebate > lines && rebate > Money())
        return Refusal{QStringLiteral("“折让金额”不能大于货品总额，请重新输入！"), -1, "rebate"};
    const Money total = lines - rebate;
    // The typed total is replaced: lines of 100 with a rebate of 15 store a total of 85.
    draft.head.totalMoney = total.toDouble();
    if (kind.paidCaption.isEmpty() || s.headColumn(HeadField::Paid).isEmpty()) return std::nullopt;
    const std::optional<Money> paid = Money::fromVariant(draft.head.payMoney);
    if (paid && paid->isNegative())
        return Refusal{QStringLiteral("“%1”不能为负数，请重新输入！").arg(kind.paidCaption), -1, "paid"};
    // Paying more than the total is refused only for a positive payment, so paying exactly the
    // total passes.
    if (paid && *paid > total && *paid > Money())
        return Refusal{QStringLiteral("“%1”不能大于“%2”，请重新输入！").arg(kind.paidCaption, kind.payableCaption), -1,
                       "paid"};
    return std::nullopt;
}

std::optional<QString> BillService::linkRefusal(const BillKindDef& kind, const QString& link) {
    const QString code = link.trimmed();
    const QString followed = kind.storage.linkedKind;
    // Kinds marked linkKept take whatever link is typed, without checking it.
    if (code.isEmpty() || followed.isEmpty() || kind.storage.linkKept) return std::nullopt;
    const LinkStore::OrderState state = LinkStore(m_db).orderState(code);
    if (!state.exists || state.kind != followed)
        return QStringLiteral("单据“%1”不是%2，请重新选择！").arg(code, followed);
    if (state.cancelled) return QStringLiteral("%1“%2”已作废，请重新选择！").arg(followed, code);
    return std::nullopt;
}

std::optional<Refusal> BillService::returnRefusal(const BillKindDef& kind, const BillDraft& draft,
                                                 CatalogueLookups& lookups) {
    const QString source = draft.head.orderCode.trimmed();
    if (source.isEmpty()) return std::nullopt;
    // A link of the wrong kind is refused on its own.
    if (lookups.storedKindText(source) != kind.storage.linkedKind) return std::nullopt;
    QHash<QString, double> left = LinkStore(m_db).returnable(source, kind.storage.linkedKind,
                                                             kind.storage.kindText, draft.head.code);
    // Quantities are compared as Money, so a tiny floating-point remainder left by earlier
    // subtractions does not refuse an exact return.
    const auto tooMuch = [](double taken, double rest) { return Money(taken) > Money(rest); };
    for (int r = 0; r < draft.lines.size(); ++r) {
        const BillLine& l = draft.lines[r];
        const QString key = LinkStore::variantKey(l.goodsCode, l.colorName, l.sizeName);
        const double rest = left.value(key);
        if (tooMuch(l.number, rest))
            return Refusal{QStringLiteral("货品%1（%2 %3）的退货数量超过原单%4剩余数量%5，请重新输入！")
                               .arg(l.goodsCode, l.colorName, l.sizeName, source)
                               .arg(QString::number(qMax(0.0, rest), 'g', 15)),
                           r, "number"};
        // Each line reduces what is left, so lines of one variant share one source amount. With 5
        // left, lines of 3 and 3 refuse the second line.
        left[key] = rest - l.number;
    }
    return std::nullopt;
}

std::optional<Question> BillService::negativeStockQuestion(const BillKindDef& kind, const BillDraft& draft) {
    const int sign = kind.storage.postedSign;
    const QString depot = draft.head.depot.trimmed();
    // Only outgoing kinds (a negative posted sign) that count in stock, have no counted column and
    // name a depot can ask; chained writes never ask.
    if (m_chained || sign >= 0 || !kind.countsInStock() || !kind.countedColumn.isEmpty() || depot.isEmpty())
        return std::nullopt;
    if (!ShopOptionsStore(m_db).load().asksNegativeStock) return std::nullopt;
    // What the bill takes out of its depot, per variant, in line order.
    QList<QString> order;
    QHash<QString, double> taken;
    QHash<QString, const BillLine*> first;
    for (const BillLine& l : draft.lines) {
        const QString key = LinkStore::variantKey(l.goodsCode, l.colorName, l.sizeName);
        // Lines of one variant are summed, and the first of them supplies the names shown; order
        // keeps the variants in the order they first appear.
        if (!taken.contains(key)) order << key, first[key] = &l;
        taken[key] += l.number;
    }
    QHash<QString, QHash<QString, double>> stock;  // by goods code
    QStringList below;
    int more = 0;
    for (const QString& key : std::as_const(order)) {
        const double out = taken.value(key);
        if (out <= 0) continue;
        const BillLine& l = *first.value(key);
        // Stock is read once per goods code and covers every colour and size of that goods in this
        // depot.
        if (!stock.contains(l.goodsCode)) stock[l.goodsCode] = LotLedger::depotStock(m_db, depot, l.goodsCode);
        // Each variant is looked up by its colour and size names joined with the character 0x1f.
        const double onHand = stock[l.goodsCode].value(l.colorName + QChar(0x1f) + l.sizeName);
        // The shortfall is tested as Money, so a difference that rounds to zero counts as enough
        // stock.
        if (!(Money(onHand - out).isNegative())) continue;
        // At most ten variants are listed by name; the rest are counted into one closing line.
        if (below.size() >= 10) {
            ++more;
            continue;
        }
        below << QStringLiteral("%1 %2 %3：库存%4，本单%5").arg(l.goodsCode, l.colorName, l.sizeName,
                                                             QString::number(onHand, 'g', 15),
                                                             QString::number(out, 'g', 15));
    }
    if (below.isEmpty()) return std::nullopt;
    if (more > 0) below << QStringLiteral("……另有%1种货品").arg(more);
    return Question{Question::Kind::NegativeStock, -1,
                    QStringLiteral("以下货品在仓库“%1”的库存将成为负数：").arg(depot) + "\n" + below.join("\n") +
                        "\n" + QStringLiteral("您要继续保存吗？")};
}

void BillService::normalise(const BillKindDef& kind, BillDraft& draft) const {
    // Money is kept as the shop counts it; every double a kind keeps
    // beside its lines and head (settlement and expense amounts) is money.
    auto roundExtras = [this](QVariantMap& extra) {
        for (auto it = extra.begin(); it != extra.end(); ++it)
            if (it->typeId() == QMetaType::Double) *it = Money(it->toDouble()).rounded(m_decimals.money).toDouble();
    };
    roundExtras(draft.head.extra);
    const bool goods = kind.hasGoodsLines();
    for (BillLine& l : draft.lines) {
        if (goods) {
            l.number = roundedQuantity(l.number, m_decimals.quantity);
            l.price = l.price.rounded(m_decimals.price);
            l.money = l.money.rounded(m_decimals.money);
            // The discount goes through Money and back, taking Money's precision but none of the
            // shop's decimals.
            l.discount = Money(l.discount).toDouble();
        }
        roundExtras(l.extra);
    }
}

BillOutcome BillService::save(const BillKindDef& kind, BillDraft draft, bool asDraft, bool replacing,
                              const Answers& answers) {
    // Drafts are checked too, but only a posting save asks about negative stock.
    BillOutcome out = check(kind, draft, answers, !asDraft);
    if (out.refusal || out.question || out.nothingLeft()) return out;
    // Values are rounded only after the checks pass; the checks themselves see the values as
    // typed, apart from the head amounts that check rounds.
    normalise(kind, draft);
    // A stored bill written again: no other counter edits it meanwhile.
    std::optional<BillHolds::Guard> hold;
    if (replacing) {
        // The hold lasts until save returns, so it covers the whole transaction.
        hold.emplace(m_db, draft.head.code);
        if (!hold->taken()) return refused(headRefusal(BillHolds::heldMessage(draft.head.code, hold->holder())));
    }
    BillStore store(m_db, kind.storage);
    Transaction tx(m_db);
    // Deleted on another counter since it was opened: not written back.
    if (replacing && store.head(draft.head.code).isEmpty())
        return refused(staleRefusal(draft.head.code));
    // A posted bill saved again is an edit of what the shop has posted:
    // the trail keeps what it held.
    const BillText::Described before =
        replacing && !m_chained ? BillText::of(m_db, kind, draft.head.code) : BillText::Described{};
    // A new bill whose code another program on the file took meanwhile
    // takes the next free one, its lines kept.
    const QString asked = draft.head.code;
    // A new bill whose code was taken gets a fresh code, for up to five attempts in all; a
    // replaced bill keeps its code and is refused at once.
    for (int attempt = 0;; ++attempt) {
        try {
            store.save(draft.head, draft.lines, asDraft, replacing, m_today);
            break;
        } catch (const BillStore::CodeTaken&) {
            if (replacing || attempt == 4) return refused(headRefusal(BillStore::CodeTaken::message(), "code"));
            draft.head.code = store.newCode(m_today);
        }
    }
    // The trail records posts and edits of posted bills; a draft saved as a draft, when it was not
    // posted before, leaves no entry.
    if (!asDraft || before.posted)
        trace(kind, before.posted ? AuditTrail::EditPosted : AuditTrail::Post, draft.head.code, before);
    tx.commit();
    out.code = draft.head.code;
    // codeTaken carries the code first asked for, so the window can tell the user that the bill
    // was stored under another number.
    if (out.code != asked) out.codeTaken = asked;
    return out;
}

void BillService::trace(const BillKindDef& kind, const QString& action, const QString& code,
                        const BillText::Described& before) {
    // What another bill's write causes is part of that bill's action.
    if (m_chained) return;
    // The text is read after the write and inside the transaction, so the entry shows what is now
    // stored, or nothing after a delete.
    const BillText::Described after = BillText::of(m_db, kind, code);
    AuditEntry entry;
    entry.action = action;
    entry.docKind = kind.storage.kindText.isEmpty() ? BillStore(m_db, kind.storage).kindCaption() : kind.storage.kindText;
    entry.docCode = code;
    // The summary is the stored bill's own. After a delete it is the earlier summary, marked as a
    // draft when the deleted bill had not been posted.
    entry.summary = after.stored    ? after.summary
                    : before.posted ? before.summary
                                    : QStringLiteral("草稿：") + before.summary;
    entry.before = before.text;
    entry.after = after.text;
    entry.operatorCode = m_session.operatorCode;
    entry.operatorName = m_session.operatorName;
    AuditTrail(m_db).write(entry);
}

BillOutcome BillService::post(const BillKindDef& kind, BillDraft draft, const Answers& answers) {
    BillOutcome out;
    if (!mayUse(kind)) return refused(headRefusal(noRightMessage()));
    // The hold is taken before the transaction begins and kept until post returns.
    const BillHolds::Guard hold(m_db, draft.head.code);
    if (!hold.taken()) return refused(headRefusal(BillHolds::heldMessage(draft.head.code, hold.holder())));
    Transaction tx(m_db);
    const BillText::Described before = m_chained ? BillText::Described{} : BillText::of(m_db, kind, draft.head.code);
    if (!kind.postsDraftUnchecked) {
        const QList<qint64> keys = draft.storedKeys;
        // What is checked must be what posts: another counter may have saved
        // the draft again (its lines rewritten) or deleted it since it was shown.
        if (!keys.isEmpty() && !keys.contains(0)) {
            QList<qint64> shown = keys;
            std::sort(shown.begin(), shown.end());
            // Any line added, removed or rewritten on another counter changes the sorted keys, and
            // the post is refused as stale.
            if (shown != BillStore(m_db, kind.storage).lineKeys(draft.head.code))
                return refused(staleRefusal(draft.head.code));
        }
        out = check(kind, draft, answers, true);
        if (out.refusal || out.question || out.nothingLeft()) return out;
        QList<qint64> dropped;
        // Dropped rows are mapped back to their stored line keys so that the store can drop them;
        // rows without a stored key are skipped.
        for (int r : std::as_const(out.droppedLines))
            if (r < keys.size() && keys[r] != 0) dropped << keys[r];
        BillStore(m_db, kind.storage).post(draft.head.code, dropped);
    } else {
        // Such kinds post the stored draft as it is, and the lines handed in are not read.
        BillStore(m_db, kind.storage).post(draft.head.code);
    }
    trace(kind, AuditTrail::Post, draft.head.code, before);
    tx.commit();
    out.code = draft.head.code;
    return out;
}

std::optional<Refusal> BillService::removalRefusal(const BillKindDef& kind, const QString& code) {
    if (!mayUse(kind)) return headRefusal(noRightMessage());
    // This hold ends with this statement; remove takes it again for the delete itself.
    if (const BillHolds::Guard hold(m_db, code); !hold.taken()) return headRefusal(BillHolds::heldMessage(code, hold.holder()));
    CatalogueLookups lookups(m_db);
    // Any settlement record keeps the bill from being deleted.
    if (lookups.billSettled(code)) return headRefusal(QStringLiteral("此单据已有结算记录，不能删除！"));
    for (const BillKindDef::KeptWhileFollowed& k : kind.keptWhileFollowed)
        if (lookups.followedByPosted(KindRegistry::kind(k.followerKind).storage, code)) return headRefusal(k.message);
    return std::nullopt;
}

BillOutcome BillService::remove(const BillKindDef& kind, const QString& code) {
    if (std::optional<Refusal> r = removalRefusal(kind, code)) return refused(*r);
    const BillHolds::Guard hold(m_db, code);
    if (!hold.taken()) return refused(headRefusal(BillHolds::heldMessage(code, hold.holder())));
    Transaction tx(m_db);
    BillStore store(m_db, kind.storage);
    // Deleted on another counter since it was shown: nothing is deleted, and the user is told.
    if (store.head(code).isEmpty()) return refused(staleRefusal(code));
    const BillText::Described before = m_chained ? BillText::Described{} : BillText::of(m_db, kind, code);
    store.remove(code, m_today);
    trace(kind, AuditTrail::Delete, code, before);
    tx.commit();
    BillOutcome out;
    out.code = code;
    return out;
}
