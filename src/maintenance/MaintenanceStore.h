#pragma once

#include <QString>
#include <QStringList>

class Database;
struct ShopOptions;

// The program-wide settings row and the data initialisation steps.
class MaintenanceStore {
public:
    explicit MaintenanceStore(Database& db) : m_db(db) {}

    struct Options {
        QString softName;
        int priceDecimals = 2;
        int quantityDecimals = 0;
        int moneyDecimals = 2;
    };
    Options options();
    // Writes the one tSoftMessage row in one statement.
    void saveOptions(const Options& options);
    // What 选项设置 keeps, together, with its entry in the audit trail
    // when anything changed.
    void saveSettings(const Options& options, const ShopOptions& bill);
    QString databaseVersion();

    // An offered initialisation step (a tClearData row with F_Flag set):
    // whether it deletes bills, and whether it deletes records bills name
    // (goods, partners, depots, accounts, colours, sizes). The second needs
    // every step of the first: bills left naming nothing are no shop.
    struct Step {
        QString caption;
        bool removesBills = false;
        bool removesWhatBillsName = false;
    };
    // By id.
    QList<Step> initialisationSteps();
    // Runs the steps with these captions, in this order, in one transaction
    // (with every bill step too when one of them removes what bills name):
    // each step's stored statements split at ";" (a piece after the last ";"
    // is not run); the stock-by-size views follow the sizes left. Throws and
    // rolls everything back when a statement fails.
    void initialise(const QStringList& steps);

private:
    Database& m_db;
};
