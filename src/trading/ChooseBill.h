#pragma once

#include "common/QueryWindow.h"

class BillEditor;

// "选择单据": the documents a bill may follow (orders for purchase and
// wholesale bills, the source bill for a return), neither received nor
// cancelled, with the lines each still has outstanding for the calling
// kind. "确定&N" hands code and partner to the calling bill window.
class TfrmChooseBill : public QueryWindow {
    Q_OBJECT
public:
    // `key` names the caller: "进货", "批发", "进货退货" or "批发退货".
    TfrmChooseBill(TfrmData& data, const QString& key, BillEditor* caller, QWidget* parent = nullptr);

    // The document kind the candidates are ("进货订单" for "进货"); empty for an unknown key.
    static QString linkedKindOf(const QString& key);

    // "确定&N": the chosen document goes to the caller; nothing without one.
    void choose();

protected:
    void runQuery(const QueryFilter& filter) override;
    void rowClicked(int sourceRow) override;
    void runButton(const QString& objectName) override;

private:
    QString m_linkedKind;
    QString m_callingKind;  // the key + "单"
    BillEditor* m_caller;
};
