/*
 * Declares the editor window shared by all dictionaries; the DictionaryDef it holds by reference
 * supplies the table, columns and fields.
 */
#pragma once

#include "DictionaryStore.h"
#include "MasterEditorWindow.h"

#include "DictionaryDef.h"

class TfrmDictionaryAdd : public MasterEditorWindow {
    Q_OBJECT
public:
    TfrmDictionaryAdd(TfrmData& data, const DictionaryDef& def, bool addMode, const RecordSet* list, int row,
                      QWidget* parent = nullptr);

protected:
    bool write() override;

private:
    const DictionaryDef& m_def;
};
