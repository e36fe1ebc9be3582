/*
 * Builds the parameterised inserts that fill a new database, each pairing SQL with its bound
 * values. They cover the settings row, the walk-in customer, the company and receipt-print
 * defaults, the Admin operator and its rights, the bill kinds, the initialisation steps and the
 * shipped grid layouts. The initialisation steps are stored as SQL text in tClearData, not run
 * here.
 */
#include "NewDatabaseRows.h"

#include "BillKinds.h"
#include "LayoutRows.h"

namespace {

// One initialisation step: its caption, the tables it empties (in list order), and further SQL
// appended after the deletes.
struct ClearStep {
    const char* action;
    QStringList tables;
    const char* extra;  // further statements, each ending in ";"
};

// Initialisation steps: business data in three groups. Settings, operators
// and layouts are never touched. Emptying the colours and sizes also hides
// the size columns they had produced in the layouts.
QList<ClearStep> clearSteps() {
    // In each group, detail tables come before their head tables. The extra statement hides every
    // layout column whose showId is from 38 up to, but not including, 39, in every layout.
    return {
        {"清除进销存单据",
         {"tBillDetail", "tBill", "tRetailDetail", "tRetail", "tYingKuiDetail", "tYingKui", "tTempIn",
          "tTempOut", "tTempCountIn", "tTempDepotCount"},
         ""},
        {"清除结算、费用及现金银行数据",
         {"tBalanceDetail", "tBalance", "tFeiYongDetail", "tFeiYong", "tCashMoveDetail", "tCashMove"},
         ""},
        {"清除货品、往来单位、员工、仓库及账户资料",
         {"tGoodsEntry", "tGoodsColor", "tGoodsSize", "tGoods", "tCustom", "tProvider", "tEmployee", "tDepot",
          "Dict_bank", "tStart"},
         ""},
        {"清除颜色、尺码、颜色尺码组、字典及类别",
         {"tColors", "tSizes", "tColorSizes", "Dict_color", "Dict_size", "Dict_brand", "Dict_season",
          "Dict_year", "Dict_pattern", "tKind"},
         "update tFieldShow set show=0 where showId>=38 and showId<39;"},
    };
}

}  // namespace

namespace NewDatabaseRows {

QList<BoundStatement> statements(const QString& adminPasswordHash) {
    QList<BoundStatement> out;
    // DotPrice 2, DotNum 0 and DotMon 2 are bound as numbers. The schema version is bound as text
    // because DBVersion is a text column.
    out << BoundStatement{
        "INSERT INTO tSoftMessage (SoftName, DotPrice, DotNum, DotMon, DBVersion, AskNegativeStock, CheckoutSettles,"
        " WalkInCustomer) VALUES (?, ?, ?, ?, ?, 1, 1, ?)",
        {QStringLiteral("澜拓服装进销存管理软件(单机版)"), 2, 0, 2, QString::number(kSchemaVersion),
         QString(kWalkInCustomerCode)}};
    // The customer a counter sale without a named customer is made out to.
    out << BoundStatement{"INSERT INTO tCustom (customCode, customName, customDiscount, isStop) VALUES (?, ?, 1, 0)",
                          {QString(kWalkInCustomerCode), QStringLiteral("散客")}};
    out << BoundStatement{
        "INSERT INTO tCompany (Company, Contact, Address, Zip, Tel, Fax, Email) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {QStringLiteral("我的服装店"), "", "", "", "", "", ""}};
    out << BoundStatement{
        "INSERT INTO tPrint (Title, Address, Phone, memoText, ifBold, ifPrint, ifCash, Type, paperWidth,"
        " paperHeight) VALUES (?, ?, ?, ?, 0, 0, 0, 0, 58, 0)",
        {QStringLiteral("欢迎光临"), "", "", QStringLiteral("谢谢惠顾，欢迎再次光临！")}};

    // The password column receives the hash exactly as the caller passed it.
    out << BoundStatement{
        "INSERT INTO tUser (Code, Name, Password, Phone, Address, Part) VALUES (?, ?, ?, ?, ?, ?)",
        {"Admin", "Admin", adminPasswordHash, "", "", QStringLiteral("超级用户级")}};
    // One granted row per number from editorRightNumbers: 18 rows, for 1 to 16, 23 and 41.
    for (int right : editorRightNumbers())
        out << BoundStatement{"INSERT INTO tUserAuthority (UserCode, Authority, ifOK) VALUES (?, ?, 1)",
                              {"Admin", right}};

    for (const auto& kind : billKinds())
        out << BoundStatement{"INSERT INTO tDictBill (id, caption, billType) VALUES (?, ?, ?)",
                              {kind.id, kind.caption, kind.prefix}};

    // Steps are numbered from 1 in list order. A step's SQL is its deletes run together, e.g.
    // "delete from tBillDetail;delete from tBill;...", followed by its extra text.
    int stepId = 0;
    for (const auto& step : clearSteps()) {
        QString sql;
        for (const auto& table : step.tables) sql += "delete from " + table + ";";
        sql += QString::fromUtf8(step.extra);
        out << BoundStatement{"INSERT INTO tClearData (id, Action, SQL, F_Flag) VALUES (?, ?, ?, 1)",
                              {++stepId, QString::fromUtf8(step.action), sql}};
    }

    // One tFieldShow row per shipped layout row, in parse order. Booleans become 0/1, and showId
    // is stored as parsed, fractional or not.
    for (const auto& row : LayoutRows::shipped())
        out << BoundStatement{
            "INSERT INTO tFieldShow (TableName, field, name, show, showId, width, SumField, ShowButton,"
            " DotSize, ReadOnly, Color, showmoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {row.tableName, row.field, row.name, row.show ? 1 : 0, row.showId, row.width, row.sumField,
             row.showButton, row.dotSize, row.readOnly ? 1 : 0, row.color, row.showMoney ? 1 : 0}};
    return out;
}

}  // namespace NewDatabaseRows
