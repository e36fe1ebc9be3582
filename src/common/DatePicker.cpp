/*
 * Builds a date dialog around one calendar that starts on the target field's date; an activated
 * day is written back into that field and the dialog is accepted.
 */
#include "DatePicker.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QVBoxLayout>

TfrmTime::TfrmTime(const QString& key, QDateEdit* target, QWidget* parent)
    : QDialog(parent), m_key(key), m_target(target) {
    setObjectName("TfrmTime");
    setWindowTitle(QStringLiteral("时间"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName("calendar");
    if (target) m_calendar->setSelectedDate(target->date());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    // activated: a double click or Enter on a day.
    connect(m_calendar, &QCalendarWidget::activated, this, &TfrmTime::choose);
}

void TfrmTime::choose(const QDate& day) {
    // The target is a QPointer, so a field destroyed while the dialog is open is skipped.
    if (m_target) m_target->setDate(day);
    accept();
}
