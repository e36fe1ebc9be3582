#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class DataGrid;
class QWidget;
class TfrmData;

// The layout service: every grid takes its columns from tFieldShow.

// Rebuilds the grid's columns from the layout's shown rows (only `fields`
// when given), with number formats from the process-wide decimals. The
// grid's source model must be set first. Columns the data lacks are left
// out and reported to the developer log.
void applyLayout(DataGrid& grid, TfrmData& data, const QString& key, const QStringList& fields = {});

// Stores the grid's column order and widths; with tell = 1 confirms with
// "列属性已成功保存!". A grid of fewer than two columns is not saved.
void saveLayout(DataGrid& grid, TfrmData& data, const QString& key, int tell);

// The column chooser for a layout (modal).
void openColumnChooser(TfrmData& data, const QString& key, QWidget* parent = nullptr);

// Fills the layout's size-column slots from the size grid (LayoutStore).
void buildSizeColumns(TfrmData& data, const QString& key, const QString& rowPositionSql,
                      const QVariantList& params = {});

// Sorts the grid by its sort markers and returns them as "field DESC, field".
QString sortGoodsList(DataGrid& grid);
