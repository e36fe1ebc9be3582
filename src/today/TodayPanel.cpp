/*
 * Builds the start page's "今日经营" panel: four cards of linked figures and a 30-day chart, fed by a
 * TodayWorker that runs on a thread this panel owns. refresh() reads today's sales on the main
 * connection and queues every other group to the worker. Each refresh gets a new run number,
 * stored both in m_run and in the atomic shared with the worker, so results from an older run are
 * dropped here and the worker can stop early. render() hides what the operator's rights forbid and
 * writes each value, grey while it is being reread. A click goes through open(), which uses
 * TodayLinks.
 */
#include "TodayPanel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <utility>

#include "TodayLinks.h"
#include "TodayStore.h"
#include "TodayWorker.h"
#include "app/Data.h"
#include "app/StartPageOptions.h"
#include "app/Windows.h"
#include "common/QueryWindow.h"
#include "common/StatChart.h"

namespace {
// This is the placeholder for a group never read for the current day. setFigure() compares against
// it and leaves it as plain text, with no link.
const QString kWaiting = QStringLiteral("…");
const QString kFreshColour = QStringLiteral("#1f4e79");
const QString kStaleColour = QStringLiteral("#a0a0a0");

ChartDefinition lastDaysChart() {
    ChartDefinition c;
    c.title = QStringLiteral("近30天销售金额");
    c.shape = ChartDefinition::Shape::StackedBars;
    c.categoryField = "makerDate";
    c.series = {{"batchMoney", QStringLiteral("批发")}, {"retailMoney", QStringLiteral("零售")}};
    return c;
}
}  // namespace

TodayPanel::TodayPanel(TfrmData& data, QWidget* parent)
    : QWidget(parent), m_data(data), m_latest(std::make_shared<std::atomic<int>>(0)) {
    setObjectName("pnlToday");
    // groupReady carries TodayFigures from the worker thread through a queued connection, which
    // needs the type registered.
    qRegisterMetaType<TodayFigures>();
    m_worker = new TodayWorker(data.databasePath(), TfrmData::databaseKey(data.config()), m_latest);
    if (data.server()) m_worker->setServer(*data.server(), data.serverPassword());
    // The worker has no parent so it can move threads. It is deleted in its own thread once the
    // thread's loop finishes.
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // These are cross-thread connections, so groupReady and failed run on the GUI thread.
    connect(m_worker, &TodayWorker::groupReady, this, &TodayPanel::groupReady);
    connect(m_worker, &TodayWorker::failed, this, &TodayPanel::failed);
    m_thread.start();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 0);
    layout->setSpacing(4);
    m_title = new QLabel(QStringLiteral("今日经营"), this);
    m_title->setObjectName("lblTodayTitle");
    m_title->setStyleSheet("font-size:13pt; font-weight:bold; color:#1f4e79");
    layout->addWidget(m_title);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    layout->addLayout(row);

    QGroupBox* sales = card(QStringLiteral("销售（含退货冲减）"), "gbSales");
    // card() always installs a QGridLayout, so the cast holds.
    auto* grid = static_cast<QGridLayout*>(sales->layout());
    auto* todayHead = new QLabel(QStringLiteral("今日"), sales);
    auto* monthHead = new QLabel(QStringLiteral("本月"), sales);
    for (QLabel* head : {todayHead, monthHead}) head->setStyleSheet("color:#666666");
    grid->addWidget(todayHead, 0, 1, Qt::AlignRight);
    grid->addWidget(monthHead, 0, 2, Qt::AlignRight);
    addFigure(grid, 1, QStringLiteral("销售额"), "todaySales");
    // The month values share the rows of today's captions and sit in column 2 with no caption, so
    // their m_parts hold only the value label.
    addFigure(grid, 1, {}, "monthSales", 2);
    addFigure(grid, 2, QStringLiteral("件数"), "todayPieces");
    addFigure(grid, 2, {}, "monthPieces", 2);
    addFigure(grid, 3, QStringLiteral("毛利"), "todayProfit");
    addFigure(grid, 3, {}, "monthProfit", 2);
    addFigure(grid, 4, QStringLiteral("单据数"), "todayBills");
    addFigure(grid, 4, {}, "monthBills", 2);
    row->addWidget(sales);

    QGroupBox* stock = card(QStringLiteral("库存"), "gbStock");
    grid = static_cast<QGridLayout*>(stock->layout());
    addFigure(grid, 0, QStringLiteral("库存件数"), "stockPieces");
    addFigure(grid, 1, QStringLiteral("库存金额"), "stockValue");
    addFigure(grid, 2, QStringLiteral("负库存"), "shortVariants");
    row->addWidget(stock);

    QGroupBox* money = card(QStringLiteral("资金"), "gbMoney");
    grid = static_cast<QGridLayout*>(money->layout());
    addFigure(grid, 0, QStringLiteral("客户欠款"), "customersOwe");
    addFigure(grid, 1, QStringLiteral("欠供货商款"), "suppliersOwed");
    addFigure(grid, 2, QStringLiteral("账户余额"), "accounts");
    row->addWidget(money);

    QGroupBox* attention = card(QStringLiteral("提醒"), "gbAttention");
    grid = static_cast<QGridLayout*>(attention->layout());
    addFigure(grid, 0, QStringLiteral("即将缺货"), "runningOut");
    addFigure(grid, 1, QStringLiteral("草稿单据"), "drafts");
    addFigure(grid, 2, QStringLiteral("未完成进货订单"), "purchaseOrders");
    addFigure(grid, 3, QStringLiteral("未完成批发订单"), "wholesaleOrders");
    row->addWidget(attention);

    m_chart = new StatChart(lastDaysChart(), this);
    m_chart->setObjectName("chartLastDays");
    m_chart->setMinimumSize(240, 170);
    m_chart->setCursor(Qt::PointingHandCursor);
    m_chart->setToolTip(QStringLiteral("点击打开销货逐日统计"));
    // a click on the bars opens the days they show
    for (QWidget* part : m_chart->findChildren<QWidget*>()) part->installEventFilter(this);
    row->addWidget(m_chart, 10);
    row->addStretch(1);  // the cards stay at the left when the chart is hidden
    // The first render shows every figure as waiting and the title without a date, because
    // m_figures.day is still invalid.
    render();
}

TodayPanel::~TodayPanel() {
    // quit() ends the thread's loop only after a running compute() returns, so wait() blocks until
    // then. The worker is therefore gone before the panel's members are destroyed.
    m_latest->store(-1);  // a run under way stops after its group
    m_thread.quit();
    m_thread.wait();
}

QGroupBox* TodayPanel::card(const QString& title, const QString& objectName) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(objectName);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    // The stretch on row 9, below the last used row (4), keeps the figures packed at the top of
    // each card.
    grid->setRowStretch(9, 1);
    // Maximum horizontal policy keeps the cards at their natural width and leaves the spare room
    // to the chart.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_cards << box;
    return box;
}

void TodayPanel::addFigure(QGridLayout* grid, int row, const QString& caption, const QString& key, int column) {
    QWidget* parent = grid->parentWidget();
    QList<QWidget*> parts;
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, parent);
        // render() finds the runningOut caption by this "cap_" name to set its tooltip.
        label->setObjectName("cap_" + key);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        parts << label;
    }
    auto* value = new QLabel(kWaiting, parent);
    // render() treats only labels with the "lbl_" prefix as values when deciding whether a card
    // has anything to show.
    value->setObjectName("lbl_" + key);
    value->setTextFormat(Qt::RichText);
    value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    value->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // linked() puts the key in the href, so linkActivated hands open() the figure's key.
    connect(value, &QLabel::linkActivated, this, &TodayPanel::open);
    grid->addWidget(value, row, column);
    parts << value;
    m_values.insert(key, value);
    m_parts[key] += parts;
}

bool TodayPanel::eventFilter(QObject* watched, QEvent* event) {
    // This handles releases only, for widgets inside the chart. The event still goes on to the
    // base class, so the chart behaves as before.
    if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() &&
        m_chart->isAncestorOf(static_cast<QWidget*>(watched)))
        open("lastDays");
    return QWidget::eventFilter(watched, event);
}

void TodayPanel::refresh() {
    // m_day, when set with setDay(), pins the date. Otherwise each refresh takes the current date,
    // so a refresh after midnight moves to the new day.
    const QDate day = m_day.isValid() ? m_day : QDate::currentDate();
    const int cover = StartPageOptions::runOutDays(m_data.config());
    // Figures of another day (past midnight) or rule are not shown while these are read.
    if (m_figures.day != day || m_figures.coverDays != cover) {
        m_figures = TodayFigures();
        m_read = 0;
    }
    // Every refresh gets a larger number. Storing it makes the worker treat any earlier queued or
    // running compute as stale.
    const int run = ++m_run;
    m_latest->store(run);
    // What is shown stays until its group is read again.
    m_figures.groups = 0;
    m_figures.day = day;
    m_figures.coverDays = cover;
    // Today's sales are a few summary rows: read at once on this
    // connection, so the first figures never wait for the worker's own
    // connection to open (a keyed open takes a quarter of a second).
    int rest = TodayFigures::AllGroups;
    try {
        TodayFigures today;
        today.day = day;
        today.coverDays = cover;
        // If this throws, TodayGroup stays in rest and the worker reads it with the other groups.
        TodayStore(m_data.conn()).fill(today, TodayFigures::TodayGroup);
        m_figures.take(today, TodayFigures::TodayGroup);
        m_read |= TodayFigures::TodayGroup;
        rest &= ~TodayFigures::TodayGroup;
    } catch (const std::exception&) {
        // the worker reads it with the others and reports what failed
    }
    TodayWorker* worker = m_worker;
    // Captures by value and is queued, so compute runs on the worker's thread after any earlier
    // queued call.
    QMetaObject::invokeMethod(worker, [worker, run, day, cover, rest] { worker->compute(run, day, cover, rest); },
                              Qt::QueuedConnection);
    render();
    // The signal fires only when today's group was read here. Otherwise the worker's groupReady
    // emits it later.
    if (!(rest & TodayFigures::TodayGroup)) emit groupShown(TodayFigures::TodayGroup);
}

void TodayPanel::groupReady(int run, int group, const TodayFigures& f) {
    // Results from an older run are ignored. Only the latest refresh fills m_figures.
    if (run != m_run) return;
    // take() copies just that group's fields and marks it, so groups arrive in any order without
    // disturbing one another.
    m_figures.take(f, TodayFigures::Group(group));
    m_read |= group;
    render();
    emit groupShown(group);
    // This fires each time the last missing group arrives, once m_figures.groups equals AllGroups.
    if (isFilled()) emit filled();
}

void TodayPanel::failed(int run, const QString& message) {
    if (run != m_run) return;
    // The tooltip holds the full message. The text is rewritten on the next render().
    m_title->setToolTip(message);
    m_title->setText(QStringLiteral("今日经营（部分数据读取失败：%1）").arg(message));
}

QString TodayPanel::money(const Money& m) const {
    // Formats with the session's money decimals and Chinese grouping. For example, 1234.5 with 2
    // decimals becomes "1,234.50".
    return QLocale(QLocale::Chinese, QLocale::China).toString(m.toDouble(), 'f', m_data.session().moneyDecimals);
}

QString TodayPanel::pieces(double n) const {
    return QLocale(QLocale::Chinese, QLocale::China).toString(n, 'f', m_data.session().quantityDecimals);
}

void TodayPanel::setFigure(const QString& key, const QString& text, bool fresh) {
    QLabel* label = m_values.value(key);
    if (!label) return;
    // The waiting mark stays plain text, so it cannot be clicked.
    label->setText(text == kWaiting ? text : linked(key, text, fresh));
}

QString TodayPanel::linked(const QString& key, const QString& text, bool fresh) {
    // figures being read again stay, grey, until their new values come
    return QString("<a href=\"%1\" style=\"color:%2; text-decoration:none\">%3</a>")
        .arg(key, fresh ? kFreshColour : kStaleColour, text.toHtmlEscaped());
}

void TodayPanel::render() {
    const Session& session = m_data.session();
    const TodayFigures& f = m_figures;
    m_title->setText(QStringLiteral("今日经营  %1").arg(f.day.isValid() ? f.day.toString(Qt::ISODate) : QString()));
    // Which figures the operator sees: the sales figures with the window of
    // their sales, pieces and bill counts likewise.
    const QHash<QString, QString> sameWindow = {{"todayPieces", "todaySales"}, {"todayBills", "todaySales"},
                                                {"monthPieces", "monthSales"}, {"monthBills", "monthSales"}};
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        // Pieces and bill counts have no TodayLinks entry, so find() would hide them. They are
        // checked under their sales key instead.
        const bool shown = TodayLinks::visible(session, sameWindow.value(it.key(), it.key()));
        for (QWidget* part : m_parts.value(it.key())) part->setVisible(shown);
    }
    // A card is hidden when every "lbl_" value in it is hidden, such as the money card for an
    // operator allowed none of those windows.
    for (QGroupBox* box : std::as_const(m_cards)) {
        bool any = false;
        for (QLabel* value : box->findChildren<QLabel*>())
            if (value->objectName().startsWith("lbl_") && !value->isHidden()) any = true;
        box->setVisible(any);
    }
    m_chart->setVisible(TodayLinks::visible(session, "lastDays"));

    // never read for this day: waiting; read before: stale until read again
    auto waiting = [&](TodayFigures::Group g) { return !f.has(g) && !(m_read & g); };
    auto put = [&](TodayFigures::Group g, const QString& key, const QString& text) {
        setFigure(key, waiting(g) ? kWaiting : text, f.has(g));
    };
    using G = TodayFigures;
    put(G::TodayGroup, "todaySales", money(f.today.money));
    put(G::TodayGroup, "todayPieces", pieces(f.today.pieces));
    put(G::TodayGroup, "todayProfit", money(f.today.profit));
    put(G::TodayGroup, "todayBills", QString::number(f.today.bills));
    put(G::MonthGroup, "monthSales", money(f.month.money));
    put(G::MonthGroup, "monthPieces", pieces(f.month.pieces));
    put(G::MonthGroup, "monthProfit", money(f.month.profit));
    put(G::MonthGroup, "monthBills", QString::number(f.month.bills));
    put(G::StockGroup, "stockPieces", pieces(f.stockPieces));
    put(G::StockGroup, "stockValue", money(Money(f.stockValue)));
    put(G::StockGroup, "shortVariants", QStringLiteral("%1 款").arg(f.shortVariants));
    put(G::MoneyGroup, "customersOwe", money(f.customersOwe));
    put(G::MoneyGroup, "suppliersOwed", money(f.suppliersOwed));
    // Accounts show one linked line per account joined by breaks, or "无" when there are none.
    // While the money group is still waiting, this falls back to the waiting mark.
    if (QLabel* accounts = m_values.value("accounts"); accounts && !waiting(G::MoneyGroup)) {
        QStringList lines;
        for (const AccountFigure& a : f.accounts)
            lines << linked("accounts", a.name + QStringLiteral("：") + money(a.balance), f.has(G::MoneyGroup));
        accounts->setText(lines.isEmpty() ? QStringLiteral("无") : lines.join("<br/>"));
    } else {
        setFigure("accounts", kWaiting, false);
    }
    put(G::AttentionGroup, "runningOut",
        QStringLiteral("%1 款").arg(f.runningOut));
    // The tooltip states the current cover days. It is rewritten on each render, so it follows a
    // change in the setting.
    if (QLabel* cap = findChild<QLabel*>("cap_runningOut"))
        cap->setToolTip(QStringLiteral("库存按近30天的销量只够卖不到%1天的货品（颜色尺码）").arg(f.coverDays));
    put(G::AttentionGroup, "drafts", QStringLiteral("%1 张").arg(f.drafts));
    put(G::AttentionGroup, "purchaseOrders", QStringLiteral("%1 张").arg(f.purchaseOrders));
    put(G::AttentionGroup, "wholesaleOrders", QStringLiteral("%1 张").arg(f.wholesaleOrders));
    // The chart changes only when the month group is fresh. Until then it keeps the earlier rows.
    if (f.has(G::MonthGroup)) m_chart->showRows(f.days);
}

void TodayPanel::open(const QString& key) {
    const TodayLink link = TodayLinks::find(key);
    // Visibility is checked again here, so a hidden figure, or a chart click without the lastDays
    // right, opens nothing.
    if (!TodayLinks::visible(m_data.session(), link)) return;
    if (link.modal) {
        // A modal window gets only its mode text. No period or ticks are set.
        Windows::openModal(m_data, link.window, WindowRequest{link.modeText, {}}, window());
        return;
    }
    QWidget* w = Windows::openOrFocus(link.window);
    auto* query = qobject_cast<QueryWindow*>(w);
    // A window that is not a QueryWindow is only opened or focused. Its filter is left alone.
    if (!query) return;
    const QPair<QDate, QDate> period = TodayLinks::periodOf(link, m_figures);
    // Period::None gives invalid dates, so those windows keep their own date fields.
    if (period.first.isValid()) {
        if (auto* from = query->findChild<QDateEdit*>("dtpBegin")) from->setDate(period.first);
        if (auto* to = query->findChild<QDateEdit*>("dtpEnd")) to->setDate(period.second);
    }
    for (const QString& tick : link.ticks)
        if (auto* box = query->findChild<QCheckBox*>(tick)) box->setChecked(true);
    query->query();
}
