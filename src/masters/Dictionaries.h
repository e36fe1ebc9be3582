#pragma once

#include "DictionaryStore.h"
#include "MasterWindows.h"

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
    // Tables whose `codeColumn` follows a code change, in order (colours only).
    QStringList cascade;

    static const DictionaryDef& colour();
    static const DictionaryDef& brand();
    static const DictionaryDef& season();
    static const DictionaryDef& year();
    static const DictionaryDef& pattern();
    static QList<const DictionaryDef*> all();
    DictionaryStore::Table storage() const;
};

// The list window of a dictionary (registered as TfrmColor, TfrmBrand,
// TfrmSeason, TfrmYear, TfrmPattern; the objectName carries that name).
// In picker mode 1 it returns the name,
// in mode 2 the code; colours can be limited to one goods item's colours.
class TfrmDictionary : public MasterListWindow {
    Q_OBJECT
public:
    TfrmDictionary(TfrmData& data, const DictionaryDef& def, QWidget* parent = nullptr);
    const DictionaryDef& def() const { return m_def; }
    // Only the colours of this goods item (colour lists).
    void setGoodsFilter(const QString& goodsCode);
    // The picked value: the name in mode 1, the code in mode 2.
    QString pickedText() const;

protected:
    QString listSql() const override;
    QVariantList listParams() const override;
    void openEditor(bool add) override;
    QList<BoundStatement> deleteStatements(const QString& code) const override;
    void doubleClicked() override;

private:
    const DictionaryDef& m_def;
    QString m_goodsFilter;
};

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
