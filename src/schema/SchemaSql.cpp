/*
 * Holds the database layout as data and turns it into SQL. Each table is a list of name:type
 * declarations mapped to column SQL, alongside the indexes and the views that report bills, stock
 * and cash. tables() builds the table list once, and table() looks one up regardless of case.
 * Several views union the two line tables with their heads. countedLines builds that union for
 * posted lines, adding a second row at the receiving depot of a transfer. The size-column view
 * needs the distinct size positions, which the caller reads with sizePositionsQuery and passes in.
 * The two stock-view helpers drop and recreate only those views.
 */
#include "SchemaSql.h"

namespace {

// Column types. Text compares without regard to case, numbers are doubles
// (R: null until set), yes/no columns are 0/1 and never null, dates are ISO
// text.
QString col(const QString& decl) {
    // Splits at the first colon. For example, "goodsCode:T" gives the name goodsCode and type T,
    // which becomes "goodsCode TEXT COLLATE NOCASE".
    const int colon = decl.indexOf(':');
    const QString name = decl.left(colon);
    const QString type = decl.mid(colon + 1);
    // As an INTEGER PRIMARY KEY the column is SQLite's rowid alias, filled in automatically when
    // an insert leaves it null.
    if (type == "A") return name + " INTEGER PRIMARY KEY";
    if (type == "T") return name + " TEXT COLLATE NOCASE";
    // N and R differ only in the default. An N column reads 0 when an insert omits it, while an R
    // column stays null; costPrice relies on that null to mark lines that carry no cost.
    if (type == "N") return name + " REAL DEFAULT 0";
    if (type == "R") return name + " REAL";
    if (type == "I") return name + " INTEGER DEFAULT 0";
    // NOT NULL means an explicit null insert into a yes/no column fails rather than storing null.
    if (type == "B") return name + " INTEGER NOT NULL DEFAULT 0";
    // Dates are plain TEXT without NOCASE. ISO text such as 2024-03-05 sorts in date order.
    if (type == "D") return name + " TEXT";
    // An unknown type letter asserts in debug builds; otherwise the bare name is returned, giving
    // a column with no declared type.
    Q_ASSERT_X(false, "SchemaSql", "unknown column type");
    return name;
}

// Keeps the declarations' order, which becomes the column order in CREATE TABLE.
TableDef table(const QString& name, const QStringList& decls) {
    TableDef def{name, {}};
    for (const auto& d : decls) def.columns << col(d);
    return def;
}

// clang-format off
QList<TableDef> buildTables() {
    // tableStatements creates the tables in this order. The indexes, views and clear steps refer
    // to these table and column names.
    return {
        // Catalogue
        table("tGoods", {"ID:A", "goodsCode:T", "goodsName:T", "typeName:T", "buyPrice:N", "sellPrice:N",
                         "tradePrice:N", "colorSizesName:T", "brandName:T", "seasonName:T", "yearName:T",
                         "patternName:T", "addTime:D", "remark:T", "stop:B", "goodsImg:T"}),
        table("tGoodsColor", {"goodsCode:T", "colorCode:T"}),
        table("tGoodsSize", {"goodsCode:T", "sizeCode:T"}),
        table("tGoodsEntry", {"entryCode:T", "goodsCode:T", "colorCode:T", "sizeCode:T"}),
        table("Dict_color", {"colorCode:T", "colorName:T", "position:I"}),
        table("Dict_size", {"sizeCode:T", "sizeName:T", "rowPosition:I", "colPosition:I"}),
        table("Dict_brand", {"brandCode:T", "brandName:T", "position:I"}),
        table("Dict_season", {"seasonCode:T", "seasonName:T", "position:I"}),
        table("Dict_year", {"yearCode:T", "yearName:T", "position:I"}),
        table("Dict_pattern", {"patternCode:T", "patternName:T", "position:I"}),
        table("tColorSizes", {"colorSizesCode:T", "colorSizesName:T", "remark:T"}),
        table("tColors", {"colorSizesCode:T", "colorCode:T"}),
        table("tSizes", {"colorSizesCode:T", "sizeCode:T"}),
        table("tKind", {"TableName:T", "code:T", "name:T"}),
        // Partners, staff, depots, accounts
        table("tCustom", {"id:A", "customCode:T", "customName:T", "customKind:T", "depot:T", "rebatePercent:N",
                          "linkMan:T", "telephone:T", "phone:T", "fax:T", "openBank:T", "deputy:T",
                          "customDiscount:N", "bail:N", "credit:N", "remark:T", "address:T", "postalcode:T",
                          "email:T", "netAddress:T", "accountName:T", "account:T", "isStop:B"}),
        table("tProvider", {"id:A", "providerCode:T", "providerName:T", "typeName:T", "linkMan:T",
                            "telephone:T", "phone:T", "address:T", "postalcode:T", "fax:T", "email:T",
                            "netaddress:T", "openBank:T", "accountName:T", "account:T", "deputy:T", "remark:T",
                            "providerDiscount:N", "stop:B"}),
        table("tEmployee", {"id:A", "empCode:T", "empName:T", "empKind:T", "empSex:T", "nativePlace:T", "phone:T",
                            "mobileTel:T", "address:T", "depart:T", "job:T", "technicalPost:T", "birthday:D",
                            "bank:T", "bankRate:T", "remark:T"}),
        table("tDepot", {"id:A", "depotCode:T", "depotName:T", "depotKind:T", "linkMan:T", "phone:T", "mobile:T",
                         "manager:T", "address:T", "remark:T", "stop:B"}),
        table("Dict_bank", {"id:A", "bankCode:T", "bankName:T", "otherName:T", "account:T", "accountName:T", "remark:T"}),
        // Operators and rights
        table("tUser", {"Code:T", "Name:T", "Password:T", "Phone:T", "Address:T", "Part:T"}),
        table("tUserAuthority", {"id:A", "UserCode:T", "Authority:I", "ifOK:B"}),
        // Settings and program data
        table("tSoftMessage", {"SoftName:T", "DotPrice:I", "DotNum:I", "DotMon:I", "DBVersion:T",
                                "AskNegativeStock:I", "CheckoutSettles:I", "CheckoutAccount:T",
                                "WalkInCustomer:T", "OpeningDate:T"}),
        table("tCompany", {"Company:T", "Contact:T", "Address:T", "Zip:T", "Tel:T", "Fax:T", "Email:T"}),
        table("tPrint", {"Title:T", "Address:T", "Phone:T", "memoText:T", "ifBold:B", "ifPrint:B", "ifCash:B",
                         "Type:I", "paperWidth:I", "paperHeight:I"}),
        table("tFieldShow", {"id:A", "TableName:T", "field:T", "name:T", "show:B", "showId:N", "width:I",
                             "SumField:I", "ShowButton:I", "DotSize:I", "ReadOnly:I", "Color:T", "showmoney:B"}),
        table("tClearData", {"id:I", "Action:T", "SQL:T", "F_Flag:B"}),
        table("tStart", {"goodsCode:T", "colorCode:T", "sizeCode:T", "depotName:T", "number:N", "price:N",
                         "money:N", "remark:T"}),
        table("tDictBill", {"id:I", "caption:T", "billType:T"}),
        // Bills
        table("tBill", {"id:A", "billCode:T", "custName:T", "oldBill:T", "depotName:T", "billType:T", "maker:T",
                         "makerDate:D", "saveDate:D", "balanceDate:D", "f_user:T", "GLbillcode:T", "inOrOut:T",
                         "isBalance:B", "payMoney:N", "totalMoney:N", "isReceive:B", "receiveDate:D",
                         "isCancel:B", "cancelDate:D", "DBdepotName:T", "rebateMoney:N", "isDraft:B",
                         "remark:T"}),
        // costPrice: the unit cost at which a posted line bringing goods
        // back from a customer entered stock (the lot ledger's price for it);
        // null on every other line.
        table("tBillDetail", {"BillDetailID:A", "billCode:T", "goodsCode:T", "colorCode:T", "sizeCode:T",
                               "number:N", "discount:N", "price:N", "money:N", "sign:I", "number1:N",
                               "number2:N", "costPrice:R"}),
        table("tRetail", {"id:A", "billCode:T", "custName:T", "oldBill:T", "billType:T", "isDraft:B",
                          "inOrOut:T", "f_user:T", "maker:T", "depotName:T", "makerDate:D", "saveDate:D",
                          "remark:T", "totalMoney:N", "isBalance:B"}),
        table("tRetailDetail", {"BillDetailID:A", "billCode:T", "goodsCode:T", "colorCode:T", "sizeCode:T",
                                 "number:N", "discount:N", "price:N", "money:N", "sign:I", "mlqje:N", "ml:N",
                                 "costPrice:R"}),
        table("tBalance", {"id:A", "billCode:T", "billType:T", "connectUnit:T", "OldBillCode:T",
                           "balanceMoney:N", "leaveMoney:N", "payLeaveMoney:N", "balanceType:T",
                           "balanceKind:T", "useLeave:B", "maker:T", "makeDate:D", "saveDate:D", "remark:T",
                           "isDraft:B"}),
        table("tBalanceDetail", {"id:A", "balanceCode:T", "balanceDetailCode:T", "balanceKind:T", "date:D",
                                  "totalMoney:N", "costMoney:N", "payMoney:N", "oweMoney:N"}),
        table("tFeiYong", {"id:A", "billCode:T", "makeDate:D", "saveDate:D", "FYKind:T", "chooseObject:T",
                           "objectName:T", "FYMoney:N", "payMoney:N", "balanceKind:T", "aboutBillCode:T",
                           "remark:T", "isDraft:B", "isBalance:B", "balanceDate:D"}),
        table("tFeiYongDetail", {"id:A", "feiYongCode:T", "feiYongName:T", "feiYongMoney:N", "remark:T"}),
        table("tCashMove", {"id:A", "billcode:T", "makeDate:D", "saveDate:D", "moveType:T", "aboutBillCode:T",
                            "remark:T", "isDraft:B"}),
        table("tCashMoveDetail", {"id:A", "moveCode:T", "moveObjectCode:T", "moveObjectName:T", "moveMoney:N"}),
        table("tYingKui", {"id:A", "billCode:T", "OldBill:T", "f_user:T", "maker:T", "depotName:T",
                           "makeDate:D", "saveDate:D", "glBillCode:T", "remark:T", "isDraft:B"}),
        table("tYingKuiDetail", {"id:A", "billCode:T", "goodsCode:T", "colorCode:T", "sizeCode:T", "number1:N",
                                  "number2:N", "number:N", "price:N", "money:N"}),
        // Work tables of the first-in-first-out valuation
        table("tTempIn", {"id:A", "idCode:T", "goodscode:T", "colorName:T", "sizeName:T", "number:N", "price:N"}),
        table("tTempOut", {"idcode:T", "goodscode:T", "colorName:T", "sizeName:T", "totalnumber:N",
                           "totalmoney:N"}),
        table("tTempCountIn", {"id:A", "idcode:T", "goodscode:T", "colorName:T", "sizeName:T", "number:N",
                                "price:N", "totalnumber:N"}),
        table("tTempDepotCount", {"id:A", "goodscode:T", "ColorName:T", "SizeName:T", "number:N",
                                   "depotnumber:N", "price:N"}),
    };
}
// clang-format on

QString quoted(const QString& name) {
    // Quoting lets a size position such as 3 serve as a column name, "3".
    return '"' + name + '"';
}

// ---- views -------------------------------------------------------------

const char* const kTransferKind = "调拨单";

// Goods, colour and size data of a line aliased d.
const char* const kGoodsJoins =
    " LEFT JOIN tGoods g ON g.goodsCode = d.goodsCode"
    " LEFT JOIN Dict_color c ON c.colorCode = d.colorCode"
    " LEFT JOIN Dict_size s ON s.sizeCode = d.sizeCode";

// Counted lines of both line tables with their heads, as one movement row
// per depot: the line's own row, plus for transfers the entering side.
// `columns` may use d (line), h (head), the aliases of `joins`, and the
// placeholders %DEPOT% and %SIGN% for the depot and sign of the movement row
// and %SOURCE% for the line table (1 tBillDetail, 2 tRetailDetail).
QString countedLines(const QString& columns, const QString& joins = kGoodsJoins) {
    // Builds one arm of the union. Placeholders are replaced as plain text, so %DEPOT% and %SIGN%
    // may appear any number of times in `columns`.
    auto part = [&](const QString& lineTable, const QString& headTable, const QString& depot,
                    const QString& sign, const QString& extra) {
        QString cols = columns;
        cols.replace("%DEPOT%", depot).replace("%SIGN%", sign);
        // Both tBillDetail arms get source 1; only the retail arm gets 2.
        cols.replace("%SOURCE%", lineTable == "tRetailDetail" ? "2" : "1");
        return "SELECT " + cols + " FROM " + lineTable + " d JOIN " + headTable +
               " h ON h.billCode = d.billCode" + joins + " WHERE d.sign <> 0" + extra;
    };
    // Three arms: each bill line at its head's depot with its own sign, transfer lines again at
    // the receiving depot with the sign reversed, and each retail line. A transfer line with sign
    // -1 yields sign -1 at depotName and 1 at DBdepotName, so the two depots change by opposite
    // amounts.
    return part("tBillDetail", "tBill", "h.depotName", "d.sign", "") + " UNION ALL " +
           part("tBillDetail", "tBill", "h.DBdepotName", "-d.sign",
                QString(" AND h.billType = '%1'").arg(kTransferKind)) +
           " UNION ALL " + part("tRetailDetail", "tRetail", "h.depotName", "d.sign", "");
}

// Columns shared by the counted-line views, aliased so readers address them by name. Goods, colour
// and size names come through left joins, so they are null when a code has no master row.
const char* const kCountedColumns =
    "d.BillDetailID AS billDetailId, h.billCode AS billCode, h.billType AS billType,"
    " h.makerDate AS makerDate, %DEPOT% AS depotName, h.custName AS custName,"
    " d.goodsCode AS goodsCode, g.goodsName AS goodsName, g.typeName AS typeName,"
    " g.brandName AS brandName, g.seasonName AS seasonName, g.yearName AS yearName,"
    " g.patternName AS patternName, d.colorCode AS colorCode, c.colorName AS colorName,"
    " d.sizeCode AS sizeCode, s.sizeName AS sizeName, d.number AS number, d.price AS price,"
    " d.money AS money, %SIGN% AS sign";

// Every bill and retail line with its head, whatever its sign. The retail arm fills the head
// columns tRetail lacks with NULL, and rebateMoney with 0. The bill arm gives NULL for mlqje and
// ml. This keeps both arms the same width, and the first arm's aliases name the result.
QString vBillDetail() {
    // Shared by both arms, so the goods columns stay at the same positions.
    const QString goods =
        " d.goodsCode AS goodsCode, g.goodsName AS goodsName, g.typeName AS typeName,"
        " g.brandName AS brandName, g.seasonName AS seasonName, g.yearName AS yearName,"
        " g.patternName AS patternName, g.buyPrice AS buyPrice, g.sellPrice AS sellPrice,"
        " g.tradePrice AS tradePrice, d.colorCode AS colorCode, c.colorName AS colorName,"
        " d.sizeCode AS sizeCode, s.sizeName AS sizeName, s.rowPosition AS rowPosition,"
        " s.colPosition AS colPosition, d.number AS number, d.price AS price, d.discount AS discount,"
        " d.money AS money, d.sign AS sign";
    // The inner join to the head leaves out lines whose billCode matches no head. The single-table
    // views below use a LEFT JOIN and keep such lines, with null head columns.
    return "CREATE VIEW vBillDetail AS "
           "SELECT d.BillDetailID AS BillDetailID, h.billCode AS billCode, h.billType AS billType,"
           " h.makerDate AS makerDate, h.saveDate AS saveDate, h.custName AS custName,"
           " h.depotName AS depotName, h.DBdepotName AS DBdepotName, h.oldBill AS oldBill,"
           " h.f_user AS f_user, h.maker AS maker, h.GLbillcode AS GLbillcode, h.inOrOut AS inOrOut,"
           " h.isDraft AS isDraft, h.isBalance AS isBalance, h.rebateMoney AS rebateMoney,"
           " h.totalMoney AS totalMoney, h.payMoney AS payMoney, h.remark AS remark," +
           goods +
           ", d.number1 AS number1, d.number2 AS number2, NULL AS mlqje, NULL AS ml"
           " FROM tBillDetail d JOIN tBill h ON h.billCode = d.billCode" +
           kGoodsJoins +
           " UNION ALL "
           "SELECT d.BillDetailID, h.billCode, h.billType, h.makerDate, h.saveDate, h.custName,"
           " h.depotName, NULL, h.oldBill, h.f_user, h.maker, NULL, h.inOrOut, h.isDraft, h.isBalance,"
           " 0, h.totalMoney, NULL, h.remark," +
           goods +
           ", NULL, NULL, d.mlqje, d.ml FROM tRetailDetail d JOIN tRetail h ON h.billCode = d.billCode" +
           kGoodsJoins;
}

// Bill lines only, at every sign, each with its head's billType. The LEFT JOIN keeps a line even
// when it has no head.
QString vOtherDetail() {
    return QStringLiteral(
               "CREATE VIEW vOtherDetail AS "
               "SELECT d.BillDetailID AS BillDetailID, d.billCode AS billCode, h.billType AS billType,"
               " d.goodsCode AS goodsCode, g.goodsName AS goodsName, d.colorCode AS colorCode,"
               " c.colorName AS colorName, d.sizeCode AS sizeCode, s.sizeName AS sizeName,"
               " d.number AS number, d.number1 AS number1, d.number2 AS number2, d.price AS price,"
               " d.discount AS discount, d.money AS money, d.sign AS sign"
               " FROM tBillDetail d LEFT JOIN tBill h ON h.billCode = d.billCode") +
           kGoodsJoins;
}

// Retail lines only, at every sign, with the head's date, customer, depot and draft flag. The LEFT
// JOIN keeps lines without a head.
QString vRetailDetail() {
    return QStringLiteral(
               "CREATE VIEW vRetailDetail AS "
               "SELECT d.BillDetailID AS BillDetailID, d.billCode AS billCode, h.billType AS billType,"
               " h.makerDate AS makerDate, h.custName AS custName, h.depotName AS depotName,"
               " h.isDraft AS isDraft, d.goodsCode AS goodsCode, g.goodsName AS goodsName,"
               " g.sellPrice AS sellPrice, d.colorCode AS colorCode, c.colorName AS colorName,"
               " d.sizeCode AS sizeCode, s.sizeName AS sizeName, d.number AS number, d.price AS price,"
               " d.discount AS discount, d.mlqje AS mlqje, d.ml AS ml, d.money AS money, d.sign AS sign"
               " FROM tRetailDetail d LEFT JOIN tRetail h ON h.billCode = d.billCode") +
           kGoodsJoins;
}

// Stock-count lines with their goods, colour and size names. There is no head join, so every line
// appears.
QString vYingKuiDetail() {
    return QStringLiteral(
               "CREATE VIEW vYingKuiDetail AS "
               "SELECT d.id AS id, d.billCode AS billCode, d.goodsCode AS goodsCode, g.goodsName AS "
               "goodsName,"
               " d.colorCode AS colorCode, c.colorName AS colorName, d.sizeCode AS sizeCode,"
               " s.sizeName AS sizeName, d.number1 AS number1, d.number2 AS number2, d.number AS number,"
               " d.price AS price, d.money AS money"
               " FROM tYingKuiDetail d") +
           kGoodsJoins;
}

// Stock per variant and depot, summed over the counted movement rows.
// Stock per variant and depot: the lot ledger's depot scopes (received less
// issued over the counted lines, transfers counting in both depots).
QString vDepotDetail() {
    // Reads only the ledger's per-depot scopes (allDepots = 0). The all-depot scopes would count
    // every quantity a second time. Stock is received less issued: for example, 12 received and 5
    // issued shows 7.
    return "CREATE VIEW vDepotDetail AS "
           "SELECT m.goodsCode AS goodsCode, g.goodsName AS goodsName, m.colorCode AS colorCode,"
           " c.colorName AS colorName, m.sizeCode AS sizeCode, s.sizeName AS sizeName,"
           " m.depotName AS depotName, m.received - m.issued AS number"
           " FROM tLotScope m"
           " LEFT JOIN tGoods g ON g.goodsCode = m.goodsCode"
           " LEFT JOIN Dict_color c ON c.colorCode = m.colorCode"
           " LEFT JOIN Dict_size s ON s.sizeCode = m.sizeCode"
           " WHERE m.allDepots = 0";
}

// Adds one column per size position, named by the number itself. Positions {1, 3} give columns "1"
// and "3". A size at another position, or with no Dict_size row, still counts in number but in no
// position column.
QString vSizeDepotDetail(const QList<int>& positions) {
    QString sums, columns;
    for (int p : positions) {
        const QString name = quoted(QString::number(p));
        // Each position column sums the quantities of sizes at that position, and is 0 where there
        // are none.
        sums += QString(", SUM(CASE WHEN colPosition = %1 THEN qty ELSE 0 END) AS %2").arg(p).arg(name);
        columns += ", m." + name + " AS " + name;
    }
    // Three levels. The innermost pairs each per-depot scope with its size's column position. The
    // middle level groups by depot, goods and colour, spreading sizes over the numbered columns.
    // The outer level adds goods and colour names.
    return "CREATE VIEW vSizeDepotDetail AS "
           "SELECT m.depotName AS depotName, m.goodsCode AS goodsCode, g.goodsName AS goodsName,"
           " g.typeName AS typeName, g.brandName AS brandName, g.seasonName AS seasonName,"
           " m.colorCode AS colorCode, c.colorName AS colorName" +
           columns + ", m.number AS number FROM (SELECT depotName, goodsCode, colorCode" + sums +
           ", SUM(qty) AS number FROM (SELECT l.depotName AS depotName, l.goodsCode AS goodsCode,"
           " l.colorCode AS colorCode, s.colPosition AS colPosition, l.received - l.issued AS qty"
           " FROM tLotScope l LEFT JOIN Dict_size s ON s.sizeCode = l.sizeCode WHERE l.allDepots = 0) q"
           " GROUP BY depotName, goodsCode, colorCode) m"
           " LEFT JOIN tGoods g ON g.goodsCode = m.goodsCode"
           " LEFT JOIN Dict_color c ON c.colorCode = m.colorCode";
}

// An inner join, so a goods colour whose code has no Dict_color row does not appear.
QString vGoodsColor() {
    return "CREATE VIEW vGoodsColor AS "
           "SELECT gc.goodsCode AS goodsCode, gc.colorCode AS colorCode, c.colorName AS colorName,"
           " c.position AS position FROM tGoodsColor gc JOIN Dict_color c ON c.colorCode = gc.colorCode";
}

// An inner join, so a goods size whose code has no Dict_size row does not appear. The row and
// column positions come from the size dictionary.
QString vGoodsSize() {
    return "CREATE VIEW vGoodsSize AS "
           "SELECT gs.goodsCode AS goodsCode, gs.sizeCode AS sizeCode, s.sizeName AS sizeName,"
           " s.rowPosition AS rowPosition, s.colPosition AS colPosition"
           " FROM tGoodsSize gs JOIN Dict_size s ON s.sizeCode = gs.sizeCode";
}

// Counted movement rows with the shared columns: one row per depot a line affects.
QString sCount() {
    return "CREATE VIEW sCount AS " + countedLines(kCountedColumns);
}

// The counted movement rows, with further head, line and goods-price columns appended after the
// shared ones.
QString vBillDetailXjxc() {
    return "CREATE VIEW v_BillDetailxjxc AS " +
           countedLines(QString(kCountedColumns) +
                        ", h.oldBill AS oldBill, h.maker AS maker, h.f_user AS f_user, h.remark AS remark,"
                        " h.inOrOut AS inOrOut, d.discount AS discount, g.buyPrice AS buyPrice,"
                        " g.sellPrice AS sellPrice, g.tradePrice AS tradePrice");
}

// Cash movement lines with their head. The inner join drops lines whose moveCode matches no head.
QString vCashMoveDetail() {
    return "CREATE VIEW vCashMoveDetail AS "
           "SELECT d.id AS id, d.moveCode AS moveCode, m.billcode AS billcode, m.makeDate AS makeDate,"
           " m.saveDate AS saveDate, m.moveType AS moveType, m.aboutBillCode AS aboutBillCode,"
           " m.remark AS remark, m.isDraft AS isDraft, d.moveObjectCode AS moveObjectCode,"
           " d.moveObjectName AS moveObjectName, d.moveMoney AS moveMoney"
           " FROM tCashMoveDetail d JOIN tCashMove m ON m.billcode = d.moveCode";
}

// Only cash lines of non-draft heads. The account name falls back to the line's own moveObjectName
// when moveObjectCode matches no Dict_bank code.
QString vWasteBook() {
    return "CREATE VIEW vWasteBook AS "
           "SELECT d.id AS id, d.moveObjectCode AS bankCode, COALESCE(b.bankName, d.moveObjectName) AS "
           "bankName,"
           " m.makeDate AS makeDate, m.billcode AS billcode, m.moveType AS moveType,"
           " m.aboutBillCode AS aboutBillCode, m.remark AS remark, d.moveMoney AS moveMoney"
           " FROM tCashMoveDetail d JOIN tCashMove m ON m.billcode = d.moveCode"
           " LEFT JOIN Dict_bank b ON b.bankCode = d.moveObjectCode"
           " WHERE m.isDraft = 0";
}

}  // namespace

namespace SchemaSql {

// Lets other code build the counted-line union with its own columns. `joins` replaces the goods
// joins entirely, so `columns` may use only d, h and the aliases that `joins` defines.
QString countedLinesSql(const QString& columns, const QString& joins) {
    return countedLines(columns, joins);
}

// Built on the first call and kept. table() returns pointers into this list, and they stay valid
// for the rest of the run.
const QList<TableDef>& tables() {
    static const QList<TableDef> all = buildTables();
    return all;
}

// Compares without regard to case, so "tbill" finds tBill. Returns null when no table has the
// name.
const TableDef* table(const QString& name) {
    for (const auto& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// The first-in-first-out work tables, in the order buildTables declares them.
const QStringList& workTables() {
    static const QStringList names = {"tTempIn", "tTempOut", "tTempCountIn", "tTempDepotCount"};
    return names;
}

// One CREATE TABLE per definition, in tables() order. For example: CREATE TABLE tKind (TableName
// TEXT COLLATE NOCASE, code TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE).
QStringList tableStatements() {
    QStringList out;
    for (const auto& t : tables()) out << "CREATE TABLE " + t.name + " (" + t.columns.join(", ") + ")";
    return out;
}

// A unique index makes a second row with the same key fail. The indexed text columns use NOCASE,
// so codes that differ only in case count as the same key.
QStringList indexStatements() {
    return {
        // master keys
        "CREATE UNIQUE INDEX ixGoodsCode ON tGoods(goodsCode)",
        "CREATE INDEX ixGoodsName ON tGoods(goodsName)",
        "CREATE INDEX ixGoodsType ON tGoods(typeName)",
        "CREATE UNIQUE INDEX ixGoodsColor ON tGoodsColor(goodsCode, colorCode)",
        "CREATE UNIQUE INDEX ixGoodsSize ON tGoodsSize(goodsCode, sizeCode)",
        "CREATE UNIQUE INDEX ixGoodsEntry ON tGoodsEntry(entryCode)",
        "CREATE INDEX ixGoodsEntryVariant ON tGoodsEntry(goodsCode, colorCode, sizeCode)",
        "CREATE UNIQUE INDEX ixColorCode ON Dict_color(colorCode)",
        "CREATE INDEX ixColorName ON Dict_color(colorName)",
        "CREATE UNIQUE INDEX ixSizeCode ON Dict_size(sizeCode)",
        "CREATE INDEX ixSizeName ON Dict_size(sizeName)",
        "CREATE UNIQUE INDEX ixBrandCode ON Dict_brand(brandCode)",
        "CREATE UNIQUE INDEX ixSeasonCode ON Dict_season(seasonCode)",
        "CREATE UNIQUE INDEX ixYearCode ON Dict_year(yearCode)",
        "CREATE UNIQUE INDEX ixPatternCode ON Dict_pattern(patternCode)",
        "CREATE UNIQUE INDEX ixColorSizesCode ON tColorSizes(colorSizesCode)",
        "CREATE UNIQUE INDEX ixColors ON tColors(colorSizesCode, colorCode)",
        "CREATE UNIQUE INDEX ixSizes ON tSizes(colorSizesCode, sizeCode)",
        "CREATE UNIQUE INDEX ixKind ON tKind(TableName, code)",
        "CREATE UNIQUE INDEX ixCustomCode ON tCustom(customCode)",
        "CREATE INDEX ixCustomName ON tCustom(customName)",
        "CREATE UNIQUE INDEX ixProviderCode ON tProvider(providerCode)",
        "CREATE INDEX ixProviderName ON tProvider(providerName)",
        "CREATE UNIQUE INDEX ixEmpCode ON tEmployee(empCode)",
        "CREATE UNIQUE INDEX ixDepotCode ON tDepot(depotCode)",
        "CREATE INDEX ixDepotName ON tDepot(depotName)",
        "CREATE UNIQUE INDEX ixBankCode ON Dict_bank(bankCode)",
        "CREATE UNIQUE INDEX ixUserCode ON tUser(Code)",
        "CREATE UNIQUE INDEX ixUserAuthority ON tUserAuthority(UserCode, Authority)",
        "CREATE INDEX ixFieldShow ON tFieldShow(TableName, showId)",
        "CREATE INDEX ixStartVariant ON tStart(goodsCode, colorCode, sizeCode)",
        // bills: codes are unique across each head table
        "CREATE UNIQUE INDEX ixBillCode ON tBill(billCode)",
        "CREATE INDEX ixBillTypeDate ON tBill(billType, makerDate)",
        // the bill and line lists: newest first without sorting every line
        "CREATE INDEX ixBillDate ON tBill(makerDate, billCode)",
        "CREATE INDEX ixRetailDate ON tRetail(makerDate, billCode)",
        "CREATE INDEX ixBillCust ON tBill(custName)",
        "CREATE INDEX ixBillGL ON tBill(GLbillcode)",
        "CREATE INDEX ixBillDetailCode ON tBillDetail(billCode)",
        "CREATE INDEX ixBillDetailVariant ON tBillDetail(goodsCode, colorCode, sizeCode)",
        // which sizes the lines the stock ledger leaves out use (the stock
        // query's size columns; the counted lines are found through it)
        "CREATE INDEX ixBillDetailSizeUncounted ON tBillDetail(sizeCode) WHERE coalesce(sign, 0) = 0",
        "CREATE UNIQUE INDEX ixRetailCode ON tRetail(billCode)",
        "CREATE INDEX ixRetailTypeDate ON tRetail(billType, makerDate)",
        "CREATE INDEX ixRetailDetailCode ON tRetailDetail(billCode)",
        "CREATE INDEX ixRetailDetailVariant ON tRetailDetail(goodsCode, colorCode, sizeCode)",
        "CREATE UNIQUE INDEX ixBalanceCode ON tBalance(billCode)",
        "CREATE INDEX ixBalanceUnit ON tBalance(connectUnit)",
        "CREATE INDEX ixBalanceDetailCode ON tBalanceDetail(balanceCode)",
        "CREATE INDEX ixBalanceDetailBill ON tBalanceDetail(balanceDetailCode)",
        "CREATE UNIQUE INDEX ixFeiYongCode ON tFeiYong(billCode)",
        "CREATE INDEX ixFeiYongDetailCode ON tFeiYongDetail(feiYongCode)",
        "CREATE UNIQUE INDEX ixCashMoveCode ON tCashMove(billcode)",
        // the journal reads a period's movements and those before it by date
        "CREATE INDEX ixCashMoveDate ON tCashMove(makeDate)",
        "CREATE INDEX ixCashMoveDetailCode ON tCashMoveDetail(moveCode)",
        "CREATE INDEX ixCashMoveDetailBank ON tCashMoveDetail(moveObjectCode)",
        "CREATE UNIQUE INDEX ixYingKuiCode ON tYingKui(billCode)",
        "CREATE INDEX ixYingKuiDetailCode ON tYingKuiDetail(billCode)",
    };
}

// sizePositions sets vSizeDepotDetail's numbered columns. viewNames lists the same views in the
// same order.
QStringList viewStatements(const QList<int>& sizePositions) {
    return {vBillDetail(),     vOtherDetail(),    vRetailDetail(),
            vYingKuiDetail(),  vDepotDetail(),    vSizeDepotDetail(sizePositions),
            vGoodsColor(),     vGoodsSize(),      sCount(),
            vBillDetailXjxc(), vCashMoveDetail(), vWasteBook()};
}

// The names of the views viewStatements creates, in the same order.
QStringList viewNames() {
    return {"vBillDetail",  "vOtherDetail",     "vRetailDetail",   "vYingKuiDetail",
            "vDepotDetail", "vSizeDepotDetail", "vGoodsColor",     "vGoodsSize",
            "sCount",       "v_BillDetailxjxc", "vCashMoveDetail", "vWasteBook"};
}

// Recreates only the size-column view, so a new set of positions changes its columns without
// touching any other view.
QStringList sizeDepotViewStatements(const QList<int>& sizePositions) {
    return {"DROP VIEW IF EXISTS vSizeDepotDetail", vSizeDepotDetail(sizePositions)};
}

// Both views over tLotScope: the depot stock view first, then the size-column view, each dropped
// before it is created again.
QStringList ledgerViewStatements(const QList<int>& sizePositions) {
    return QStringList{"DROP VIEW IF EXISTS vDepotDetail", vDepotDetail()} + sizeDepotViewStatements(sizePositions);
}

// Distinct, non-null and ascending: sizes at positions 2, 1, 2 and null give 1, 2.
QString sizePositionsQuery() {
    return "SELECT DISTINCT colPosition FROM Dict_size WHERE colPosition IS NOT NULL ORDER BY colPosition";
}

}  // namespace SchemaSql
