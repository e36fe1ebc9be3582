#include "SizeStore.h"

#include "app/Database.h"
#include "app/DatabaseSetup.h"
#include "common/LayoutStore.h"

namespace {
const char* const kSizeLayouts[] = {"goodsDepotDetail", "printBill"};
}

void SizeStore::addSize(Database& db, const QString& code, const QString& name, int rowPosition,
                        int colPosition) {
    if (db.scalar("SELECT 1 FROM Dict_size WHERE colPosition = ? LIMIT 1", {colPosition}).isNull())
        for (const char* layout : kSizeLayouts)
            db.exec(
                "INSERT INTO tFieldShow (TableName, field, name, show, showId, width, SumField, DotSize)"
                " VALUES (?, ?, '', 0, ?, 50, 1, 2)",
                {QString(layout), QString::number(colPosition),
                 QString("38.%1").arg(colPosition).toDouble()});
    db.exec("INSERT INTO Dict_size (sizeCode, sizeName, rowPosition, colPosition) VALUES (?, ?, ?, ?)",
            {code, name, rowPosition, colPosition});
}

void SizeStore::sizesChanged(Database& db) {
    DatabaseSetup::rebuildSizeViews(db);
    LayoutStore(db).buildSizeColumns("goodsDepotDetail",
                                     "SELECT DISTINCT rowPosition FROM Dict_size ORDER BY rowPosition");
}
