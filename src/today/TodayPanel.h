#pragma once

#include <QDate>
#include <QHash>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <memory>

#include "TodayFigures.h"

class QGroupBox;
class QGridLayout;
class QLabel;
class StatChart;
class TfrmData;
class TodayWorker;

// "今日经营": the shop's day at a glance on the start page. Sales and
// profit today and this month, stock, what is owed and each account, what
// needs attention, the last 30 days' sales as bars. The figures are read in
// the background and fill in group by group; each is a link that opens the
// window explaining it. What the operator's rights hide is not shown.
class TodayPanel : public QWidget {
    Q_OBJECT
public:
    explicit TodayPanel(TfrmData& data, QWidget* parent = nullptr);
    ~TodayPanel() override;

    // Reads every figure afresh; a read still running gives way to it.
    void refresh();
    // The day the figures are of (today unless set).
    void setDay(const QDate& day) { m_day = day; }
    const TodayFigures& figures() const { return m_figures; }
    bool isFilled() const { return m_figures.groups == TodayFigures::AllGroups; }
    // The value label of a figure (nullptr for an unknown key).
    QLabel* figure(const QString& key) const { return m_values.value(key); }
    StatChart* chart() const { return m_chart; }
    // What a click on the figure does: its window, with its filter set.
    void open(const QString& key);

signals:
    void groupShown(int group);
    void filled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void groupReady(int run, int group, const TodayFigures& figures);
    void failed(int run, const QString& message);
    QGroupBox* card(const QString& title, const QString& objectName);
    // A figure's caption and value on a card's row (column 1, or `column`).
    void addFigure(QGridLayout* grid, int row, const QString& caption, const QString& key, int column = 1);
    void setFigure(const QString& key, const QString& text, bool fresh);
    static QString linked(const QString& key, const QString& text, bool fresh);
    // What the operator may see, and the figures in.
    void render();
    QString money(const Money& m) const;
    QString pieces(double n) const;

    TfrmData& m_data;
    QDate m_day;
    TodayFigures m_figures;
    int m_read = 0;  // groups read for m_figures.day at least once
    int m_run = 0;
    std::shared_ptr<std::atomic<int>> m_latest;
    QThread m_thread;
    TodayWorker* m_worker;
    QLabel* m_title;
    QHash<QString, QLabel*> m_values;
    QHash<QString, QList<QWidget*>> m_parts;  // per key: caption and value labels
    QList<QGroupBox*> m_cards;
    StatChart* m_chart;
};
