#pragma once

#include "BillEditor.h"

// The order window: purchase orders ("进货订单") or wholesale orders
// ("批发订单"), the kind fixed by the mode text it is opened with. Orders
// never move stock; a purchase or wholesale bill delivers them, opened here
// by "到货" / "发货"; "作废" cancels one.
class TfrmOrder : public BillEditor {
    Q_OBJECT
public:
    TfrmOrder(TfrmData& data, const BillKindDescription& kind, QWidget* parent = nullptr);

    // "到货" / "发货": the delivering bill, new, for the shown order.
    void deliver();
    // "作废": the shown order is cancelled.
    void cancelOrder();

protected:
    void runExtraAction(const QString& objectName) override;
    bool allowEdit(const QString& code) override;
    void billShown(const RecordSet& head) override;
    void adjustActions(QSet<QString>& enabled) const override;

private:
    bool m_shownClosed = false;  // the shown order is received or cancelled
};
