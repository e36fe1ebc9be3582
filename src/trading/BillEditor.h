#pragma once

#include <QDialog>
#include <QMap>

#include "BillKindDescription.h"
#include "BillLinesPanel.h"
#include "BillSession.h"
#include "BillStore.h"
#include "app/RecordSetModel.h"

class DataGrid;
class GoodsLinesPanel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class TfrmData;

// The bill window shell: the kind's bills in a list on the left (with the
// kind's radio rows), the header built from the kind's field list, the
// lines panel, the amounts, and the tool bar from the kind's action list
// with its function keys. Every bill window is one of these with its
// BillKindDescription; a kind's class overrides only the points below
// where it really differs.
//
// The mode and the enabled buttons are the session's (BillSession); the
// widgets live in BillEditor.cpp, showing and storing in BillEditorFlow.cpp.
class BillEditor : public QDialog {
    Q_OBJECT
public:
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
    DataGrid* listGrid() const { return m_listGrid; }
    RecordSetModel& listModel() { return m_listModel; }
    // A button of the tool bar or the lines panel by object name.
    QPushButton* button(const QString& objectName) const;
    // The header widget of a field (nullptr when the kind has none).
    QWidget* headerWidget(HeadField field) const { return m_fields.value(field); }
    QString billCode() const;
    bool isOrderArrival() const { return m_orderArrival; }

    // The list with the radio buttons' conditions and any further ones; its
    // first bill is shown, or the window cleared when it is empty.
    void showList(const QList<BillCondition>& extra = {});
    // Shows the list row's bill (browse state only).
    void showRow(int listRow);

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
    void settleBill();
    void findBill();
    void showSizeAcross();

    // Opened by the order window for an order's arrival: a new bill for the
    // order's partner, code and depot.
    void openForOrderArrival(const QString& partner, const QString& orderCode, const QString& depot);

protected:
    // The override points of a kind. Further checks after the kind's own
    // (false: refused, the kind has said why).
    virtual bool checkBill(const BillHead&) { return true; }
    // Before a bill is posted (a checkout); false stops the post.
    virtual bool beforePost(const BillHead&) { return true; }
    // After a successful save or post (open the next window).
    virtual void afterSave(const QString& /*code*/, bool /*draft*/) {}
    // A kind's own tool bar button.
    virtual void runExtraAction(const QString& /*objectName*/) {}
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // BillEditor.cpp: the widgets.
    void buildToolBar();
    QWidget* buildListPanel();
    QWidget* buildHeader();
    QWidget* buildAmounts();
    QWidget* headerField(const HeaderFieldSpec& spec, QWidget* parent);
    void applyState();
    bool runKey(int key);
    bool windowAvailable(const QString& className) const;

    // BillEditorFlow.cpp: showing and storing.
    void clearWindow();
    void enterBrowse();
    void enterEdit(Mode mode);
    BillListFilter listFilter() const;
    void updateTotals();
    void updatePayable();
    bool save(bool draft);
    BillHead head() const;
    void setHeadText(HeadField field, const QString& text);
    QString headText(HeadField field) const;
    QLineEdit* amount(AmountSpec::Role role) const { return m_amounts.value(role); }
    void setButtonsForBill(bool shown, bool draft);

    TfrmData& m_data;
    const BillKindDescription& m_kind;
    BillSession m_session;
    BillStore m_store;
    RecordSetModel m_listModel;
    bool m_orderArrival = false;
    QList<BillCondition> m_extra;
    bool m_atStart = false;  // "前单" pressed on the first bill
    bool m_atEnd = false;

    QMap<QString, QPushButton*> m_buttons;
    QWidget* m_listPanel = nullptr;
    QSplitter* m_splitter = nullptr;
    DataGrid* m_listGrid = nullptr;
    QList<QPair<QRadioButton*, RadioSpec>> m_radios;
    QLabel* m_title = nullptr;
    QDateEdit* m_date = nullptr;
    QLabel* m_code = nullptr;
    QMap<HeadField, QWidget*> m_fields;
    QMap<AmountSpec::Role, QLineEdit*> m_amounts;
    BillLinesPanel* m_linesPanel = nullptr;
    QList<QAction*> m_pickButtons;  // partner picker, link chooser: on while editing
};
