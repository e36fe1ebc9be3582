#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include "LabelContent.h"
#include "LabelLayout.h"

class QPainter;
class QPrinter;

// Draws labels with QPainter: one label into a rectangle, or a run of
// labels onto a printer's pages as a layout places them.
namespace LabelRenderer {

// One label in the rectangle (device units): the shop's name, goods code
// and name, colour and size, retail price, and the barcode below.
void paint(QPainter& painter, const QRectF& rect, const LabelContent& label);

// The label as a picture of `size` millimetres at `dotsPerMm` (white ground).
QImage image(const LabelContent& label, const QSizeF& size, double dotsPerMm);

// Sets the printer's paper to the layout's (A4 or the roll label), the
// whole paper printable, so that the layout's margins are the margins.
void setUpPrinter(QPrinter& printer, const LabelLayout& layout);

// Prints the labels on the printer set up for the layout, from place
// `start` of the first sheet on. Returns the pages printed (0: the
// printer could not be started).
int print(QPrinter& printer, const LabelLayout& layout, const QList<LabelContent>& labels, int start = 1);

// Writes the labels to a PDF file; returns the pages written (0: the file
// could not be written).
int writePdf(const QString& path, const LabelLayout& layout, const QList<LabelContent>& labels, int start = 1);

}  // namespace LabelRenderer
