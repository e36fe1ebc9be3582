#include "FieldPickers.h"

#include "Basic.h"
#include "Dictionary.h"
#include "DictionaryAdd.h"
#include "app/Windows.h"

QString pickKindName(TfrmData& data, const QString& family, const QString& familyCaption, QWidget* parent) {
    TfrmBasic picker(data, familyCaption, family, parent);
    return Windows::runModal(&picker) == QDialog::Accepted ? picker.chosenName() : QString();
}

QString pickDictionaryName(TfrmData& data, const QString& listClass, QWidget* parent) {
    for (const DictionaryDef* def : DictionaryDef::all())
        if (def->listClass == listClass) {
            TfrmDictionary picker(data, *def, parent);
            picker.setPickerMode(1, true);
            return Windows::runModal(&picker) == QDialog::Accepted ? picker.pickedText() : QString();
        }
    return {};
}
