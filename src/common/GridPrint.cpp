/*
 * Renders a DataGrid as an HTML table and previews or prints it through a QTextDocument.
 * gridToHtml takes the grid's visible fields in order and builds multi-level headers from their
 * "|"-split captions. It then writes one row per model row, with each row's look and alignment,
 * and a footer row when the grid has one. buildGridDocument sets the print font before loading
 * that HTML; previewGrid and printGridToPdf each build a fresh document and pass it, with the
 * options' footer and margin, to previewDocument or printDocumentToPdf.
 */
#include "GridPrint.h"

#include <QFont>
#include <QTextDocument>

#include "DataGrid.h"

QFont printFont(int points) {
    QFont font;
    // Families are tried in order, and the first one installed is used.
    font.setFamilies({"SimSun", QStringLiteral("宋体"), "WenQuanYi Micro Hei", "Noto Sans CJK SC"});
    font.setPointSize(points);
    return font;
}

namespace {

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// Header rows: a caption's last level fills the rows below it; equal upper
// levels of adjacent columns become one cell across them.
QString headerRows(const QList<QStringList>& captions) {
    int levels = 1;
    // The number of header rows is the depth of the deepest caption.
    for (const auto& c : captions) levels = std::max<int>(levels, c.size());
    QString html;
    for (int level = 0; level < levels; ++level) {
        html += "<tr>";
        for (int c = 0; c < captions.size();) {
            const QStringList& parts = captions[c];
            // A caption with fewer levels was already covered by the rowspan of its last level.
            if (level >= parts.size()) {
                ++c;
                continue;
            }
            const bool last = level == parts.size() - 1;
            int span = 1;
            if (!last) {
                // Groups the following columns whose captions match through this level and go
                // deeper: "Qty|In", "Qty|Out", "Note" give a two-column "Qty" over "In" and "Out",
                // with "Note" spanning both rows.
                auto samePrefix = [&](const QStringList& other) {
                    if (level >= other.size() - 1) return false;
                    for (int i = 0; i <= level; ++i)
                        if (other[i] != parts[i]) return false;
                    return true;
                };
                while (c + span < captions.size() && samePrefix(captions[c + span])) ++span;
            }
            html += QString("<th colspan=\"%1\" rowspan=\"%2\" valign=\"middle\">%3</th>")
                        .arg(span)
                        .arg(last ? levels - level : 1)
                        .arg(esc(parts[level]));
            c += span;
        }
        html += "</tr>";
    }
    return html;
}

}  // namespace

QString gridToHtml(const DataGrid& grid, const GridPrintOptions& options) {
    const LayoutModel* model = grid.layoutModel();
    const QStringList fields = grid.visibleFields();
    QList<int> columns;
    QList<QStringList> captions;
    int totalWidth = 0;
    for (const QString& f : fields) {
        const int c = grid.columnOf(f);
        columns << c;
        captions << model->columns()[c].caption.split('|');
        // At least 1 per column, so the total is never zero when there are columns.
        totalWidth += std::max(1, grid.columnWidth(c));
    }

    QString html = "<html><body>";
    if (!options.title.isEmpty())
        html +=
            "<p align=\"center\" style=\"font-size:14pt; font-weight:bold\">" + esc(options.title) + "</p>";
    // Inserted as given, without escaping.
    html += options.beforeHtml;
    html +=
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
        "style=\"border-collapse:collapse; border-color:#000\">";
    html += "<thead>" + headerRows(captions) + "</thead>";
    for (int r = 0; r < model->rowCount(); ++r) {
        const GridRowLook look = model->rowLook(r);
        QString open, close;
        if (look.text.isValid()) {
            open += "<font color=\"" + look.text.name() + "\">";
            // Closing tags are prepended, so they nest in reverse order of the opening ones.
            close.prepend("</font>");
        }
        if (look.bold) {
            open += "<b>";
            close.prepend("</b>");
        }
        html += "<tr>";
        for (int i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            const bool number =
                model->data(model->index(r, c), Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
            const QString width =
                r == 0 ? QString(" width=\"%1%\"")
                             .arg(100.0 * std::max(1, grid.columnWidth(c)) / totalWidth, 0, 'f', 1)
                       : QString();
            html += QString("<td%1%2>%3</td>")
                        .arg(width, number ? " align=\"right\"" : "",
                             open + esc(model->displayText(r, c)) + close);
        }
        html += "</tr>";
    }
    if (grid.hasFooter()) {
        html += "<tr>";
        // One bold, right-aligned cell per printed column, in the same order as the rows.
        for (int c : columns) html += "<td align=\"right\"><b>" + esc(grid.footerText(c)) + "</b></td>";
        html += "</tr>";
    }
    html += "</table>";
    html += options.afterHtml;
    html += "</body></html>";
    return html;
}

void buildGridDocument(QTextDocument& document, const DataGrid& grid, const GridPrintOptions& options) {
    // Set before setHtml, so the HTML's text inherits it.
    document.setDefaultFont(printFont());
    document.setHtml(gridToHtml(grid, options));
}

void previewGrid(const DataGrid& grid, const GridPrintOptions& options, QWidget* parent) {
    QTextDocument document;
    buildGridDocument(document, grid, options);
    previewDocument(document, options.footer, options.title, parent, options.marginMm);
}

void printGridToPdf(const DataGrid& grid, const GridPrintOptions& options, const QString& path) {
    QTextDocument document;
    buildGridDocument(document, grid, options);
    printDocumentToPdf(document, path, options.footer, options.marginMm);
}
