#pragma once

#include <QWidget>

class QLineEdit;

// The barcode panel of a bill ("条码录入"): a barcode and a quantity; Enter
// or "确 定" hands them over.
class BarcodePanel : public QWidget {
    Q_OBJECT
public:
    explicit BarcodePanel(QWidget* parent = nullptr);
    QLineEdit* barcode() const { return m_barcode; }
    QLineEdit* quantity() const { return m_quantity; }
    void reset();
    void confirm();

signals:
    void scanned(const QString& barcode, const QString& quantity);

private:
    QLineEdit* m_barcode;
    QLineEdit* m_quantity;
};
