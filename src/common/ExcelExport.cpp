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
    if (!name.contains(".xlsx", Qt::CaseInsensitive)) name += ".xlsx";
    return name;
}

namespace {
// A workbook written row by row: each row goes to the file as soon as the
// next one starts (constant memory), so a list of a million lines does not
// sit in memory; a sheet that is full goes on in a new one under the same
// captions.
class SheetWriter {
public:
    SheetWriter(const DataGrid& grid, const QString& path) : m_path(path) {
        const QByteArray file = path.toUtf8();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(file.constData(), &options);
        if (!m_book) throw std::runtime_error(("cannot create " + path).toStdString());
        m_title = workbook_add_format(m_book);
        format_set_bold(m_title);
        const LayoutModel* model = grid.layoutModel();
        for (const QString& field : grid.visibleFields()) {
            const int column = grid.columnOf(field);
            const GridColumn& gc = model->columns()[column];
            Column c{column, field, QString(gc.caption).replace('|', '/').toUtf8(), std::max(8.0, gc.width / 7.0),
                     nullptr};
            if (gc.decimals >= 0) {
                c.number = workbook_add_format(m_book);
                const QByteArray format = gridNumberFormat(gc.decimals).toUtf8();
                format_set_num_format(c.number, format.constData());
            }
            m_columns << c;
        }
        newSheet();
    }
    ~SheetWriter() {
        // A write that failed leaves no half a file behind.
        if (!m_book) return;
        workbook_close(m_book);
        QFile::remove(m_path);
    }

    struct Column {
        int gridColumn;
        QString field;
        QByteArray caption;
        double width;
        lxw_format* number;
    };
    const QList<Column>& columns() const { return m_columns; }

    // The next data row: a value per column, in the columns' order.
    void write(const std::function<QVariant(int column)>& value) {
        if (m_row >= LXW_ROW_MAX) newSheet();
        for (int c = 0; c < m_columns.size(); ++c) {
            const QVariant v = value(c);
            if (v.isNull()) continue;
            const auto type = v.typeId();
            if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int) {
                check(worksheet_write_number(m_sheet, m_row, c, v.toDouble(), m_columns[c].number));
            } else {
                const QByteArray text = v.toString().toUtf8();
                check(worksheet_write_string(m_sheet, m_row, c, text.constData(), nullptr));
            }
        }
        ++m_row;
    }

    void close() {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw std::runtime_error(QString("%1: %2").arg(m_path, lxw_strerror(error)).toStdString());
    }

private:
    void newSheet() {
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        if (!m_sheet) throw std::runtime_error(("cannot add a sheet to " + m_path).toStdString());
        for (int c = 0; c < m_columns.size(); ++c) {
            worksheet_set_column(m_sheet, c, c, m_columns[c].width, nullptr);
            check(worksheet_write_string(m_sheet, 0, c, m_columns[c].caption.constData(), m_title));
        }
        m_row = 1;
    }
    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR)
            throw std::runtime_error(QString("%1: %2").arg(m_path, lxw_strerror(error)).toStdString());
    }

    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_title = nullptr;
    QList<Column> m_columns;
    lxw_row_t m_row = 0;
};
}  // namespace

void writeGridToExcel(const DataGrid& grid, const QString& path) {
    SheetWriter writer(grid, path);
    const LayoutModel* model = grid.layoutModel();
    if (const PagedRecordSetModel* paged = model->pagedSource()) {
        // Every row of the list, read again page by page in its order, not
        // the rows the grid has read so far.
        paged->readEveryRow(PagedRecordSetModel::kPageRows, [&](const RecordSet& page) {
            QList<int> columns;
            for (const auto& c : writer.columns()) columns << page.columnIndex(c.field);
            for (int r = 0; r < page.rowCount(); ++r)
                writer.write([&](int c) { return columns[c] < 0 ? QVariant() : page.value(r, columns[c]); });
        });
    } else {
        for (int r = 0; r < model->rowCount(); ++r)
            writer.write([&](int c) { return model->rawValue(r, writer.columns()[c].gridColumn); });
    }
    writer.close();
}

QString exportGridToExcel(DataGrid& grid, const QString& suggestedName, QWidget* parent,
                          const std::function<QString(const QString&)>& askFileName) {
    if (grid.layoutModel()->rowCount() == 0) {
        MessageService::information(parent, QStringLiteral("没有数据,不能导出成Excel文件!"));
        return {};
    }
    const QString chosen = askFileName ? askFileName(suggestedName)
                                       : QFileDialog::getSaveFileName(parent, QString(), suggestedName,
                                                                      QStringLiteral("EXCEL文件(*.xlsx)"));
    if (chosen.trimmed().isEmpty()) return {};
    const QString path = excelFileName(chosen);
    if (!MessageService::guard(parent, [&] { writeGridToExcel(grid, path); })) return {};
    const auto answer = MessageService::question(
        parent, QStringLiteral("文件") + path + QStringLiteral("已建立，是否打开文件？"), {},
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) Desktop::open(QUrl::fromLocalFile(path));
    return path;
}
