#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

#include "Receipt.h"

class IniFile;
class QPrinter;

// A receipt that could not go out; the reason is for the user.
class ReceiptError : public std::runtime_error {
public:
    explicit ReceiptError(const QString& reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// The receipt printer: a port that takes the receipt's bytes (the default
// printer's port, [Receipt] Port, "LPT1" written to [Receipt] Device) or the
// system's default printer.
namespace ReceiptPrinter {
enum Channel { Port = 0, Driver = 1 };

// What stops a receipt before anything is sent: "当前没有打印机，请先安装！"
// (no port set; for the driver channel also no system printer), then for a
// port other than LPT1 the request to set it up; empty when it may go out.
QString refusal(const IniFile& config, int channel);

// What the port receives: the drawer kick (1B 70 00 3C FF) when asked, a
// held title in bold (ESC E 1 ... ESC E 0), every line in the Chinese code
// page with CR LF, then five empty lines.
QByteArray portBytes(const ReceiptText& receipt, bool openDrawer);

// Port channel: [Config] PrintNum counts the receipt, then the bytes go to
// the device. A device that cannot be opened or that does not take the
// bytes within a few seconds throws ReceiptError.
void toPort(IniFile& config, const ReceiptText& receipt, bool openDrawer);
// Five lines "打印测试OK！" to the port; throws ReceiptError.
void testPort(const IniFile& config);

// Driver channel: one job, a CJK font at 9 points, a held title first in
// bold, lines `lineStep` points apart but never closer than the font's
// line spacing.
void toPrinter(QPrinter& printer, const ReceiptText& receipt, int lineStep);
// The same on the system's default printer; throws ReceiptError.
void toDefaultPrinter(const ReceiptText& receipt, int lineStep);
}  // namespace ReceiptPrinter
