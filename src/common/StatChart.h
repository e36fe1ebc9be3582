#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class QChartView;
class RecordSet;

// What a statistic draws on its page "图表显示".
struct ChartDefinition {
    enum class Shape { Bars, StackedBars };
    // Rows as categories: categoryField names each bar group (rows with the
    // same category are summed), series are (field, caption) pairs.
    // Columns as categories (columnsAsCategories): the cross-tab's own
    // columns are the categories, each bar the column's sum, one series
    // captioned seriesCaption.
    QString title;
    Shape shape = Shape::Bars;
    QString categoryField;
    QList<QPair<QString, QString>> series;
    bool columnsAsCategories = false;
    QString seriesCaption;

    bool isEmpty() const { return categoryField.isEmpty() && !columnsAsCategories; }
};

// The data of a chart: one value per category and series.
struct ChartData {
    QStringList categories;
    QStringList seriesCaptions;
    QList<QList<double>> values;  // [series][category]

    // Reads a record set as the definition says; `columns` are the cross-tab's
    // category columns.
    static ChartData from(const RecordSet& rows, const ChartDefinition& definition, const QStringList& columns = {});
    // The category axis's labels: days (a date, with or without a time) of
    // one year as month and day ("12-01"), of several years as the date.
    QStringList axisLabels() const;
};

// A bar chart over a statistic's rows.
class StatChart : public QWidget {
    Q_OBJECT
public:
    explicit StatChart(const ChartDefinition& definition, QWidget* parent = nullptr);

    void showRows(const RecordSet& rows, const QStringList& columns = {});
    const ChartData& data() const { return m_data; }
    QChartView* view() const { return m_view; }

private:
    ChartDefinition m_definition;
    ChartData m_data;
    QChartView* m_view;
};
