/*
 * Keeps the main menu as one static list of entries and a second static list saying which numbered
 * rights govern which entry captions and whole menus, and answers from them what a session may see
 * or open. entryShown and menuShown check every RightScope that names a caption against
 * Session::hasRight, and menuShown also needs one non-separator entry of that menu left shown.
 * allows joins the two checks, and mayUse maps a window class back to the Document and Modal
 * entries that open it. Both lists are built on first use and returned by reference.
 */
#include "MenuTable.h"

#include "Session.h"

namespace {

using How = MenuEntry::How;

// A Document entry has no submenu and no mode text; the window field holds the class name that
// mayUse matches.
MenuEntry doc(const char* menu, const char* caption, const char* window) {
    return {menu, {}, caption, How::Document, window, {}};
}
// The mode goes into modeText, which mayUse compares with the mode text a window is opened with;
// entries sharing one window class, such as TfrmStockCount, are told apart only by it.
MenuEntry modal(const char* menu, const char* caption, const char* window, const char* mode = "") {
    return {menu, {}, caption, How::Modal, window, mode};
}
// For an action the key is stored in the window field; the two mail entries pass the same submenu
// caption.
MenuEntry action(const char* menu, const char* caption, const char* key, const char* submenu = "") {
    return {menu, submenu, caption, How::Action, key, {}};
}
// Only the menu is set; menuShown skips separators when it looks for an entry left to show.
MenuEntry separator(const char* menu) {
    return {menu, {}, {}, How::Separator, {}, {}};
}

}  // namespace

namespace MenuTable {

// These captions must match the entries' menu fields and the rights' menu names exactly, since all
// lookups compare captions as text.
QStringList menus() {
    return {"系统管理", "基础信息", "进货管理", "批发管理", "零售管理",
            "库存管理", "结算管理", "报表中心", "帮助文件"};
}

const QList<MenuEntry>& entries() {
    // Entries are matched by caption, so two entries with the same caption are governed by the
    // same rights.
    static const QList<MenuEntry> all = {
        doc("系统管理", "功能导航", "TfrmWeb"),
        modal("系统管理", "操作员管理", "TfrmUser"),
        doc("系统管理", "操作日志", "TfrmAuditLog"),
        modal("系统管理", "数据初始化", "TfrmStart"),
        modal("系统管理", "修改密码", "TfrmPassword"),
        action("系统管理", "重新登陆", "relogin"),
        separator("系统管理"),
        modal("系统管理", "选项设置", "TfrmSet"),
        modal("系统管理", "小票打印设置", "TfrmPrintSet"),
        separator("系统管理"),
        modal("系统管理", "数据库备份", "TfrmBackUp", "1"),
        modal("系统管理", "数据库恢复", "TfrmBackUp", "2"),
        separator("系统管理"),
        action("系统管理", "退出系统", "quit"),

        doc("基础信息", "客户", "TfrmCustom"),
        doc("基础信息", "供货商", "TfrmProvider"),
        doc("基础信息", "员工管理", "TfrmEmployee"),
        separator("基础信息"),
        modal("基础信息", "尺码", "TfrmSizes"),
        modal("基础信息", "颜色", "TfrmColor"),
        modal("基础信息", "颜色尺码组", "TfrmColorSizes"),
        separator("基础信息"),
        modal("基础信息", "品牌", "TfrmBrand"),
        modal("基础信息", "季节", "TfrmSeason"),
        modal("基础信息", "货品年份", "TfrmYear"),
        modal("基础信息", "货品款式", "TfrmPattern"),
        separator("基础信息"),
        doc("基础信息", "仓库", "TfrmDepot"),
        doc("基础信息", "货品信息", "TfrmGoods"),
        modal("基础信息", "类别管理", "TfrmBasic"),
        modal("基础信息", "货品条码对照表", "TfrmEntry"),
        doc("基础信息", "数据导入", "TfrmDataImport"),
        separator("基础信息"),
        doc("基础信息", "银行帐户", "TfrmBank"),
        modal("基础信息", "公司信息", "TfrmCompany"),
        separator("基础信息"),
        modal("基础信息", "期初库存", "TfrmOpeningStock"),
        modal("基础信息", "期初应收款", "TfrmOpeningBalances", "1"),
        modal("基础信息", "期初应付款", "TfrmOpeningBalances", "2"),
        modal("基础信息", "账户期初余额", "TfrmOpeningBalances", "3"),

        modal("进货管理", "进货订单", "TfrmOrder", "进货订单"),
        modal("进货管理", "进货单", "TfrmStockBill"),
        modal("进货管理", "进货退货单", "TfrmStockBack"),
        separator("进货管理"),
        modal("进货管理", "进货订单统计", "TfrmStockCount", "进货订单"),
        modal("进货管理", "进货订单明细统计", "TfrmStockDetail", "进货订单"),
        modal("进货管理", "进货统计", "TfrmStockCount", "进货单"),
        modal("进货管理", "进货明细统计", "TfrmStockDetail", "进货单"),

        modal("批发管理", "批发订单", "TfrmOrder", "批发订单"),
        modal("批发管理", "批发单", "TfrmBatchBill"),
        modal("批发管理", "批发退货单", "TfrmBatchBack"),
        separator("批发管理"),
        modal("批发管理", "批发订单统计", "TfrmStockCount", "批发订单"),
        modal("批发管理", "批发订单明细统计", "TfrmStockDetail", "批发订单"),
        modal("批发管理", "批发统计", "TfrmStockCount", "批发单"),
        modal("批发管理", "批发明细统计", "TfrmStockDetail", "批发单"),

        modal("零售管理", "零售单", "TfrmRetailBill"),
        modal("零售管理", "零售退货单", "TfrmRetailBack"),
        modal("零售管理", "零售结算单", "TfrmLSBalance"),
        separator("零售管理"),
        modal("零售管理", "零售统计", "TfrmStockCount", "零售单"),
        modal("零售管理", "零售明细统计", "TfrmStockDetail", "零售单"),

        modal("库存管理", "库存盘点单", "TfrmPandian"),
        modal("库存管理", "库存盈亏单", "TfrmYingkui"),
        modal("库存管理", "库存调整单", "TfrmCheckBill"),
        separator("库存管理"),
        modal("库存管理", "库存调拨单", "TfrmRemoveBill"),
        separator("库存管理"),
        doc("库存管理", "货品库存查询", "TfrmGoodsDepot"),

        modal("结算管理", "费用单", "TfrmFYBill"),
        modal("结算管理", "进货结算单", "TfrmStockBalance"),
        modal("结算管理", "销货结算单", "TfrmSaleBalance"),
        separator("结算管理"),
        modal("结算管理", "进货结算汇总统计", "TfrmBalanceCount", "进货结算"),
        modal("结算管理", "进货结算明细统计", "TfrmBalanceDetail", "进货结算"),
        modal("结算管理", "销货结算汇总统计", "TfrmBalanceCount", "销货结算"),
        modal("结算管理", "销货结算明细统计", "TfrmBalanceDetail", "销货结算"),
        separator("结算管理"),
        modal("结算管理", "现金银行调帐单", "TfrmCashRemove"),
        doc("结算管理", "现金银行状况表", "TfrmCashStat"),
        doc("结算管理", "现金银行流水账", "TfrmWasteBook"),

        doc("报表中心", "单据查询", "TfrmBillStat"),
        doc("报表中心", "单据明细查询", "TfrmBillDetail"),
        separator("报表中心"),
        doc("报表中心", "货品进销存统计", "TfrmJXC"),
        doc("报表中心", "畅销货品统计", "TfrmCXHPTJ"),
        doc("报表中心", "滞销货品统计", "TfrmZXHPTJ"),
        doc("报表中心", "商品销售排行", "TfrmSaleTaxis"),
        separator("报表中心"),
        doc("报表中心", "成本利润统计", "TfrmGain"),
        doc("报表中心", "客户利润统计", "TfrmCustomGain"),
        doc("报表中心", "销货逐日统计", "TfrmXHZRTJ"),
        doc("报表中心", "销货毛利统计", "TfrmXHMLTJ"),
        doc("报表中心", "仓库销售对比统计", "TfrmCKXCDBTJ"),
        doc("报表中心", "销货按月分布统计", "TfrmXHAYFBTJ"),

        action("帮助文件", "帮助文件", "help"),
        action("帮助文件", "官方网站", "web"),
        action("帮助文件", "改进意见", "mail", "给作者写信"),
        action("帮助文件", "技术支持", "mail", "给作者写信"),
        modal("帮助文件", "关于我们", "TfrmAboutUs"),
    };
    return all;
}

const QList<RightScope>& rights() {
    // A right may hide single entries, whole menus, or both: right 2 hides the 进货单 entry and the
    // whole 进货管理 menu, while right 13 names no entries and hides only 批发管理.
    static const QList<RightScope> all = {
        {1, {"零售单", "官方网站"}, {}},
        {2, {"进货单"}, {"进货管理"}},
        {3, {"库存调拨单"}, {}},
        {4, {"库存盘点单", "库存盈亏单", "库存调整单", "期初库存"}, {}},
        {5, {"货品库存查询"}, {}},
        {7, {"单据查询", "单据明细查询"}, {}},
        {8, {"成本利润统计"}, {}},
        {9, {"商品销售排行"}, {}},
        {10, {"数据库备份", "数据库恢复", "数据初始化"}, {}},
        {11, {"操作员管理", "操作日志"}, {}},
        {12, {"货品信息", "类别管理", "数据导入"}, {}},
        {13, {}, {"批发管理"}},
        {14, {"期初应收款", "期初应付款", "账户期初余额"}, {"结算管理"}},
        {15, {}, {"报表中心"}},
        {16, {"选项设置", "小票打印设置"}, {}},
    };
    return all;
}

bool entryShown(const Session& session, const QString& caption) {
    // Returns false at the first scope that lists the caption and whose right is missing; a
    // caption that no scope lists is always shown.
    for (const RightScope& scope : rights())
        if (scope.entries.contains(caption) && !session.hasRight(scope.right)) return false;
    return true;
}

bool menuShown(const Session& session, const QString& menu) {
    // Without right 15 报表中心 is hidden outright, whatever its entries' own rights say.
    for (const RightScope& scope : rights())
        if (scope.menus.contains(menu) && !session.hasRight(scope.right)) return false;
    // A menu all of whose entries the rights hide is not offered empty.
    for (const MenuEntry& e : entries())
        if (e.menu == menu && e.how != MenuEntry::How::Separator && entryShown(session, e.caption)) return true;
    return false;
}

bool allows(const Session& session, const MenuEntry& entry) {
    // Both checks are needed: 批发单 names no right of its own but is still refused without right 13,
    // the right that hides its menu.
    return entryShown(session, entry.caption) && menuShown(session, entry.menu);
}

bool mayUse(const Session& session, const QString& className, const QString& modeText) {
    QList<const MenuEntry*> opening;
    bool modeMatches = false;
    // Collects every Document or Modal entry that opens the class and notes whether any of them
    // carries exactly this mode text.
    for (const MenuEntry& e : entries()) {
        if ((e.how != MenuEntry::How::Document && e.how != MenuEntry::How::Modal) || e.window != className)
            continue;
        opening << &e;
        modeMatches = modeMatches || e.modeText == modeText;
    }
    // A class no entry opens has nothing to check it against, so it is allowed.
    if (opening.isEmpty()) return true;
    // The mode picks the entries only when it is one of theirs.
    for (const MenuEntry* e : std::as_const(opening))
        if ((!modeMatches || e->modeText == modeText) && allows(session, *e)) return true;
    return false;
}

}  // namespace MenuTable
