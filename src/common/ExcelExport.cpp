#include "ExcelExport.h"

#include <xlsxwriter.h>

#include <QDesktopServices>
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

void writeGridToExcel(const DataGrid& grid, const QString& path) {
    const QByteArray file = path.toUtf8();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) throw std::runtime_error(("cannot create " + path).toStdString());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);

    const LayoutModel* model = grid.layoutModel();
    const QStringList fields = grid.visibleFields();
    for (int c = 0; c < fields.size(); ++c) {
        const int column = grid.columnOf(fields[c]);
        const GridColumn& gc = model->columns()[column];
        const QByteArray caption = QString(gc.caption).replace('|', '/').toUtf8();
        worksheet_write_string(sheet, 0, c, caption.constData(), title);
        worksheet_set_column(sheet, c, c, std::max(8.0, gc.width / 7.0), nullptr);

        lxw_format* number = nullptr;
        if (gc.decimals >= 0) {
            number = workbook_add_format(book);
            const QByteArray format = gridNumberFormat(gc.decimals).toUtf8();
            format_set_num_format(number, format.constData());
        }
        for (int r = 0; r < model->rowCount(); ++r) {
            const QVariant v = model->rawValue(r, column);
            if (v.isNull()) continue;
            const auto type = v.typeId();
            if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int) {
                worksheet_write_number(sheet, r + 1, c, v.toDouble(), number);
            } else {
                const QByteArray text = v.toString().toUtf8();
                worksheet_write_string(sheet, r + 1, c, text.constData(), nullptr);
            }
        }
    }
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(QString("%1: %2").arg(path, lxw_strerror(error)).toStdString());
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
