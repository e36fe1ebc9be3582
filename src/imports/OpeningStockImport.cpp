#include "OpeningStockImport.h"

namespace OpeningStockImport {

// The program keeps no bill kind for opening stock yet: the chooser offers
// the kind disabled and nothing reaches the writer.
bool available() {
    return false;
}

QList<OpeningStockOutcome> write(Database&, const Session&, const QMap<QString, QList<OpeningStockRow>>& byDepot) {
    QList<OpeningStockOutcome> out;
    for (auto d = byDepot.constBegin(); d != byDepot.constEnd(); ++d) {
        OpeningStockOutcome o{d.key(), {}, QStringLiteral("本程序尚不能保存期初库存单！"), {}};
        for (const OpeningStockRow& r : d.value()) o.rows << r.row;
        out << o;
    }
    return out;
}

}  // namespace OpeningStockImport
