/*
 * Shows every size of the size grid in a read-only table laid out by its positions. The
 * constructor reads the distinct row and column positions and every placement from SizeStore, then
 * fills the table in one pass: position labels along the first row and column, each size name in
 * its cell, and shaded label cells.
 */
#include "ShowCMHP.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "SizeStore.h"
#include "app/Data.h"
#include "app/DatabaseSetup.h"
#include "app/MessageService.h"
#include "app/Windows.h"
#include "common/DataGrid.h"
#include "common/LayoutStore.h"
#include "common/Layouts.h"

TfrmShowCMHP::TfrmShowCMHP(TfrmData& data, QWidget* parent) : QDialog(parent) {
    setObjectName("frmShowCMHP");
    setWindowTitle(QStringLiteral("尺码横排显示"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName("StringGrid1");
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    resize(520, 300);

    MessageService::guard(this, [&] {
        Database& db = data.conn();
        const QList<int> rows = SizeStore::rowPositions(db), columns = SizeStore::columnPositions(db);
        // One extra row and column hold the position labels, so two row positions and three column
        // positions give 3 rows and 4 columns.
        m_grid->setRowCount(rows.size() + 1);
        m_grid->setColumnCount(columns.size() + 1);
        // Creates a cell on first use and otherwise appends to its text, so later calls for the
        // same cell add to it rather than replace it.
        auto cell = [&](int row, int column, const QString& text) {
            QTableWidgetItem* item = m_grid->item(row, column);
            if (!item) m_grid->setItem(row, column, item = new QTableWidgetItem);
            // Two sizes at one place are both shown.
            item->setText(item->text().isEmpty() ? text : item->text() + "/" + text);
            item->setTextAlignment(Qt::AlignCenter);
        };
        cell(0, 0, QStringLiteral("行\\列"));
        for (int i = 0; i < columns.size(); ++i) cell(0, i + 1, QString::number(columns[i]));
        for (int i = 0; i < rows.size(); ++i) cell(i + 1, 0, QString::number(rows[i]));
        // Each size at the place of its positions among the positions in use,
        // so sizes at 0 or beyond the count of positions are shown too.
        const RecordSet sizes = SizeStore::placements(db);
        for (int i = 0; i < sizes.rowCount(); ++i)
            cell(rows.indexOf(sizes.value(i, 1).toInt()) + 1, columns.indexOf(sizes.value(i, 2).toInt()) + 1,
                 sizes.value(i, 0).toString());
        // Only cells that exist in the label row and column are shaded.
        for (int i = 0; i <= rows.size(); ++i)
            for (int j = 0; j <= columns.size(); ++j)
                if (QTableWidgetItem* item = m_grid->item(i, j); item && (i == 0 || j == 0))
                    item->setBackground(palette().button());
    });
}
