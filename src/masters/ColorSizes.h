/*
 * Declares the colour-size group list window, which supplies MasterListWindow with its query,
 * editor and delete statements; a double click edits the row.
 */
#pragma once

#include "MasterListWindow.h"

class ChooserLists;
class Database;
class QTabWidget;

// The colour-size groups "颜色尺码组".
class TfrmColorSizes : public MasterListWindow {
    Q_OBJECT
public:
    explicit TfrmColorSizes(TfrmData& data, QWidget* parent = nullptr);

protected:
    QString listSql() const override;
    void openEditor(bool add) override;
    QList<BoundStatement> deleteStatements(const QString& code) const override;
    void doubleClicked() override { editRecord(); }
};
