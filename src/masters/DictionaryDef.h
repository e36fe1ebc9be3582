#pragma once

#include "DictionaryStore.h"
#include "MasterListWindow.h"
#include "MasterEditorWindow.h"

// A code / name / order dictionary: colours, brands, seasons, years and
// patterns share one list window and one editor, configured by this table.
struct DictionaryDef {
    QString listClass;    // "TfrmBrand"
    QString editorClass;  // "TfrmBrandAdd"
    QString table;
    QString codeColumn;
    QString nameColumn;
    MasterListWindow::Config list;
    MasterEditorWindow::Config editor;
    // The record others keep by its code (colours only): a change follows
    // into them (RenameStore).
    std::optional<MasterRecord> kept;

    static const DictionaryDef& colour();
    static const DictionaryDef& brand();
    static const DictionaryDef& season();
    static const DictionaryDef& year();
    static const DictionaryDef& pattern();
    static QList<const DictionaryDef*> all();
    DictionaryStore::Table storage() const;
};
