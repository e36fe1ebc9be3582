/*
 * Runs one dictionary's list window from its DictionaryDef. The definition supplies the query, the
 * delete statements and the editor, and a goods filter narrows colour lists to one item's colours.
 * Setting the filter reloads the list, so listSql and listParams always read the same filter
 * state.
 */
#include "Dictionary.h"

#include "RecordUsage.h"

#include <QLineEdit>

#include "DictionaryAdd.h"
#include "app/Data.h"
#include "app/Windows.h"
#include "common/DataGrid.h"

TfrmDictionary::TfrmDictionary(TfrmData& data, const DictionaryDef& def, QWidget* parent)
    : MasterListWindow(data, def.list, parent), m_def(def) {
    // The object name drops the four-letter prefix of the list class, so "TfrmColor" gives
    // "frmColor".
    setObjectName("frm" + def.listClass.mid(4));
    reload();
}

void TfrmDictionary::setGoodsFilter(const QString& goodsCode) {
    m_goodsFilter = goodsCode;
    reload();
}

QString TfrmDictionary::listSql() const {
    return DictionaryStore::listStatement(m_def.storage(), !m_goodsFilter.isEmpty());
}

QVariantList TfrmDictionary::listParams() const {
    // A parameter is given under the same condition on which listStatement adds its placeholder. A
    // filter set on a non-colour table therefore yields neither a placeholder nor a value.
    return !m_goodsFilter.isEmpty() && m_def.table == "Dict_color" ? QVariantList{m_goodsFilter}
                                                                   : QVariantList{};
}

void TfrmDictionary::openEditor(bool add) {
    TfrmDictionaryAdd editor(data(), m_def, add, &model().recordSet(), grid()->currentSourceRow(), this);
    Windows::runModal(&editor);
}

QList<BoundStatement> TfrmDictionary::deleteStatements(const QString& code) const {
    return DictionaryStore::deleteStatements(m_def.storage(), code);
}

void TfrmDictionary::doubleClicked() {
    if (pickerMode() != 0)
        pick();
    else
        editRecord();
}

QString TfrmDictionary::pickedText() const {
    return chosenValue(pickerMode() == 2 ? m_def.codeColumn : m_def.nameColumn).toString();
}

QString TfrmDictionary::inUse(int row) const {
    // Colours are what bill lines, goods and barcodes name; the other
    // dictionaries are only words on the goods.
    if (m_def.table != "Dict_color") return {};
    return RecordUsage(data().conn()).colour(model().value(row, "colorCode").toString());
}
