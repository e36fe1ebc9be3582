/*
 * Sends a ReceiptText to the receipt printer by one of two routes. The port route writes raw bytes
 * to a device path. The driver route paints the text through QPrinter. refusal is checked before
 * either route. toPort builds the bytes with portBytes and hands them to writeToDevice.
 * toDefaultPrinter looks up the system default printer and passes it to toPrinter. Every failure
 * reaches the caller as a ReceiptError that carries a message for the user.
 */
#include "ReceiptPrinter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>

#include "Formatting.h"
#include "WidgetHelpers.h"
#include "app/IniFile.h"

namespace {
// One budget for the whole write, waits included; it does not restart after each wait.
constexpr int kPortTimeoutMs = 3000;

// Maps the errno of a failed open to a message for the user; unknown codes get the general one.
QString openFailure(const QString& path, int error) {
    switch (error) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return QStringLiteral("找不到打印端口 %1").arg(path);
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("没有权限写入打印端口 %1").arg(path);
        case EISDIR:
            return QStringLiteral("打印端口 %1 不是设备或文件").arg(path);
        default:
            return QStringLiteral("无法打开打印端口 %1").arg(path);
    }
}

// Writes all bytes to the device, giving up after the timeout.
void writeToDevice(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    // With O_NONBLOCK a printer that stops taking data makes write return EAGAIN instead of
    // blocking, so the poll below can bound the wait. O_CREAT and O_APPEND let a plain file path
    // take the bytes too.
    const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw ReceiptError(openFailure(path, errno));
    QElapsedTimer clock;
    clock.start();
    qsizetype sent = 0;
    QString failure;
    // Loops because write may take only part of the bytes.
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        // A write interrupted by a signal is retried at once.
        if (n < 0 && errno == EINTR) continue;
        // Errors other than "would block" end the write at once. A zero return falls through to
        // the wait.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            failure = QStringLiteral("写入打印端口 %1 失败").arg(path);
            break;
        }
        // Time left in the budget: after 1200 ms, poll waits at most 1800 ms.
        const int left = kPortTimeoutMs - int(clock.elapsed());
        pollfd wait{fd, POLLOUT, 0};
        // Both a poll timeout (0) and a poll error count as the printer not answering.
        if (left <= 0 || ::poll(&wait, 1, left) <= 0) {
            failure = QStringLiteral("打印机无响应（%1）").arg(path);
            break;
        }
    }
    ::close(fd);
    // Thrown only after the descriptor is closed.
    if (!failure.isEmpty()) throw ReceiptError(failure);
}

QString portDevice(const IniFile& config) {
    return receiptDevicePath(config);
}
}  // namespace

namespace ReceiptPrinter {

// The checks run in order. An empty port refuses on either channel. The driver channel also needs
// a default system printer. Then the port must be LPT1 on both channels, in any case, so "lpt1"
// passes.
QString refusal(const IniFile& config, int channel) {
    const QString port = defaultPrinterPort(config).trimmed();
    if (port.isEmpty() || (channel == Driver && QPrinterInfo::defaultPrinter().isNull()))
        return QStringLiteral("当前没有打印机，请先安装！");
    if (port.compare("LPT1", Qt::CaseInsensitive) != 0)
        return QStringLiteral("请安装打印机，并将端口设为LPT1，然后将该打印机设置为默认打印机！");
    return {};
}

QByteArray portBytes(const ReceiptText& receipt, bool openDrawer) {
    QByteArray out;
    // The drawer bytes go first, ahead of any text.
    if (openDrawer) out.append("\x1b\x70\x00\x3c\xff", 5);
    if (!receipt.heldTitle.isEmpty()) {
        out.append("\x1b\x45\x01", 3);
        out.append(toGb18030(receipt.heldTitle)).append("\r\n");
        out.append("\x1b\x45\x00", 3);
    }
    for (const QString& line : receipt.lines) out.append(toGb18030(line)).append("\r\n");
    for (int i = 0; i < 5; ++i) out.append("\r\n");
    return out;
}

void toPort(IniFile& config, const ReceiptText& receipt, bool openDrawer) {
    // The count is written before the device is opened, so a receipt whose write throws is still
    // counted.
    config.writeInteger("Config", "PrintNum", config.readInteger("Config", "PrintNum", 0) + 1);
    writeToDevice(portDevice(config), portBytes(receipt, openDrawer));
}

void testPort(const IniFile& config) {
    QByteArray out;
    // Built without portBytes: no drawer, no title and no trailing empty lines.
    for (int i = 0; i < 5; ++i) out.append(toGb18030(QStringLiteral("打印测试OK！"))).append("\r\n");
    writeToDevice(portDevice(config), out);
}

void toPrinter(QPrinter& printer, const ReceiptText& receipt, int lineStep) {
    QPainter painter;
    // Throws before anything is drawn when the printer cannot start a job.
    if (!painter.begin(&printer)) throw ReceiptError(QStringLiteral("打印机无法开始打印"));
    QFont font = QApplication::font();
    font.setPointSizeF(9);
    painter.setFont(font);
    // Points to device units; never closer than the font's own spacing.
    const double unit = printer.resolution() / 72.0;
    const double spacing = QFontMetricsF(font, &printer).lineSpacing();
    // Example at 300 dpi: lineStep 12 gives 50 units, but a font spacing of 55 makes the step 55.
    const double step = qMax(lineStep * unit, spacing);
    double y = 4 * unit;
    auto put = [&](const QString& text) {
        // The ascent is added because drawText places the baseline; this way y is the top of the
        // line.
        painter.drawText(QPointF(0, y + QFontMetricsF(painter.font(), &printer).ascent()), text);
        y += step;
    };
    // The title is drawn without the page check and always lands at the top of the first page.
    if (!receipt.heldTitle.isEmpty()) {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        put(receipt.heldTitle);
        painter.setFont(font);
    }
    for (const QString& line : receipt.lines) {
        // Starts a new page when the next line would pass the printable height, with the same
        // 4-point top margin.
        if (y + step > printer.pageLayout().paintRectPixels(printer.resolution()).height()) {
            printer.newPage();
            y = 4 * unit;
        }
        put(line);
    }
    painter.end();
}

void toDefaultPrinter(const ReceiptText& receipt, int lineStep) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // The same message refusal gives when no printer is installed.
    if (info.isNull()) throw ReceiptError(QStringLiteral("当前没有打印机，请先安装！"));
    QPrinter printer(info);
    printer.setDocName(QStringLiteral("小票"));
    toPrinter(printer, receipt, lineStep);
}
}  // namespace ReceiptPrinter
