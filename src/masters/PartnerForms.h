#pragma once

#include "DocumentList.h"
#include "MasterListWindow.h"
#include "MasterEditorWindow.h"

class TfrmData;

// What the customer, supplier and staff windows share.
namespace PartnerForms {
// The discount shown with the money decimals when a record is edited.
void showDiscount(MasterEditorWindow& editor, const QString& column, const TfrmData& data);
// A partner list: a document list with a kind tree, every layout field searchable.
DocumentListWindow::Config listConfig(const char* caption, const char* layout, const char* grid, const char* table,
                                      const char* code, const char* prefix, const char* preselect, bool enterFinds,
                                      const char* kindColumn, const char* family, const char* root,
                                      const char* tree);
}  // namespace PartnerForms
