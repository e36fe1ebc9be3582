/*
 * Saves the dictionary editor through DictionaryStore: a new entry after a duplicate check, or an
 * update keyed by the old code.
 */
#include "DictionaryAdd.h"

#include <QLineEdit>

#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

TfrmDictionaryAdd::TfrmDictionaryAdd(TfrmData& data, const DictionaryDef& def, bool addMode,
                                     const RecordSet* list, int row, QWidget* parent)
    : MasterEditorWindow(data, def.editor, addMode, list, row, parent), m_def(def) {
    // For example, "TfrmColorAdd" becomes "frmColorAdd".
    setObjectName("frm" + def.editorClass.mid(4));
}

bool TfrmDictionaryAdd::write() {
    DictionaryStore store(data().conn(), m_def.storage());
    const QString code = value(m_def.codeColumn);
    if (isAddMode()) {
        if (refuseDuplicate(m_def.table, m_def.codeColumn, m_def.nameColumn)) return false;
        store.insert(code, value(m_def.nameColumn), integerValue("position"));
        return true;
    }
    // Only a definition with a kept record (colours) checks whether the rename is allowed; the
    // others update directly.
    if (m_def.kept && refuseRename(*m_def.kept, oldCode())) return false;
    store.update(oldCode(), code, value(m_def.nameColumn), integerValue("position"));
    return true;
}
