#pragma once

#include <QDialog>
#include <QMap>

#include "BillEditorKind.h"
#include "BillList.h"
#include "BillStore.h"
#include "WorkingLines.h"

class BarcodePanel;
class ColorSizePanel;
class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class TfrmData;

// The bill editor: the kind's bills in a list on the left, the header
// (partner, depot, people, date, code, amounts) at the top, the working
// lines below with the line tool bar and the entry panels, and the main
// tool bar with its function keys. Every trading bill window is one of
// these with its BillEditorKind.
//
// States: browse (a stored bill is shown, nothing edited), new (a new bill
// is entered) and edit (a stored draft is changed). The widgets live in
// BillEditor.cpp; showing, saving, posting and deleting in BillEditorFlow.cpp.
class BillEditor : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browse, New, Edit };

    BillEditor(TfrmData& data, const BillEditorKind& kind, QWidget* parent = nullptr);
    ~BillEditor() override;

    const BillEditorKind& kind() const { return m_kind; }
    TfrmData& data() const { return m_data; }
    Mode mode() const { return m_mode; }
    WorkingLines& lines() { return m_lines; }
    DataGrid* listGrid() const { return m_listGrid; }
    DataGrid* linesGrid() const { return m_linesGrid; }
    RecordSetModel& listModel() { return m_listModel; }
    ColorSizePanel* colorSizePanel() const { return m_colorSizePanel; }
    BarcodePanel* barcodePanel() const { return m_barcodePanel; }
    QPushButton* button(const QString& objectName) const;
    QString billCode() const;
    const QString& currentGoodsCode() const { return m_currentGoods; }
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
    // "入库": saves and posts while editing, posts the shown draft in browse.
    void post();
    void deleteBill();
    void priorBill();
    void nextBill();
    void printBill();
    void settleBill();
    void findBill();
    void showSizeAcross();

    // The line tool bar's work.
    void clearLines();
    void deleteLine();
    void pickGoods();
    void showColorSizePanel(bool on);
    void showBarcodePanel(bool on);
    void peekStock();
    void showHistory();

    // Enter in the lines grid on the goods code column of a line.
    void enterGoodsCode(int row);
    // The goods code button of a line: the picker replaces that line's goods.
    void replaceLineGoods(int row);
    // Colour and size choices of the current line's goods.
    void fillChoices();
    // A scanned barcode with its quantity.
    void scan(const QString& barcode, double quantity);

    // Opened by the order window for an order's arrival: a new bill for the
    // order's partner, code and depot.
    void openForOrderArrival(const QString& partner, const QString& orderCode, const QString& depot);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // BillEditor.cpp: the widgets.
    void buildToolBar();
    QWidget* buildListPanel();
    QWidget* buildHeader();
    QWidget* buildLinesPanel();
    void applyState();
    bool runKey(int key);

    // BillEditorFlow.cpp: showing and storing.
    void clearWindow();
    void enterBrowse();
    void enterEdit(Mode mode);
    BillListFilter listFilter() const;
    void showLinesLayout();
    void updateTotals();
    void updatePayable();
    bool save(bool draft);
    bool checkLines(bool postingStored);
    BillHead head() const;
    void setButtonsForBill(bool shown, bool draft);
    bool windowAvailable(const QString& className) const;

    TfrmData& m_data;
    const BillEditorKind& m_kind;
    BillStore m_store;
    WorkingLines m_lines;
    RecordSetModel m_listModel;
    Mode m_mode = Mode::Browse;
    bool m_orderArrival = false;
    bool m_billShown = false;
    bool m_shownDraft = false;
    QString m_currentGoods;
    QList<BillCondition> m_extra;
    QList<qint64> m_droppedLines;
    bool m_atStart = false;  // "前单" pressed on the first bill
    bool m_atEnd = false;

    QMap<QString, QPushButton*> m_buttons;
    QWidget* m_listPanel = nullptr;
    QSplitter* m_splitter = nullptr;
    DataGrid* m_listGrid = nullptr;
    QRadioButton *m_allPeriods = nullptr, *m_thisMonth = nullptr;
    QRadioButton *m_allBills = nullptr, *m_openBills = nullptr, *m_settledBills = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_header = nullptr;
    QLineEdit* m_partner = nullptr;
    QComboBox* m_depot = nullptr;
    QComboBox* m_handler = nullptr;
    QLineEdit* m_maker = nullptr;
    QLineEdit* m_oldBill = nullptr;
    QLineEdit* m_orderCode = nullptr;
    QLineEdit* m_remark = nullptr;
    QDateEdit* m_date = nullptr;
    QLabel* m_code = nullptr;
    QLineEdit* m_goodsTotal = nullptr;
    QLineEdit* m_rebate = nullptr;
    QLineEdit* m_payable = nullptr;
    QLineEdit* m_paid = nullptr;
    DataGrid* m_linesGrid = nullptr;
    QWidget* m_lineToolBar = nullptr;
    ColorSizePanel* m_colorSizePanel = nullptr;
    BarcodePanel* m_barcodePanel = nullptr;
    QAction* m_partnerButton = nullptr;
    QAction* m_orderButton = nullptr;
};
