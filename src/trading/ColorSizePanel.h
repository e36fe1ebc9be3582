#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "engine/BillRecord.h"
#include "ColorSizeEntry.h"

class QLineEdit;
class TfrmData;
struct GoodsLinesDef;

// The colour × size panel of a bill ("二维录入"): a goods code, the
// quantities from the colour × size window, price and discount; its OK
// hands one line per variant to the bill.
class ColorSizePanel : public QWidget {
    Q_OBJECT
public:
    ColorSizePanel(TfrmData& data, const GoodsLinesDef& kind, std::function<QString()> depot,
                   QWidget* parent = nullptr);

    QLineEdit* field(const char* objectName) const;
    // Empties the code and shows zeros, focus on the code.
    void reset();
    // The discount a goods taken into the panel starts from (the bill's partner's).
    void setDefaultDiscount(double discount) { m_defaultDiscount = discount; }
    // The code typed (Enter) or picked: zero quantity, discount 1, the kind's price.
    bool takeGoods(const QString& code);
    // The button of "数量": the colour × size window for the typed code.
    void enterQuantities();
    // Uses these quantities as if the colour × size window had returned them.
    void setQuantities(const QList<SizeQuantity>& quantities, int total);
    // "确 定".
    void confirm();
    // The picker in the kind's panel mode.
    void pickGoods();

signals:
    void goodsCodeChanged(const QString& code);
    void linesReady(const QList<BillLine>& lines, const QString& goodsName);

private:
    void recompute(bool actualPrice);

    TfrmData& m_data;
    const GoodsLinesDef& m_kind;
    std::function<QString()> m_depot;
    QLineEdit *m_code, *m_quantity, *m_price, *m_actual, *m_discount, *m_money;
    QList<SizeQuantity> m_quantities;
    bool m_filling = false;
    double m_defaultDiscount = 1;
};
