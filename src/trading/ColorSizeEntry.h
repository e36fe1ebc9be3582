#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QTableWidget;
class QWidget;
class Database;
class TfrmData;

// One non-empty cell of the colour × size entry.
struct SizeQuantity {
    QString colorName;
    QString sizeName;
    int quantity = 0;
};

// The checks before the colour × size window opens (and the stock peek):
// returns the goods name, or an empty string after the message the switches
// ask for ("请先选择货品！" when c, unknown when b, stopped when a).
QString checkGridEntry(QWidget* parent, Database& db, const QString& goodsCode, bool a = true, bool b = true,
                       bool c = true);

// The colour × size window: one row per colour and one column per size of
// a goods item. Display mode 0 takes whole-number quantities (with the
// depot's stock below when a depot is given); mode 1 only shows the stock.
class TfrmColorSizeEntry : public QDialog {
    Q_OBJECT
public:
    TfrmColorSizeEntry(TfrmData& data, const QString& callerKey, const QString& depot,
                       const QString& goodsCode, const QString& goodsName, int displayMode,
                       QWidget* parent = nullptr);

    QTableWidget* entryGrid() const { return m_entry; }
    QTableWidget* stockGrid() const { return m_stock; }
    QCheckBox* showStock() const { return m_showStock; }
    const QString& callerKey() const { return m_callerKey; }

    // "保存": the non-empty cells row by row, column by column, and their total.
    void save();
    const QList<SizeQuantity>& result() const { return m_result; }
    int total() const { return m_total; }

    static constexpr int kTallHeight = 432;
    static constexpr int kShortHeight = 197;

private:
    QString m_callerKey;
    QTableWidget* m_entry;
    QTableWidget* m_stock;
    QCheckBox* m_showStock;
    QWidget* m_top;
    QList<SizeQuantity> m_result;
    int m_total = 0;
};
