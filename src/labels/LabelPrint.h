#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "LabelContent.h"
#include "LabelLayout.h"
#include "app/RecordSetModel.h"

class DataGrid;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TfrmData;

// "打印货品标签": labels for goods variants (all variants of the goods
// chosen, or those a purchase bill received), so many a variant, on A4
// sheets or roll labels, previewed and printed or written to PDF. The
// layout chosen is kept in Config.ini.
class TfrmLabelPrint : public QDialog {
    Q_OBJECT
public:
    // Where the labels come from: every variant of these goods items, one
    // label each; or the lines of this bill, one label a piece received.
    struct Source {
        QStringList goodsCodes;
        QString billCode;
    };
    TfrmLabelPrint(TfrmData& data, const Source& source, QWidget* parent = nullptr);

    RecordSetModel& rows() { return m_rows; }
    DataGrid* grid() const { return m_grid; }
    QRadioButton* perPiece() const { return m_perPiece; }
    QRadioButton* fixedCopies() const { return m_fixed; }
    QSpinBox* copies() const { return m_copies; }
    QSpinBox* startPosition() const { return m_start; }

    // The layout as the fields show it, and the fields set from a layout.
    LabelLayout layout() const;
    void showLayout(const LabelLayout& layout);

    // Variants without a barcode: offers to make them by the barcode rule
    // (asked once, when the window is first shown); declined, they are left
    // out. Returns whether barcodes were made.
    bool offerBarcodes();
    // The labels to print, each row's as many times as its 张数; with a
    // refusal (bad count, nothing to print, a layout that does not fit)
    // says why and returns false.
    bool collect(QList<LabelContent>& labels);
    // "预览&P": the print preview, printing from there.
    bool preview();
    // "导出PDF&E": asks for a file (askFileName replaces the dialog) and writes it.
    bool exportPdf(const std::function<QString()>& askFileName = {});
    // Writes the labels to the file; the pages written, 0 when refused.
    int writePdf(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void load();
    void applyCopies();
    void updateSummary();
    void updatePreview();
    void keepLayout();
    QWidget* buildLayoutPanel();

    TfrmData& m_data;
    Source m_source;
    QString m_shopName;
    RecordSetModel m_rows;
    DataGrid* m_grid;
    bool m_offered = false;

    QRadioButton* m_perPiece;
    QRadioButton* m_fixed;
    QSpinBox* m_copies;
    QRadioButton* m_sheet;
    QRadioButton* m_roll;
    QStackedWidget* m_kindPages;
    QSpinBox* m_rowsSpin;
    QSpinBox* m_columnsSpin;
    QDoubleSpinBox* m_marginTop;
    QDoubleSpinBox* m_marginBottom;
    QDoubleSpinBox* m_marginLeft;
    QDoubleSpinBox* m_marginRight;
    QDoubleSpinBox* m_columnGap;
    QDoubleSpinBox* m_rowGap;
    QSpinBox* m_start;
    QDoubleSpinBox* m_rollWidth;
    QDoubleSpinBox* m_rollHeight;
    QLabel* m_labelSize;
    QLabel* m_preview;
    QLabel* m_summary;
};
