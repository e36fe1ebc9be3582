#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
class IniFile;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

// Empties the list, runs the statement and adds one empty entry, then the
// first column of every row in order.
// Replaces a drop-down's items: an empty entry, then `items`.
void fillList(QComboBox* list, const QStringList& items);
void fillListFromQuery(Database& db, const QString& sql, QComboBox* list, const QVariantList& params = {});

// The button of a "text with a button" field: an action at the field's end.
QAction* addPickButton(QLineEdit* edit);

// Tab order by position: top to bottom, then left to right. With recursive
// set, the controls inside containers take their place in the same way.
void arrangeTabOrder(QWidget* container, bool recursive);

// Fills a tree with the kinds of one family (tKind.TableName): one root node
// with the caption, each kind as "code-name" under the last node one level
// up. Codes whose length is no level of the code scheme are skipped.
void loadKindTree(QTreeWidget* tree, Database& db, const QString& family, const QString& rootCaption);
// The kind name of a node made by loadKindTree (the text after the first "-").
QString kindNameOfNode(const QString& nodeText);

// The receipt printer's port ([Receipt] Port), e.g. "LPT1"; empty when none
// is set. Receipt printing compares it with "LPT1".
QString defaultPrinterPort(const IniFile& config);
// The device or file a port name writes to: "LPT1" maps to [Receipt] Device
// (default /dev/usb/lp0); any other port is itself a device or file path.
QString receiptDevicePath(const IniFile& config);

// Enter (or the keypad Enter) in the line edit runs `work` instead of
// reaching the dialog.
void onEnter(QLineEdit* edit, std::function<void()> work);

// A push button with its caption and object name that Enter in the dialog
// does not press by default.
QPushButton* makeButton(QWidget* parent, const QString& caption, const char* objectName);
