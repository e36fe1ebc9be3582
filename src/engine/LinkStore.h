#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>

#include "app/RecordSet.h"

class Database;
class Statement;

// The documents a bill follows: the order a purchase or wholesale bill
// delivers, the bill a return sends goods back against. A link counts only
// when it names a document of the kind the bill follows that is not
// cancelled.
class LinkStore {
public:
    explicit LinkStore(Database& db) : m_db(db) {}

    // Whether `code` is a document of `linkedKind` that may be followed.
    bool followable(const QString& code, const QString& linkedKind);

    // The linked document's lines still outstanding against the bills of
    // `deliveringKind` that name it (drafts included), in line order:
    // goodsCode, goodsName, colorCode, colorName, sizeCode, sizeName, price,
    // discount, number1 (the outstanding quantity) and money (price ×
    // discount × outstanding). A variant's deliveries are set against its
    // lines one after the other, so two lines of one variant are not both
    // served by the same pieces. No rows when the link does not count.
    RecordSet outstanding(const QString& code, const QString& linkedKind, const QString& deliveringKind);

    // What each variant of the bill `code` (of `linkedKind`) has left to be
    // returned: its quantity less what the posted returns of `returnKind`
    // naming it took back, leaving out the return `exceptCode` (the one
    // being written). Keyed goods code, colour name and size name joined by
    // '\x1f'; empty when the link does not count.
    QHash<QString, double> returnable(const QString& code, const QString& linkedKind, const QString& returnKind,
                                      const QString& exceptCode);
    static QString variantKey(const QString& goodsCode, const QString& colorName, const QString& sizeName);

    // The order's received mark after its deliveries changed: set with
    // today's date once nothing is outstanding (a received order keeps its
    // first date), cleared when lines are outstanding again. A cancelled
    // order is left alone.
    void updateReceived(const QString& orderCode, const QString& orderKind, const QString& deliveringKind,
                        const QDate& today);

    // The documents of `linkedKind` a bill may follow: neither received nor
    // cancelled, dated within the two days; handler and maker when given.
    RecordSet candidates(const QString& linkedKind, const QDate& from, const QDate& to, const QString& handler,
                         const QString& maker);

    struct OrderState {
        bool exists = false;
        bool draft = false;
        bool received = false;
        bool cancelled = false;
        QString kind;  // its kind's text
        QString partner;
        QString depot;
    };
    // The order as stored now.
    OrderState orderState(const QString& code);
    // Marks the order cancelled today.
    void cancel(const QString& code, const QDate& today = QDate::currentDate());

private:
    // Runs `take` on each line of the document still open against the bills
    // of `deliveringKind` (the statement on the line, the open quantity),
    // until it returns false. True when it was stopped.
    bool forEachOpenLine(const QString& code, const QString& deliveringKind, bool withNames,
                         const std::function<bool(Statement&, double)>& take);

    Database& m_db;
};
