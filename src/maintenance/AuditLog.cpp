/*
 * Shows the audit log as a QueryWindow built from a definition: a period, an operator and an
 * action filter over one grid. Two read-only panes below the grid show the chosen entry's text
 * before and after the change. Each query refills the grid from AuditTrail and loads the first
 * row's texts. A row click reloads the panes from that entry's ID.
 */
#include "AuditLog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/AuditTrail.h"
#include "app/Data.h"
#include "app/OperatorStore.h"

namespace {
QueryWindowDefinition auditLogDefinition(TfrmData& data) {
    QueryWindowDefinition d;
    d.className = "TfrmAuditLog";
    d.caption = QStringLiteral("操作日志");
    TfrmData* shop = &data;
    FilterPart who{FilterPart::Kind::Choice, QStringLiteral("操作员："), "cmbOperator", {}, 110};
    // The operator list is built when the filter asks for it. It holds the current operators, then
    // any names found only in the trail, with no duplicates.
    who.items = [shop] {
        // Operators since deleted still have their entries.
        QStringList names = OperatorStore(shop->conn()).names();
        for (const QString& name : AuditTrail(shop->conn()).operatorNames())
            if (!names.contains(name)) names << name;
        return names;
    };
    FilterPart what{FilterPart::Kind::Choice, QStringLiteral("操作类型："), "cmbAction", {}, 120};
    what.items = [] { return AuditTrail::actions(); };
    d.filters = {{FilterPart::Kind::Period, QStringLiteral("起止日期"), "dtpBegin", "dtpEnd"}, who, what};
    d.gridNames = {"gridAuditLog"};
    d.gridStretch = {3};
    d.buttons = QueryWindowDefinition::standardButtons();
    d.printTitle = QStringLiteral("操作日志");
    d.exportName = QStringLiteral("操作日志");
    return d;
}

QPlainTextEdit* textPane(QWidget* parent, const QString& name) {
    auto* pane = new QPlainTextEdit(parent);
    pane->setObjectName(name);
    pane->setReadOnly(true);
    // Without wrapping, each stored line shows as one line and is scrolled sideways.
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    return pane;
}
}  // namespace

TfrmAuditLog::TfrmAuditLog(TfrmData& data, QWidget* parent) : QueryWindow(data, auditLogDefinition(data), parent) {
    auto* details = new QWidget;
    auto* grid = new QGridLayout(details);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("变更前："), details), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("变更后："), details), 0, 1);
    m_before = textPane(details, "memBefore");
    m_after = textPane(details, "memAfter");
    grid->addWidget(m_before, 1, 0);
    grid->addWidget(m_after, 1, 1);
    addBelowGrids(details, 2);
    // The first query runs here, after the panes exist, because runQuery clears them and then
    // fills them.
    query();
}

void TfrmAuditLog::runQuery(const QueryFilter& filter) {
    AuditTrail::Filter f;
    f.from = filter.from;
    f.to = filter.to;
    f.operatorName = filter.text("cmbOperator");
    f.action = filter.text("cmbAction");
    showRows(0, AuditTrail(data().conn()).list(f), "auditLog");
    m_before->clear();
    m_after->clear();
    // With at least one row, the first row's texts are shown. With no rows, both panes stay
    // cleared.
    if (model(0).rowCount() > 0) rowClicked(0);
}

void TfrmAuditLog::rowClicked(int sourceRow) {
    // The entry's texts come back as one row: column 0 is the text before, column 1 the text
    // after.
    const RecordSet texts = AuditTrail(data().conn()).texts(model(0).value(sourceRow, "ID").toLongLong());
    m_before->setPlainText(texts.value(0, 0).toString());
    m_after->setPlainText(texts.value(0, 1).toString());
}
