#pragma once

#include "BillKindDescription.h"
#include "BillLinesPanel.h"
#include "WorkingLines.h"

class BarcodePanel;
class ColorSizePanel;
class DataGrid;
class QPushButton;
class TfrmData;

// The goods lines of a bill: the lines grid with every entry path (a code
// typed into a line, the goods picker, the colour × size panel, the barcode
// panel), the line tool bar, the stock peek and the partner's history.
class GoodsLinesPanel : public BillLinesPanel {
    Q_OBJECT
public:
    GoodsLinesPanel(TfrmData& data, const BillKindDescription& kind, BillLinesContext context,
                    QWidget* parent = nullptr);

    void load(const QString& billCode) override;
    void setEditing(bool editing) override;
    int count() const override { return m_lines.count(); }
    QList<BillLine> lines() const override { return m_lines.lines(); }
    QVariant storedKey(int row) const override;
    void removeRows(const QList<int>& rowsDescending) override;
    double total() const override { return m_lines.goodsTotal(); }
    const RecordSet& printRows() const override;
    void saveLayout() override;
    bool hasWork() const override;
    // One empty line, its goods code cell current, ready for typing.
    void startNew() override;
    void dropBlankLines() override;

    WorkingLines& workingLines() { return m_lines; }
    void focusCell(int row, const QString& column) override;
    DataGrid* grid() const { return m_grid; }
    ColorSizePanel* colorSizePanel() const { return m_colorSizePanel; }
    BarcodePanel* barcodePanel() const { return m_barcodePanel; }
    QPushButton* button(const QString& objectName) const;
    const QString& currentGoodsCode() const { return m_currentGoods; }
    // The lines become these (a linked document's outstanding lines, their
    // quantity in number1).
    void takeLines(const RecordSet& outstanding);
    // On entering new or edit: the open entry panel starts afresh.
    void resetEntry();
    // The cursor goes to the open entry panel; false when none is open.
    bool focusEntry();
    // Lines entered from now on start from the partner's discount.
    void setDefaultDiscount(double discount);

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
    void scan(const QString& barcode, const QString& typedQuantity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLayout();
    // Which entry panel is open is kept per kind in the program's settings,
    // so a new bill (and the next day's) starts as the owner left it.
    void rememberEntryPanel();
    // A goods code typed over a line's: the whole line follows the new goods,
    // or the unknown / stopped message and the line stays. Always handled.
    bool retypeGoods(int row, const QString& typed);
    // A negative quantity, or a fraction while quantities are whole: refused.
    bool refuseQuantity(const QString& typed);
    // A typed cell value against its rule (quantity, price, discount, 抹零);
    // true when refused (the message shown).
    bool refuseValue(int row, const QString& field, const QString& typed);
    // After a refusal the cursor goes back into the refused cell.
    void returnToCell(int row, const QString& field);

    TfrmData& m_data;
    const BillKindDescription& m_kind;
    BillLinesContext m_context;
    WorkingLines m_lines;
    bool m_editing = false;
    QString m_currentGoods;
    DataGrid* m_grid = nullptr;
    QWidget* m_lineToolBar = nullptr;
    ColorSizePanel* m_colorSizePanel = nullptr;
    BarcodePanel* m_barcodePanel = nullptr;
};
