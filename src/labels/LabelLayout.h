#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class IniFile;

// How labels lie on paper, in millimetres: a sheet (A4) cut into rows ×
// columns of labels, with margins around and gaps between them, or a roll
// of labels for a label printer, one label a page.
struct LabelLayout {
    enum class Kind { Sheet, Roll };
    Kind kind = Kind::Sheet;

    // Sheet.
    int rows = 8;
    int columns = 3;
    double marginTop = 10, marginBottom = 10, marginLeft = 7, marginRight = 7;
    double columnGap = 2.5, rowGap = 0;

    // Roll: the label's own size.
    double rollWidth = 50, rollHeight = 30;

    static constexpr double kA4Width = 210, kA4Height = 297;

    QSizeF pageSize() const;
    QSizeF labelSize() const;
    // Labels a page holds.
    int perPage() const;
    // Why the layout cannot be printed, in Chinese; empty when it can.
    QString problem() const;

    bool operator==(const LabelLayout& o) const;
    bool operator!=(const LabelLayout& o) const { return !(*this == o); }

    // Kept in Config.ini ([Label]): the label stock belongs to this
    // counter's printer, not to the shop's data.
    static LabelLayout load(const IniFile& config);
    void save(IniFile& config) const;
};

// Where one label is printed: its page (from 0) and its place on the page.
struct LabelPlace {
    int page = 0;
    QRectF rect;  // millimetres from the paper's top left corner
};

// The places of `count` labels printed from place `start` (1-based, row by
// row) of the first sheet on, the places before it left empty for a sheet
// already partly used; a roll ignores `start`.
QList<LabelPlace> placeLabels(const LabelLayout& layout, int count, int start = 1);
int labelPages(const LabelLayout& layout, int count, int start = 1);
