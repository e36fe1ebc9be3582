/*
 * Builds and runs the receipt settings dialog. The constructor lays out the fields, reads the
 * stored settings and hands them to show, which fills every field and draws the sample. After
 * that, typing, the bold box and the width radios each redraw the sample through drawSample.
 * fromFields turns the fields back into a ReceiptSettings for save and testPrint. The text fields
 * carry a "prompt" property: eventFilter clears it on focus in and puts it back when a field is
 * left empty, so an untouched prompt is real text and is saved as such. Only the print switch is
 * written at once; everything else waits for save.
 */
#include "PrintSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/Data.h"
#include "app/MessageService.h"
#include "common/Receipt.h"
#include "common/ReceiptPrinter.h"
#include "common/ReceiptSettings.h"
#include "common/WidgetHelpers.h"

namespace {
const QString kTip = QStringLiteral("提示");
const QString kTitlePrompt = QStringLiteral("请在这里输入您的服装店名称");
const QString kAddressPrompt = QStringLiteral("请在这里输入您的地址");
const QString kPhonePrompt = QStringLiteral("请在这里输入您的电话");
const QString kMemoPrompt = QStringLiteral("您可以在这里输入备注信息");

// The prompt a field shows while empty (it is real text: left there, it is stored).
QString promptOf(const QObject* field) {
    return field->property("prompt").toString();
}
}  // namespace

TfrmPrintSet::TfrmPrintSet(TfrmData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setObjectName("TfrmPrintSet");
    setWindowTitle(QStringLiteral("小票打印设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Each line edit gets its object name, its prompt and this dialog as its event filter;
    // eventFilter needs all three to handle the prompt.
    auto line = [this](const char* name, const QString& prompt) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setProperty("prompt", prompt);
        edit->installEventFilter(this);
        return edit;
    };
    m_title = line("edtTitle", kTitlePrompt);
    m_address = line("edtAddress", kAddressPrompt);
    m_phone = line("edtPhone", kPhonePrompt);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName("memText");
    m_memo->setProperty("prompt", kMemoPrompt);
    m_memo->installEventFilter(this);
    m_memo->setFixedHeight(70);

    m_printing = new QCheckBox(QStringLiteral("开启票据打印"), this);
    m_printing->setObjectName("chkPrint");
    m_bold = new QCheckBox(QStringLiteral("是否加粗"), this);
    m_bold->setObjectName("chkBold");
    m_drawer = new QCheckBox(QStringLiteral("打印后打开钱箱"), this);
    m_drawer->setObjectName("chkCash");
    m_channel = new QComboBox(this);
    m_channel->setObjectName("cmbType");
    // The item order matters: show and fromFields read index 1 as the driver channel and index 0
    // as the port.
    m_channel->addItems({QStringLiteral("LPT1端口打印"), QStringLiteral("Windows驱动打印")});
    m_58 = new QRadioButton(QStringLiteral("58mm  小票"), this);
    m_58->setObjectName("rb58");
    m_76 = new QRadioButton(QStringLiteral("76mm  小票"), this);
    m_76->setObjectName("rb76");
    m_heightLabel = new QLabel(QStringLiteral("行高："), this);
    m_height = new QComboBox(this);
    m_height->setObjectName("cmbHeight");
    // Only these two heights are offered; fromFields stores them as 12 or 40.
    m_height->addItems({QStringLiteral("12cm"), QStringLiteral("40cm")});

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("店名："), m_title);
    form->addRow(QStringLiteral("地址："), m_address);
    form->addRow(QStringLiteral("电话："), m_phone);
    form->addRow(QStringLiteral("备注："), m_memo);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_printing);
    boxes->addWidget(m_bold);
    boxes->addWidget(m_drawer);
    boxes->addStretch();
    form->addRow(boxes);
    auto* channel = new QHBoxLayout;
    channel->addWidget(m_channel);
    channel->addWidget(m_heightLabel);
    channel->addWidget(m_height);
    channel->addStretch();
    form->addRow(QStringLiteral("选择打印方式："), channel);
    auto* width = new QHBoxLayout;
    width->addWidget(m_58);
    width->addWidget(m_76);
    width->addStretch();
    form->addRow(QStringLiteral("纸张宽度："), width);

    auto* save = makeButton(this, QStringLiteral("保存&S"), "btnSave");
    auto* test = makeButton(this, QStringLiteral("测试票据格式打印&P"), "btnTest");
    auto* cancel = makeButton(this, QStringLiteral("取消&Q"), "btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(test);
    buttons->addWidget(cancel);

    m_sample = new QPlainTextEdit(this);
    m_sample->setObjectName("memSample");
    m_sample->setReadOnly(true);
    m_sample->setFocusPolicy(Qt::NoFocus);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_sample->setFont(mono);
    m_sample->setMinimumWidth(300);
    auto* sampleBox = new QGroupBox(QStringLiteral("小票样式"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch();
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(sampleBox);
    resize(820, 420);

    connect(save, &QPushButton::clicked, this, &TfrmPrintSet::save);
    connect(test, &QPushButton::clicked, this, &TfrmPrintSet::testPrint);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_channel, &QComboBox::currentIndexChanged, this, &TfrmPrintSet::followChannel);
    // The bold choice shows on the title edit itself as well as in the sample.
    connect(m_bold, &QCheckBox::toggled, this, [this](bool on) {
        QFont f = m_title->font();
        f.setBold(on);
        m_title->setFont(f);
        drawSample();
    });
    // Only the 58mm radio is watched. The two radios share this parent and exclude each other, so
    // choosing 76mm unchecks 58mm and fires this signal too.
    connect(m_58, &QRadioButton::toggled, this, &TfrmPrintSet::drawSample);
    // The sample follows every key typed.
    for (QLineEdit* edit : {m_title, m_address, m_phone})
        connect(edit, &QLineEdit::textEdited, this, &TfrmPrintSet::drawSample);
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TfrmPrintSet::drawSample);
    // Whether receipts print is stored at once.
    connect(m_printing, &QCheckBox::clicked, this, [this](bool on) {
        // Switching printing on resets the paper to 58mm, but that width is stored only when save
        // runs.
        if (on) m_58->setChecked(true);
        try {
            ReceiptSettings::setPrinting(m_data.conn(), on);
        } catch (const std::exception&) {
            MessageService::information(this, QStringLiteral("操作失败！"), kTip);
        }
    });

    ReceiptSettings stored;
    // If the read fails, the dialog shows a default-constructed ReceiptSettings.
    MessageService::guard(this, [&] { stored = ReceiptSettings::read(m_data.conn()); });
    show(stored);
    m_title->setFocus();
}

// Without stored settings, the text fields show their prompts and all three boxes are unchecked.
// The channel, width and height are set from the settings either way.
void TfrmPrintSet::show(const ReceiptSettings& s) {
    auto put = [](QLineEdit* edit, const QString& text, bool stored) {
        edit->setText(stored ? text : promptOf(edit));
    };
    put(m_title, s.title, s.stored);
    put(m_address, s.address, s.stored);
    put(m_phone, s.phone, s.stored);
    m_memo->setPlainText(s.stored ? s.memo : kMemoPrompt);
    m_printing->setChecked(s.stored && s.printing);
    m_bold->setChecked(s.stored && s.bold);
    m_drawer->setChecked(s.stored && s.drawer);
    m_channel->setCurrentIndex(s.channel == ReceiptSettings::Driver ? 1 : 0);
    (s.paperWidth == 58 ? m_58 : m_76)->setChecked(true);
    // Any height other than 40 selects 12cm.
    m_height->setCurrentIndex(s.paperHeight == 40 ? 1 : 0);
    // followChannel is called directly because setCurrentIndex emits nothing when the index does
    // not change.
    followChannel();
    drawSample();
}

void TfrmPrintSet::followChannel() {
    // The line height only applies to the driver channel, so the port channel hides it.
    const bool driver = m_channel->currentIndex() == ReceiptSettings::Driver;
    m_heightLabel->setVisible(driver);
    m_height->setVisible(driver);
}

ReceiptSettings TfrmPrintSet::fromFields() const {
    ReceiptSettings s;
    s.title = m_title->text();
    s.address = m_address->text();
    s.phone = m_phone->text();
    s.memo = m_memo->toPlainText();
    s.printing = m_printing->isChecked();
    s.bold = m_bold->isChecked();
    s.drawer = m_drawer->isChecked();
    s.channel = m_channel->currentIndex() == 1 ? ReceiptSettings::Driver : ReceiptSettings::Port;
    s.paperWidth = m_58->isChecked() ? 58 : 76;
    // The port channel stores a height of 0; the driver channel stores 12 or 40 from the combo.
    s.paperHeight = s.channel == ReceiptSettings::Driver ? (m_height->currentIndex() == 1 ? 40 : 12) : 0;
    return s;
}

void TfrmPrintSet::save() {
    const ReceiptSettings s = fromFields();
    // A failing save is reported and not rethrown, and the dialog stays open either way.
    bool stored = true;
    try {
        ReceiptSettings::save(m_data.conn(), s);
    } catch (const std::exception&) {
        stored = false;
    }
    MessageService::information(this, stored ? QStringLiteral("操作成功！") : QStringLiteral("操作失败！"), kTip);
}

void TfrmPrintSet::testPrint() {
    const ReceiptSettings s = fromFields();
    // When ReceiptPrinter gives a non-empty refusal for this channel, the test ends by showing
    // that text.
    const QString refusal = ReceiptPrinter::refusal(m_data.config(), s.channel);
    if (!refusal.isEmpty()) {
        MessageService::information(this, refusal, kTip);
        return;
    }
    try {
        ReceiptPrinter::testPort(m_data.config());
    } catch (const ReceiptError& e) {
        MessageService::information(this, QStringLiteral("打印测试失败！\n") + e.reason(), kTip);
    }
}

void TfrmPrintSet::drawSample() {
    // A fixed two-item sale shows the layout. 2 × 99 at discount 1 is 198, and 1 × 159 at 0.9 is
    // 143.1, so the payable amount is 341.1; 400 tendered leaves 58.9 change.
    ReceiptSale sale;
    sale.shopTitle = m_title->text();
    sale.date = QDate::currentDate();
    sale.operatorName = m_data.session().operatorName;
    sale.code = QStringLiteral("LS-") + QDate::currentDate().toString("yyyy-MM-dd") + "-0001";
    sale.items = {{"A1001", QStringLiteral("修身纯棉T恤"), 2, 99, 1}, {"B2002", QStringLiteral("牛仔裤"), 1, 159, 0.9}};
    sale.payable = sale.charged = "341.1";
    sale.tendered = "400";
    sale.change = "58.9";
    sale.handler = m_data.session().operatorName;
    sale.address = m_address->text();
    sale.phone = m_phone->text();
    sale.memo = m_memo->toPlainText();
    // 58mm paper is composed 32 columns wide and 76mm paper 40 columns wide, with the bold choice
    // passed on.
    const ReceiptText r = composeReceipt(sale, m_58->isChecked() ? 32 : 40, m_bold->isChecked());
    QStringList lines = r.lines;
    // composeReceipt may return the title separately in heldTitle; it is put back on top so the
    // sample shows it.
    if (!r.heldTitle.isEmpty()) lines.prepend(r.heldTitle);
    m_sample->setPlainText(lines.join('\n'));
}

bool TfrmPrintSet::eventFilter(QObject* watched, QEvent* event) {
    const QString prompt = promptOf(watched);
    // Only focus changes on fields that carry a prompt matter here; any other widget yields an
    // empty prompt and its events pass straight through.
    if (!prompt.isEmpty() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // The field is cleared only while its text still equals the prompt, so typed text
            // survives focus in.
            if (in && edit->text() == prompt) edit->clear();
            if (!in && edit->text().isEmpty()) edit->setText(prompt);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(watched)) {
            if (in && memo->toPlainText() == prompt) memo->clear();
            if (!in && memo->toPlainText().isEmpty()) memo->setPlainText(prompt);
        }
        // Leaving a field redraws the sample, which now holds the restored prompt if the field was
        // emptied.
        if (!in) drawSample();
    }
    // The event then goes to QDialog's filter, which decides the return value.
    return QDialog::eventFilter(watched, event);
}
