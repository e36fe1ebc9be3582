#pragma once

#include <QDialog>
#include <QPointer>

class QCalendarWidget;
class QDateEdit;

// The date picker "时间": a month calendar; a double click (or Enter) on a
// day writes that date into the caller's date field and closes.
class TfrmTime : public QDialog {
    Q_OBJECT
public:
    TfrmTime(const QString& key, QDateEdit* target, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    const QString& key() const { return m_key; }
    // The day chosen: into the caller's field, then closed.
    void choose(const QDate& day);

private:
    QString m_key;
    QPointer<QDateEdit> m_target;
    QCalendarWidget* m_calendar;
};
