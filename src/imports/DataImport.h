#pragma once

#include <QList>
#include <memory>

#include "ImportKinds.h"
#include "ImportPlan.h"
#include "ImportWriter.h"
#include "SheetReader.h"
#include "common/DocumentWindow.h"

class ImportPreviewModel;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// 数据导入: a shop's goods, customers, suppliers, staff or opening stock
// brought in from a spreadsheet. The file's first row names the columns,
// matched to the editors' captions and mapped again by hand where they
// differ; the preview shows what becomes of every row; 导入 writes the rows
// in one transaction, or nothing.
class TfrmDataImport : public DocumentWindow {
    Q_OBJECT
public:
    explicit TfrmDataImport(TfrmData& data, QWidget* parent = nullptr);

    // Reads the file and checks its rows; false (a message shown) when it
    // cannot be read.
    bool loadFile(const QString& path);
    // Chooses what the file holds (the kinds' order in the chooser).
    void chooseKind(ImportKind kind);
    // Maps a field to a file column (-1: not read) and checks the rows again.
    void mapField(const QString& key, int column);
    // Writes the template of the chosen kind; false (a message shown) on failure.
    bool writeTemplate(const QString& path);
    // 导入: writes the rows; the summary (cancelled or failed: nothing written).
    ImportSummary importRows();

    const ImportPlan& plan() const { return *m_plan; }
    ImportKind kind() const;
    QComboBox* kindBox() const { return m_kind; }
    QCheckBox* skipBox() const { return m_skip; }
    QComboBox* mappingBox(const QString& key) const;
    QTableView* preview() const { return m_preview; }
    QLabel* counts() const { return m_counts; }

private:
    void kindChanged();
    void buildMapping();
    void recheck();
    void browse();
    void saveTemplate();

    std::unique_ptr<ImportPlan> m_plan;
    Sheet m_sheet;
    QList<int> m_mapping;
    QComboBox* m_kind;
    QLineEdit* m_file;
    QWidget* m_mappingPanel;
    QGridLayout* m_mappingGrid;
    QList<QComboBox*> m_mappingBoxes;
    QTableView* m_preview;
    ImportPreviewModel* m_model;
    QLabel* m_counts;
    QCheckBox* m_skip;
    QPushButton* m_import;
};
