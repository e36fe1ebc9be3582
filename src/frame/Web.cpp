/*
 * Shows a local navigation page under a panel of the day's figures and turns link clicks into
 * main-menu commands. Each link address is scanned for tokens from a fixed table, and each token
 * found names a menu entry that runs through the window host. An address with no token is followed
 * as an ordinary link. The same scan, checked against the menu table's rights for the session,
 * greys out the links the operator may not use whenever a page is loaded.
 */
#include "Web.h"

#include <QDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/Desktop.h"
#include "app/MenuTable.h"
#include "app/Windows.h"
#include "today/TodayPanel.h"

namespace {

// Pairs a link token with the caption of the main-menu entry it runs.
struct Token {
    const char* token;
    const char* entry;
};

// Searched in this order; the closing "$" keeps "$jhd$" apart from "$jhdd$".
const Token kTokens[] = {
    {"$djcx$", "单据查询"},
    {"$gys$", "供货商"},
    {"$kh$", "客户"},
    {"$yg$", "员工管理"},
    {"$cm$", "尺码"},
    {"$ys$", "颜色"},
    {"$yscmz$", "颜色尺码组"},
    {"$pp$", "品牌"},
    {"$jj$", "季节"},
    {"$hpnf$", "货品年份"},
    {"$hpks$", "货品款式"},
    {"$ck$", "仓库"},
    {"$hpxx$", "货品信息"},
    {"$lbgl$", "类别管理"},
    {"$hptmdzb$", "货品条码对照表"},
    {"$yhzh$", "银行帐户"},
    {"$gsxx$", "公司信息"},
    {"$jhdd$", "进货订单"},
    {"$jhd$", "进货单"},
    {"$jhjsd$", "进货结算单"},
    {"$jhthd$", "进货退货单"},
    {"$jhddtj$", "进货订单统计"},
    {"$jhddmxtj$", "进货订单明细统计"},
    {"$jhdtj$", "进货统计"},
    {"$jhdmxtj$", "进货明细统计"},
    {"$pfdd$", "批发订单"},
    {"$pfd$", "批发单"},
    {"$xhjsd$", "销货结算单"},
    {"$pfthd$", "批发退货单"},
    {"$pfddtj$", "批发订单统计"},
    {"$pfddmxtj$", "批发订单明细统计"},
    {"$pfdtj$", "批发统计"},
    {"$pfdmxtj$", "批发明细统计"},
    {"$lsd$", "零售单"},
    {"$lsjsd$", "零售结算单"},
    {"$lsthd$", "零售退货单"},
    {"$lsdtj$", "零售统计"},
    {"$lsdmxtj$", "零售明细统计"},
    {"$kcpdd$", "库存盘点单"},
    {"$kcykd$", "库存盈亏单"},
    {"$kctzd$", "库存调整单"},
    {"$kcdbd$", "库存调拨单"},
    {"$hpkccx$", "货品库存查询"},
    {"$yfktzd$", "现金银行调帐单"},
    {"$ysktzd$", "现金银行调帐单"},
    {"$fyd$", "费用单"},
    {"$jhjshztj$", "进货结算汇总统计"},
    {"$jhjsmxtj$", "进货结算明细统计"},
    {"$xhjshztj$", "销货结算汇总统计"},
    {"$xhjsmxtj$", "销货结算明细统计"},
    {"$xjyhzkb$", "现金银行状况表"},
    {"$xjyhlsz$", "现金银行流水账"},
    {"$djmxcx$", "单据明细查询"},
    {"$hpjxctj$", "货品进销存统计"},
    {"$hpxsph$", "商品销售排行"},
    {"$cblrtj$", "成本利润统计"},
};

}  // namespace

TfrmWeb::TfrmWeb(TfrmData& data, QWidget* parent) : DocumentWindow(data, parent) {
    setObjectName("frmWeb");
    setWindowTitle(QStringLiteral("功能导航"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("WebBrowser1");
    m_browser->setOpenLinks(false);  // every address comes to navigate() first
    m_browser->setFrameShape(QFrame::NoFrame);
    m_today = new TodayPanel(data, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_today);
    layout->addWidget(m_browser, 1);
    // The figures are read again after each stored bill.
    connect(&data, &TfrmData::billsChanged, m_today, &TodayPanel::refresh);
    // once the window is up: the figures fill in while the page shows
    QTimer::singleShot(0, m_today, &TodayPanel::refresh);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &TfrmWeb::navigate);
    // Each newly set page is greyed against the current operator's rights.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &TfrmWeb::greyRefusedLinks);
    m_browser->setSource(startPage());
}

QUrl TfrmWeb::startPage() const {
    // Resolved against the program folder held by the data module.
    return QUrl::fromLocalFile(QDir(data().programDir()).filePath("nav/index.html"));
}

void TfrmWeb::chosenAgain() {
    // Loaded afresh: the operator (and so the grey links) may have changed.
    if (m_browser->source() != startPage())
        m_browser->setSource(startPage());
    else
        m_browser->reload();
    // Called directly as well, so the reloaded document is greyed for the current operator even
    // where no source change is signalled.
    greyRefusedLinks();
    m_today->refresh();
}

// True when any of the address's entries matches a menu caption the session may use. An address
// without tokens is always allowed, but one whose entries match no menu entry is refused.
bool TfrmWeb::allowed(const QString& address) const {
    const QStringList entries = entriesFor(address);
    for (const QString& caption : entries)
        for (const MenuEntry& e : MenuTable::entries())
            if (e.caption == caption && MenuTable::allows(data().session(), e)) return true;
    return entries.isEmpty();
}

void TfrmWeb::greyRefusedLinks() {
    QTextDocument* doc = m_browser->document();
    QTextCharFormat grey;
    grey.setForeground(QColor(0xa0, 0xa0, 0xa0));
    grey.setFontUnderline(false);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Non-links and permitted links are skipped; the href is decoded first, so tokens
            // match as they do in navigate.
            if (!format.isAnchor() || allowed(QUrl(format.anchorHref()).toString(QUrl::FullyDecoded))) continue;
            QTextCursor cursor(doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Merging only recolours the text and drops the underline. The fragment stays a link,
            // so clicks still reach navigate.
            cursor.mergeCharFormat(grey);
        }
    }
}

// A plain substring search over the table, so several tokens in one address give several entries
// in table order: "#$lsd$$jhd$" gives 进货单 then 零售单. Two tokens share 现金银行调帐单, so an address
// holding both lists that entry twice.
QStringList TfrmWeb::entriesFor(const QString& address) {
    QStringList entries;
    for (const Token& t : kTokens)
        if (address.contains(QLatin1String(t.token))) entries << QString::fromUtf8(t.entry);
    return entries;
}

void TfrmWeb::navigate(const QUrl& url) {
    // Uses the decoded address, so percent-encoded tokens are still found.
    const QStringList entries = entriesFor(url.toString(QUrl::FullyDecoded));
    if (entries.isEmpty()) {
        // No token: follow the link; local pages open here, others in the browser.
        if (url.isRelative())
            m_browser->setSource(m_browser->source().resolved(url));
        else if (url.isLocalFile())
            m_browser->setSource(url);
        else
            Desktop::open(url);
        return;
    }
    // With no window host nothing runs; otherwise the entries run one after another.
    WindowHost* host = Windows::host();
    for (const QString& entry : entries)
        if (host) host->runMenuEntry(entry, true);
}
