/*
 * Writes grids and plain row lists to .xlsx files with libxlsxwriter. The Workbook helper collects
 * the grid's visible columns with their captions, widths and number formats. It adds sheets on
 * demand as row numbers cross kSheetRows, and its destructor removes the file unless close() has
 * been called. writeGridToExcel either streams a paged list through readEveryRow in
 * constant-memory mode or writes an in-memory model column by column. exportGridToExcel wraps that
 * with the file dialog, error reporting and the offer to open the result.
 */
#include "ExcelExport.h"

#include <xlsxwriter.h>

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QUrl>
#include <stdexcept>

#include "DataGrid.h"
#include "Formatting.h"
#include "app/Desktop.h"
#include "app/MessageService.h"

QString excelFileName(const QString& chosen) {
    QString name = chosen.trimmed();
    // The test is contains, not a suffix check: "report" becomes "report.xlsx", while
    // "Report.XLSX" and "a.xlsx.old" are kept as they are.
    if (!name.contains(".xlsx", Qt::CaseInsensitive)) name += ".xlsx";
    return name;
}

namespace {
// Data rows a sheet holds under its captions; a longer list goes on in
// further sheets.
constexpr qint64 kSheetRows = LXW_ROW_MAX - 1;

// A workbook of a grid's visible columns. `streamed`: written row by row,
// each row to the file as soon as the next one starts (constant memory,
// texts kept in their cells), so a list of a million lines does not sit in
// memory; else the texts are shared in the workbook's table of strings, as
// for a list in memory.
class Workbook {
public:
    // gridColumn is the layout column used to read raw values. number stays null for a column
    // without decimals, so its cells use the default format.
    struct Column {
        int gridColumn;
        QString field;
        QByteArray caption;
        double width;
        lxw_format* number;
    };

    Workbook(const DataGrid& grid, const QString& path, bool streamed) : m_path(path) {
        const QByteArray file = path.toUtf8();
        lxw_workbook_options options{};
        // In libxlsxwriter's constant-memory mode, rows must be written in increasing order. The
        // streamed path does that, and the column-by-column path is used only when this is off.
        options.constant_memory = streamed ? LXW_TRUE : LXW_FALSE;
        m_book = workbook_new_opt(file.constData(), &options);
        // No workbook means no file, and nothing for the destructor to remove.
        if (!m_book) throw std::runtime_error(("cannot create " + path).toStdString());
        m_title = workbook_add_format(m_book);
        format_set_bold(m_title);
        const LayoutModel* model = grid.layoutModel();
        for (const QString& field : grid.visibleFields()) {
            const int column = grid.columnOf(field);
            const GridColumn& gc = model->columns()[column];
            // A level caption "A|B" becomes "A/B". A layout width of 140 gives 20 Excel
            // characters, and one of 35 gives 5, which is raised to 8.
            Column c{column, field, QString(gc.caption).replace('|', '/').toUtf8(), std::max(8.0, gc.width / 7.0),
                     nullptr};
            // A negative decimals count gets no number format of its own.
            if (gc.decimals >= 0) {
                c.number = workbook_add_format(m_book);
                const QByteArray format = gridNumberFormat(gc.decimals).toUtf8();
                format_set_num_format(c.number, format.constData());
            }
            m_columns << c;
        }
    }
    // Runs with m_book still set only when close() was never reached, for example after an
    // exception. The file is then closed and deleted.
    ~Workbook() {
        // A write that failed leaves no half a file behind.
        if (!m_book) return;
        workbook_close(m_book);
        QFile::remove(m_path);
    }
    const QList<Column>& columns() const { return m_columns; }

    // The sheet of a data row (sheets are added in turn, as the rows need them).
    lxw_worksheet* sheetOf(qint64 dataRow) {
        // Adds sheets until the one for dataRow exists. With dataRow equal to kSheetRows the index
        // is 1, so a second sheet is added.
        while (m_sheets.size() <= dataRow / kSheetRows) {
            lxw_worksheet* sheet = workbook_add_worksheet(m_book, nullptr);
            if (!sheet) throw std::runtime_error(("cannot add a sheet to " + m_path).toStdString());
            // Every new sheet repeats the column widths; they are not shared between sheets.
            for (int c = 0; c < m_columns.size(); ++c) worksheet_set_column(sheet, c, c, m_columns[c].width, nullptr);
            m_sheets << sheet;
        }
        return m_sheets[dataRow / kSheetRows];
    }
    void caption(lxw_worksheet* sheet, int column) {
        check(worksheet_write_string(sheet, 0, column, m_columns[column].caption.constData(), m_title));
    }
    void cell(qint64 dataRow, int column, const QVariant& v) {
        if (v.isNull()) return;
        lxw_worksheet* sheet = sheetOf(dataRow);
        // Row 0 of each sheet holds the captions, hence the +1. Data row kSheetRows + 4 lands on
        // row 5 of the second sheet.
        const lxw_row_t row = lxw_row_t(dataRow % kSheetRows + 1);
        const auto type = v.typeId();
        // Only these three types become numbers. Other values, including numeric text, are written
        // as text via toString.
        if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int) {
            check(worksheet_write_number(sheet, row, column, v.toDouble(), m_columns[column].number));
        } else {
            const QByteArray text = v.toString().toUtf8();
            check(worksheet_write_string(sheet, row, column, text.constData(), nullptr));
        }
    }
    // Row after row: a new sheet starts with its captions.
    void row(qint64 dataRow, const std::function<QVariant(int column)>& value) {
        // A sheet's captions are written before its first data row, as constant-memory mode
        // requires.
        if (dataRow % kSheetRows == 0)
            for (int c = 0; c < m_columns.size(); ++c) caption(sheetOf(dataRow), c);
        for (int c = 0; c < m_columns.size(); ++c) cell(dataRow, c, value(c));
    }

    void close() {
        // m_book is cleared before the error check, so the destructor never closes the workbook a
        // second time.
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw std::runtime_error(QString("%1: %2").arg(m_path, lxw_strerror(error)).toStdString());
    }

private:
    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR)
            throw std::runtime_error(QString("%1: %2").arg(m_path, lxw_strerror(error)).toStdString());
    }

    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_format* m_title = nullptr;
    QList<Column> m_columns;
    QList<lxw_worksheet*> m_sheets;
};
}  // namespace

// All rows go onto one sheet. The first error stops further writes, and the file is removed before
// the throw.
void writeRowsToExcel(const QString& path, const QStringList& header, const QList<QVariantList>& rows) {
    const QByteArray file = path.toUtf8();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) throw std::runtime_error(("cannot create " + path).toStdString());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    // A missing sheet is turned into an error so that both loops are skipped, while the workbook
    // is still closed below.
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (int c = 0; c < header.size() && error == LXW_NO_ERROR; ++c) {
        // The column width follows the caption length: 6 characters give 15, and 2 give 5, which
        // is raised to 10.
        worksheet_set_column(sheet, c, c, std::max(10.0, header[c].size() * 2.5), nullptr);
        error = worksheet_write_string(sheet, 0, c, header[c].toUtf8().constData(), bold);
    }
    for (int r = 0; r < rows.size() && error == LXW_NO_ERROR; ++r)
        for (int c = 0; c < rows[r].size() && error == LXW_NO_ERROR; ++c) {
            const QVariant& v = rows[r][c];
            const auto type = v.typeId();
            // Empty strings are skipped as well as nulls, so such cells stay blank.
            if (v.isNull() || (type == QMetaType::QString && v.toString().isEmpty())) continue;
            if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
                error = worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), nullptr);
            else
                error = worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), v.toString().toUtf8().constData(),
                                               nullptr);
        }
    // The close always runs, to release the workbook. Its error is reported only when nothing
    // failed earlier.
    const lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR) error = closed;
    if (error != LXW_NO_ERROR) {
        QFile::remove(path);
        throw std::runtime_error(QString("%1: %2").arg(path, lxw_strerror(error)).toStdString());
    }
}

void writeGridToExcel(const DataGrid& grid, const QString& path) {
    const LayoutModel* model = grid.layoutModel();
    const PagedRecordSetModel* paged = model->pagedSource();
    // Only a paged source is written in constant-memory mode.
    Workbook book(grid, path, paged != nullptr);
    if (paged) {
        // Every row of the list, read again page by page in its order, not
        // the rows the grid has read so far; each written as it comes.
        qint64 written = 0;
        // Field positions are looked up on each page. A field the page lacks gives -1 and an empty
        // cell.
        paged->readEveryRow(PagedRecordSetModel::kPageRows, [&](const RecordSet& page) {
            QList<int> columns;
            for (const auto& c : book.columns()) columns << page.columnIndex(c.field);
            for (int r = 0; r < page.rowCount(); ++r)
                book.row(written++, [&](int c) { return columns[c] < 0 ? QVariant() : page.value(r, columns[c]); });
        });
        // An empty list still gets one sheet with captions: row 0 writes them, and its null cells
        // are skipped.
        if (written == 0) book.row(0, [](int) { return QVariant(); });  // the captions
    } else {
        // Column after column, as the list is in memory.
        const int rows = model->rowCount();
        for (int c = 0; c < book.columns().size(); ++c) {
            // Captions go on every sheet the rows will fill: with kSheetRows + 1 rows, first takes
            // 0 and kSheetRows, giving two sheets. With zero rows, first == 0 still writes one
            // sheet.
            for (qint64 first = 0; first == 0 || first < rows; first += kSheetRows) book.caption(book.sheetOf(first), c);
            for (int r = 0; r < rows; ++r) book.cell(r, c, model->rawValue(r, book.columns()[c].gridColumn));
        }
        // With no columns, this still creates one sheet before closing.
        if (book.columns().isEmpty()) book.sheetOf(0);
    }
    // Closing here lets a write error throw. When it throws, the Workbook destructor removes the
    // file on the way out.
    book.close();
}

QString exportGridToExcel(DataGrid& grid, const QString& suggestedName, QWidget* parent,
                          const std::function<QString(const QString&)>& askFileName) {
    if (grid.layoutModel()->rowCount() == 0) {
        MessageService::information(parent, QStringLiteral("没有数据,不能导出成Excel文件!"));
        return {};
    }
    // askFileName, when given, replaces the save dialog, and receives the suggested name.
    const QString chosen = askFileName ? askFileName(suggestedName)
                                       : QFileDialog::getSaveFileName(parent, QString(), suggestedName,
                                                                      QStringLiteral("EXCEL文件(*.xlsx)"));
    // A cancelled dialog or a blank name ends the export with an empty result.
    if (chosen.trimmed().isEmpty()) return {};
    const QString path = excelFileName(chosen);
    // When guard returns false, the export ends with an empty result and no question is asked.
    if (!MessageService::guard(parent, [&] { writeGridToExcel(grid, path); })) return {};
    const auto answer = MessageService::question(
        parent, QStringLiteral("文件") + path + QStringLiteral("已建立，是否打开文件？"), {},
        QMessageBox::Ok | QMessageBox::Cancel);
    // The file is opened only on Ok; the path is returned either way.
    if (answer == QMessageBox::Ok) Desktop::open(QUrl::fromLocalFile(path));
    return path;
}
