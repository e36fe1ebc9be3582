/*
 * Shows an import plan beside the sheet it checked, as a read-only table model. show resets the
 * model with the sheet, the plan and the mapped fields. Each row gives its sheet row number, the
 * plan's status and reason, then the cells of the mapped columns in field order.
 */
#include "ImportPreviewModel.h"

#include <QBrush>
#include <QColor>

namespace {
// 行号, 状态, 说明, then the fields.
constexpr int kFixed = 3;
}  // namespace

// Keeps pointers rather than copies, so the sheet and plan must outlive the model or be replaced
// by another show. Unmapped fields get no column.
void ImportPreviewModel::show(const Sheet* sheet, const ImportPlan* plan, const QList<ImportField>& fields,
                              const QList<int>& mapping) {
    beginResetModel();
    m_sheet = sheet;
    m_plan = plan;
    m_captions.clear();
    m_columns.clear();
    for (int i = 0; i < fields.size(); ++i)
        if (mapping.value(i, -1) >= 0) {
            m_captions << fields[i].caption;
            m_columns << mapping[i];
        }
    endResetModel();
}

QString ImportPreviewModel::statusText(RowStatus status) {
    switch (status) {
    case RowStatus::Add: return QStringLiteral("新增");
    case RowStatus::Update: return QStringLiteral("更新");
    case RowStatus::Refused: return QStringLiteral("拒绝");
    case RowStatus::Empty: return QStringLiteral("空行");
    }
    return {};
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    // The smaller of the sheet's and the plan's row counts, so a plan built from another sheet
    // cannot be indexed past either.
    return parent.isValid() || !m_sheet || !m_plan ? 0 : int(std::min(m_sheet->rows.size(), m_plan->rows().size()));
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFixed + int(m_columns.size());
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const RowCheck& check = m_plan->rows()[index.row()];
    // Status colours appear only in the three fixed columns; Empty rows keep the default colour.
    if (role == Qt::ForegroundRole && index.column() <= 2) {
        if (check.status == RowStatus::Refused) return QBrush(QColor(200, 0, 0));
        if (check.status == RowStatus::Update) return QBrush(QColor(0, 70, 170));
        if (check.status == RowStatus::Add) return QBrush(QColor(0, 120, 0));
        return {};
    }
    if (role == Qt::TextAlignmentRole && index.column() == 0) return int(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip repeats the display text, so a long reason can be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case 0: return index.row() + 2;  // the header is the sheet's first row
    case 1: return statusText(check.status);
    case 2: return check.reason;
    // A cell past the row's end shows empty.
    default: return m_sheet->rows[index.row()].value(m_columns[index.column() - kFixed]);
    }
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("行号");
    if (section == 1) return QStringLiteral("状态");
    if (section == 2) return QStringLiteral("说明");
    return m_captions.value(section - kFixed);
}
