#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TfrmData;
struct ReceiptSettings;

// "小票打印设置": the receipt's shop title, address, phone and closing
// text, whether receipts print, the channel, the paper width and the line
// height, with a sample receipt in the chosen width.
class TfrmPrintSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintSet(TfrmData& data, QWidget* parent = nullptr);

    // "保存&S": the one settings row, then "操作成功！" or "操作失败！".
    void save();
    // "测试票据格式打印&P": the printer checks, then five test lines to the port.
    void testPrint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const ReceiptSettings& s);
    ReceiptSettings fromFields() const;
    void followChannel();
    void drawSample();

    TfrmData& m_data;
    QLineEdit* m_title;
    QLineEdit* m_address;
    QLineEdit* m_phone;
    QPlainTextEdit* m_memo;
    QCheckBox* m_printing;
    QCheckBox* m_bold;
    QCheckBox* m_drawer;
    QComboBox* m_channel;
    QRadioButton* m_58;
    QRadioButton* m_76;
    QLabel* m_heightLabel;
    QComboBox* m_height;
    QPlainTextEdit* m_sample;
};
