#pragma once

#include <QDialog>
#include <QMap>

#include "BillKindDescription.h"
#include "BillLinesPanel.h"
#include "BillSession.h"
#include "engine/BillStore.h"
#include "masters/PartnerStore.h"
#include "app/RecordSetModel.h"

struct BillOutcome;
class BillAmounts;
class BillHeader;
class BillListPanel;
class DataGrid;
class GoodsLinesPanel;
class QPushButton;
class TfrmData;

// The bill window shell: the kind's bills in a list on the left
// (BillListPanel), the header built from the kind's field list
// (BillHeader), the lines panel, the amounts (BillAmounts), and the tool
// bar from the kind's action list with its function keys. Every bill
// window is one of these with its BillKindDescription; a kind's class
// overrides only the points below where it really differs. The mode and
// the enabled buttons are the session's (BillSession), reads and writes
// the store's (BillStore).
class BillEditor : public QDialog {
    Q_OBJECT
public:
    // Esc, 关闭 and the window's close button: unsaved lines are not dropped unasked.
    void reject() override;
    using Mode = BillSession::Mode;

    // Makes the lines panel of a kind whose lines are not goods.
    using LinesPanelFactory = std::function<BillLinesPanel*(BillEditor& window, const BillLinesContext& context)>;

    BillEditor(TfrmData& data, const BillKindDescription& kind, QWidget* parent = nullptr,
               const LinesPanelFactory& linesPanel = {});
    ~BillEditor() override;

    const BillKindDescription& kind() const { return m_kind; }
    TfrmData& data() const { return m_data; }
    Mode mode() const { return m_session.mode(); }
    const BillSession& session() const { return m_session; }
    BillStore& store() { return m_store; }
    BillLinesPanel* linesPanel() const { return m_linesPanel; }
    // The goods lines panel; nullptr for a kind whose lines are not goods.
    GoodsLinesPanel* goodsLines() const;
    DataGrid* listGrid() const;
    RecordSetModel& listModel();
    // The list row of the shown bill (-1: none).
    int currentListRow() const;
    // A button of the tool bar or the lines panel by object name.
    QPushButton* button(const QString& objectName) const;
    // What "打印" hands the kind's template: its fields by name.
    QMap<QString, QString> printFieldValues() const;
    // The header widget of a field (nullptr when the kind has none).
    QWidget* headerWidget(HeadField field) const;
    QString billCode() const;
    bool isOrderArrival() const { return m_orderArrival; }

    // The list with the radio buttons' conditions and any further ones; its
    // first bill is shown, or the window cleared when it is empty.
    void showList(const QList<BillCondition>& extra = {});
    // Shows the list row's bill (browse state only).
    void showRow(int listRow);
    // Shows the bill with this code when the list holds it (a window opened
    // on the bill another one just wrote); false when it does not.
    bool showCode(const QString& code);

    // The tool bar's work.
    void newBill();
    void editBill();
    void cancelEdit();
    void saveDraft();
    // The post button ("入库"): saves and posts while editing, posts the shown draft in browse.
    void post();
    void deleteBill();
    void priorBill();
    void nextBill();
    void printBill();
    // "结算": the shown bill into its settlement (a kind may settle otherwise).
    virtual void settleBill();
    void findBill();
    void showSizeAcross();

    // Opened by the order window for an order's arrival: a new bill for the
    // order's partner, code and depot, with the order's outstanding lines.
    void openForOrderArrival(const QString& partner, const QString& orderCode, const QString& depot);
    // The link chooser's choice: the link (its lines picked up while a new
    // bill is entered), then the partner.
    void takeLink(const QString& code, const QString& partner);
    // While a new bill is entered: the lines become the outstanding lines of
    // the document `code` names, when it is one this kind follows.
    void pickUpLinked(const QString& code);
    // The partner chosen: lines entered from now on start from its
    // discount, and the bill's depot becomes its designated one.
    void takePartnerDefaults(const QString& partner);

protected:
    // The override points of a kind. Further checks after the kind's own
    // (false: refused, the kind has said why).
    virtual bool checkBill(const BillHead&) { return true; }
    // The head as the window shows it gains the kind's own values (BillHead::extra).
    virtual void completeHead(BillHead&) {}
    // Before a bill is posted (a checkout); false stops the post. It may
    // add to the head's own values (the account the takings went to).
    virtual bool beforePost(BillHead&) { return true; }
    // The bill was just written, before the window shows its list again
    // (what must follow the write at once: a receipt).
    virtual void stored(const QString& /*code*/, bool /*draft*/) {}
    // After a successful save or post, the list shown again (open the next window).
    virtual void afterSave(const QString& /*code*/, bool /*draft*/) {}
    // A kind's own tool bar button.
    virtual void runExtraAction(const QString& /*objectName*/) {}
    // Whether the shown bill may be edited (false: the kind has said why).
    virtual bool allowEdit(const QString& /*code*/) { return true; }
    // A bill was shown (its head row) or the window cleared (no row).
    virtual void billShown(const RecordSet& /*head*/) {}
    // The buttons the session enables, narrowed by what the kind knows of the shown bill.
    virtual void adjustActions(QSet<QString>& /*enabled*/) const {}
    // The window took the state of its mode (fields enabled or not): the
    // kind's own parts follow.
    virtual void stateApplied() {}
    // The buttons follow the mode and the shown bill again.
    void refreshActions() { applyState(); }
    // A kind's own header part, put between the header and the lines.
    void insertBelowHeader(QWidget* part);
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A new bill's depot (the kind's last bill's) and, for a counter sale,
    // the walk-in customer.
    void presetNewBill();
    // The partner's discount and designated depot (none when not found).
    PartnerStore::BillDefaults partnerDefaults(const QString& partner);
    void buildToolBar();
    void applyState();
    bool runKey(int key);
    bool windowAvailable(const QString& className) const;
    void clearWindow();
    void enterBrowse();
    void enterEdit(Mode mode);
    // Back to browsing after a save or a confirmed cancel.
    void leaveEdit();
    // True when nothing unsaved would be lost, or the user lets it go.
    bool mayDiscard();
    void updateTotals();
    bool save(bool draft);
    // Shows the service's refusal (the line's cell focused); false when there is none.
    bool showRefusal(const BillOutcome& outcome);
    void setButtonsForBill(bool shown, bool draft);

    TfrmData& m_data;
    const BillKindDescription& m_kind;
    BillSession m_session;
    BillStore m_store;
    bool m_orderArrival = false;
    QList<BillCondition> m_extra;
    bool m_atStart = false;  // "前单" pressed on the first bill
    bool m_atEnd = false;
    // The stored bill being edited, held against other counters' writes.
    QString m_heldCode;
    void releaseHold();

    QMap<QString, QPushButton*> m_buttons;
    BillListPanel* m_list = nullptr;
    BillHeader* m_header = nullptr;
    BillLinesPanel* m_linesPanel = nullptr;
    BillAmounts* m_amounts = nullptr;
};
