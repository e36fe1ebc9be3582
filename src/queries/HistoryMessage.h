#pragma once

#include "common/QueryWindow.h"

// "历史进货信息": a partner's earlier lines of one side (purchases and
// purchase returns for a supplier, wholesales and their returns for a
// customer), summed per bill, goods and price.
class TfrmHistoryMessage : public QueryWindow {
    Q_OBJECT
public:
    // `side`: "stock" (a supplier) or "batch" (a customer).
    TfrmHistoryMessage(TfrmData& data, const QString& side, const QString& partner, QWidget* parent = nullptr);

protected:
    void runQuery(const QueryFilter& filter) override;

private:
    bool m_supplier;
    QString m_partner;
    QStringList m_kinds;
};
