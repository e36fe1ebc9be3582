/*
 * Turns a record set into bar-chart data and draws it with Qt Charts. ChartData::from reads the
 * rows in one of two ways, as the definition says. axisLabels shortens date categories.
 * StatChart::showRows rebuilds the series and both axes from scratch on every call. It keeps the
 * data in m_data, so data() returns what is on screen.
 */
#include "StatChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include "app/RecordSet.h"

ChartData ChartData::from(const RecordSet& rows, const ChartDefinition& definition, const QStringList& columns) {
    ChartData out;
    // One series: each column's values summed over all rows; a column not in the set sums to 0.
    if (definition.columnsAsCategories) {
        out.categories = columns;
        out.seriesCaptions << definition.seriesCaption;
        QList<double> sums;
        for (const QString& column : columns) {
            const int c = rows.columnIndex(column);
            double sum = 0;
            for (int r = 0; c >= 0 && r < rows.rowCount(); ++r) sum += rows.value(r, c).toDouble();
            sums << sum;
        }
        out.values << sums;
        return out;
    }
    // Without the category field no rows are read: the categories stay empty and each series keeps
    // its caption with an empty list.
    const int category = rows.columnIndex(definition.categoryField);
    QList<int> fields;
    for (const auto& [field, caption] : definition.series) {
        // A missing field keeps index -1, so positions still line up with the captions; that
        // series stays at 0.
        fields << rows.columnIndex(field);
        out.seriesCaptions << caption;
        out.values << QList<double>();
    }
    QHash<QString, int> position;
    // Categories keep their first appearance order and repeats add up. For example, rows A 5, B 2,
    // A 3 give A and B with 8 and 2.
    for (int r = 0; category >= 0 && r < rows.rowCount(); ++r) {
        const QString key = rows.value(r, category).toString();
        auto found = position.find(key);
        if (found == position.end()) {
            found = position.insert(key, out.categories.size());
            out.categories << key;
            // A new category adds a 0 to every series, so each list stays as long as categories.
            for (QList<double>& v : out.values) v << 0;
        }
        for (int s = 0; s < fields.size(); ++s)
            if (fields[s] >= 0) out.values[s][*found] += rows.value(r, fields[s]).toDouble();
    }
    return out;
}

QStringList ChartData::axisLabels() const {
    QStringList labels;
    QSet<int> years;
    for (const QString& c : categories) {
        // left(10) drops any time part. A single category that is not a date returns all
        // categories unchanged.
        const QDate day = QDate::fromString(c.left(10), Qt::ISODate);
        if (!day.isValid()) return categories;
        years << day.year();
        labels << day.toString(Qt::ISODate);
    }
    // Within one year mid(5) drops the year and its dash, leaving month and day.
    if (years.size() == 1)
        for (QString& label : labels) label = label.mid(5);
    return labels;
}

StatChart::StatChart(const ChartDefinition& definition, QWidget* parent) : QWidget(parent), m_definition(definition) {
    setObjectName("chartView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QChartView(new QChart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->chart()->setTitle(definition.title);
    layout->addWidget(m_view);
}

void StatChart::showRows(const RecordSet& rows, const QStringList& columns) {
    m_data = ChartData::from(rows, m_definition, columns);
    QChart* chart = m_view->chart();
    // The old series and axes are removed, and the axes deleted, so repeated queries do not pile
    // up.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    QAbstractBarSeries* series = m_definition.shape == ChartDefinition::Shape::StackedBars
                                     ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                     : static_cast<QAbstractBarSeries*>(new QBarSeries);
    // Both start at 0, so the value axis always includes zero.
    double low = 0, high = 0;
    for (int s = 0; s < m_data.values.size(); ++s) {
        auto* set = new QBarSet(m_data.seriesCaptions[s]);
        for (double v : m_data.values[s]) {
            *set << v;
            low = qMin(low, v);
            high = qMax(high, v);
        }
        series->append(set);
    }
    if (m_definition.shape == ChartDefinition::Shape::StackedBars) {
        // stacked bars reach the sum of their parts
        high = 0;
        for (int c = 0; c < m_data.categories.size(); ++c) {
            double up = 0;
            for (const QList<double>& v : m_data.values) up += qMax(0.0, v[c]);
            high = qMax(high, up);
        }
    }
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    // Many labels are turned so that they do not overlap.
    const QStringList labels = m_data.axisLabels();
    // More than 16 labels are turned upright.
    if (labels.size() > 16) {
        categories->setLabelsAngle(-90);
        categories->setTruncateLabels(false);  // turned labels have the room they need
    }
    categories->append(labels);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    // 5% room above the top: a top of 200 asks for 210 before applyNiceNumbers rounds it. When
    // high is not above low, for example all zero or no data, the range is low to low + 1.
    values->setRange(low, high > low ? high * 1.05 : low + 1);
    values->applyNiceNumbers();
    values->setLabelFormat("%.0f");
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    // A legend only when there is more than one series.
    chart->legend()->setVisible(m_data.seriesCaptions.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
}
