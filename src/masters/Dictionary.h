#pragma once

#include "DictionaryDef.h"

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
    QString inUse(int row) const override;
    QString listSql() const override;
    QVariantList listParams() const override;
    void openEditor(bool add) override;
    QList<BoundStatement> deleteStatements(const QString& code) const override;
    void doubleClicked() override;

private:
    const DictionaryDef& m_def;
    QString m_goodsFilter;
};
