/*
 * Turns a scope's lots into compact bytes and back. append() writes one lot as a flags byte
 * followed by fields in a fixed order, and decode() reads the same fields in the same order, using
 * the flags to choose each form. Codes equal to the scope's are left out and taken from the scope
 * again on decode, so both sides must be given the same scope codes. Each length and varint is
 * checked against the bytes left, and a short or overlong column throws DbError.
 */
#include "LotCoder.h"

#include <QtEndian>
#include <cmath>

#include "DbError.h"

namespace ledger {
namespace {

// One bit per choice. kRetail and kOtherSource are never both set; when neither is set, the source
// is 1.
enum : quint8 {
    kOwnCodes = 1,
    kNoDate = 2,
    kPackedDate = 4,
    kWholeNumber = 8,
    kWholePrice = 16,
    kRetail = 32,
    kOtherSource = 64,
};

bool isPlainDate(QByteArrayView d) {
    // Only the exact "dddd-dd-dd" shape of digits is checked, not month or day ranges.
    // "2024-13-40" still packs and comes back unchanged.
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    return true;
}

bool isWhole(double v) {
    // Below 1e15 the conversion to qint64 is exact. NaN and infinity fail the tests, and -0.0 is
    // kept as a double because it would return as +0.0.
    return std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v));
}

quint64 zigzag(qint64 v) {
    // Interleaves signs so small magnitudes stay short: 0→0, -1→1, 1→2, -2→3.
    return (quint64(v) << 1) ^ quint64(v >> 63);
}

qint64 unzigzag(quint64 v) {
    return qint64(v >> 1) ^ -qint64(v & 1);
}

void varint(QByteArray& out, quint64 v) {
    // Seven bits per byte, lowest first, with the high bit meaning more follow: 300 becomes 0xAC
    // 0x02.
    while (v >= 0x80) {
        out.append(char(quint8(v) | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

void real(QByteArray& out, double v, bool whole) {
    if (whole) {
        varint(out, zigzag(qint64(v)));
        return;
    }
    char raw[sizeof(double)];
    qToLittleEndian(v, raw);
    out.append(raw, sizeof(double));
}

void text(QByteArray& out, QByteArrayView v) {
    varint(out, quint64(v.size()));
    out.append(v.data(), v.size());
}

[[noreturn]] void damaged() {
    throw DbError(QStringLiteral("库存批次数据已损坏"));
}
quint64 readVarint(QByteArrayView bytes, qsizetype& at) {
    quint64 v = 0;
    // At most ten bytes are read; a tenth byte that still has its high bit set counts as damage.
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= bytes.size()) damaged();
        const quint8 b = quint8(bytes[at++]);
        v |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    damaged();
}

double readReal(QByteArrayView bytes, qsizetype& at, bool whole) {
    if (whole) return double(unzigzag(readVarint(bytes, at)));
    if (at + qsizetype(sizeof(double)) > bytes.size()) damaged();
    const double v = qFromLittleEndian<double>(bytes.data() + at);
    at += sizeof(double);
    return v;
}

QByteArray readText(QByteArrayView bytes, qsizetype& at) {
    const quint64 length = readVarint(bytes, at);
    // The length is compared unsigned with the bytes left, so a huge length cannot overflow `at`.
    if (length > quint64(bytes.size() - at)) damaged();
    QByteArray v(bytes.data() + at, qsizetype(length));  // never null: an empty code stays a code
    if (v.isNull()) v = QByteArray("");
    at += qsizetype(length);
    return v;
}

}  // namespace

void LotCoder::append(QByteArray& out, const Codes& scope, QByteArrayView goods, QByteArrayView colour,
                      QByteArrayView size, QByteArrayView date, bool noDate, qint64 lineId, int source,
                      double number, double price) {
    const bool ownCodes = goods != QByteArrayView(scope.goods) || colour != QByteArrayView(scope.colour) ||
                          size != QByteArrayView(scope.size);
    // noDate wins: no date field is written, whatever `date` holds.
    const bool packedDate = !noDate && isPlainDate(date);
    const bool wholeNumber = isWhole(number), wholePrice = isWhole(price);
    quint8 flags = 0;
    if (ownCodes) flags |= kOwnCodes;
    if (noDate) flags |= kNoDate;
    if (packedDate) flags |= kPackedDate;
    if (wholeNumber) flags |= kWholeNumber;
    if (wholePrice) flags |= kWholePrice;
    // Sources 1 and 2 cost no bytes; any other source is written after the price.
    if (source == 2)
        flags |= kRetail;
    else if (source != 1)
        flags |= kOtherSource;
    out.append(char(flags));
    if (ownCodes) {
        text(out, goods);
        text(out, colour);
        text(out, size);
    }
    if (packedDate) {
        const auto digits = [&](int from, int count) {
            quint64 v = 0;
            for (int i = from; i < from + count; ++i) v = v * 10 + quint64(date[i] - '0');
            return v;
        };
        // "2024-03-05" becomes 2024·10000 + 3·100 + 5 = 20240305, a four-byte varint instead of
        // eleven bytes of text.
        varint(out, digits(0, 4) * 10000 + digits(5, 2) * 100 + digits(8, 2));
    } else if (!noDate) {
        text(out, date);
    }
    varint(out, zigzag(lineId));
    real(out, number, wholeNumber);
    real(out, price, wholePrice);
    if (flags & kOtherSource) varint(out, zigzag(source));
}

void LotCoder::append(QByteArray& out, const Codes& scope, const Lot& l) {
    append(out, scope, l.goods, l.colour, l.size, l.date, l.date.isNull(), l.lineId, l.source, l.number,
           l.price);
}

QByteArray LotCoder::encode(const std::vector<Lot>& lots, const Codes& scope) {
    QByteArray out;
    for (const Lot& l : lots) append(out, scope, l);
    return out;
}

std::vector<Lot> LotCoder::decode(QByteArrayView bytes, const Codes& scope) {
    std::vector<Lot> lots;
    qsizetype at = 0;
    while (at < bytes.size()) {
        Lot l;
        const quint8 flags = quint8(bytes[at++]);
        if (flags & kOwnCodes) {
            l.goods = readText(bytes, at);
            l.colour = readText(bytes, at);
            l.size = readText(bytes, at);
        } else {
            l.goods = scope.goods;
            l.colour = scope.colour;
            l.size = scope.size;
        }
        if (flags & kPackedDate) {
            quint64 v = readVarint(bytes, at);
            // The limit keeps the value to eight digits. They are filled from the right into the
            // non-dash places, so 20240305 gives "2024-03-05".
            if (v > 99991231) damaged();
            char d[10] = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0'};
            for (int i : {9, 8, 6, 5, 3, 2, 1, 0}) {
                d[i] = char('0' + v % 10);
                v /= 10;
            }
            l.date = QByteArray(d, 10);
        } else if (!(flags & kNoDate)) {
            l.date = readText(bytes, at);
        }
        l.lineId = unzigzag(readVarint(bytes, at));
        l.number = readReal(bytes, at, flags & kWholeNumber);
        l.price = readReal(bytes, at, flags & kWholePrice);
        // This reverses the source choice in append(): an explicit value, else 2 for kRetail, else
        // 1.
        l.source = (flags & kOtherSource) ? int(unzigzag(readVarint(bytes, at))) : (flags & kRetail) ? 2 : 1;
        lots.push_back(std::move(l));
    }
    return lots;
}

}  // namespace ledger
