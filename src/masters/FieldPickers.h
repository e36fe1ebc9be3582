#pragma once

#include <QDate>
#include <QString>

class QWidget;
class TfrmData;

// The pickers behind a master editor's kind and dictionary fields: the kind
// tree of a tKind family, or a goods dictionary in picker mode. Returns the
// chosen name, empty when nothing was chosen. Kept apart from the editor
// base so that the base does not know the windows derived from it.
QString pickKindName(TfrmData& data, const QString& family, const QString& familyCaption, QWidget* parent);
QString pickDictionaryName(TfrmData& data, const QString& listClass, QWidget* parent);
// A day from the calendar "时间", starting at `shown` (today when invalid);
// invalid when none was chosen.
QDate pickDate(const QDate& shown, QWidget* parent);
