#pragma once

#include "common/DocumentWindow.h"

class QTextBrowser;
class QUrl;
class TodayPanel;

// The function navigator: "今日经营" (the shop's figures of the day) above
// the local page nav/index.html, whose links carry tokens such as "$jhd$"
// that run main-menu entries instead of navigating. The figures are read
// again when the page is chosen and after a bill is stored.
class TfrmWeb : public DocumentWindow {
    Q_OBJECT
public:
    explicit TfrmWeb(TfrmData& data, QWidget* parent = nullptr);

    // The menu entries an address runs: one per token it contains, in the
    // order of the token table. Empty: the address is followed.
    static QStringList entriesFor(const QString& address);

    // What a click on a link does.
    void navigate(const QUrl& url);
    QTextBrowser* browser() const { return m_browser; }
    TodayPanel* today() const { return m_today; }
    // The start page again.
    void chosenAgain() override;
    // Whether the operator may use what a link runs (any of its entries).
    bool allowed(const QString& address) const;

private:
    // Links to what the operator may not use are shown grey (a click on
    // one is still refused with the message).
    void greyRefusedLinks();
    QUrl startPage() const;

    QTextBrowser* m_browser;
    TodayPanel* m_today;
};
