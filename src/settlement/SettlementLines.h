#pragma once

#include "PlainLines.h"

// A settlement's working lines: one line per bill it pays, read-only.
class SettlementLines : public PlainLines {
    Q_OBJECT
public:
    SettlementLines(TfrmData& data, const BillKindDescription& kind, const QString& layout, QWidget* parent = nullptr);

    void setEditing(bool) override {}  // the lines come from the bills, never typed
    // The lines become these rows (columns of tBalanceDetail).
    void setRows(const RecordSet& rows);
    void append(const QVariantMap& line);
};
