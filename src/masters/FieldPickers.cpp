/*
 * Opens a modal picker and hands back what was chosen: a name from a kind tree, an entry from a
 * dictionary in picker mode, or a calendar day. Each returns an empty string or an invalid date
 * when the dialog is not accepted.
 */
#include "FieldPickers.h"

#include "Basic.h"
#include "Dictionary.h"
#include "DictionaryAdd.h"
#include "app/Windows.h"
#include "common/DatePicker.h"

#include <QCalendarWidget>

QString pickKindName(TfrmData& data, const QString& family, const QString& familyCaption, QWidget* parent) {
    TfrmBasic picker(data, familyCaption, family, parent);
    return Windows::runModal(&picker) == QDialog::Accepted ? picker.chosenName() : QString();
}

QString pickDictionaryName(TfrmData& data, const QString& listClass, QWidget* parent) {
    // Finds the dictionary whose listClass matches. When none matches, no window opens and an
    // empty string comes back.
    for (const DictionaryDef* def : DictionaryDef::all())
        if (def->listClass == listClass) {
            TfrmDictionary picker(data, *def, parent);
            picker.setPickerMode(1, true);
            return Windows::runModal(&picker) == QDialog::Accepted ? picker.pickedText() : QString();
        }
    return {};
}

QDate pickDate(const QDate& shown, QWidget* parent) {
    TfrmTime picker(QStringLiteral("date"), nullptr, parent);
    // An invalid `shown` date starts the calendar on today, so the picker always opens on a real
    // day.
    picker.calendar()->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    return Windows::runModal(&picker) == QDialog::Accepted ? picker.calendar()->selectedDate() : QDate();
}
