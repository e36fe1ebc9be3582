#pragma once

#include <QRect>

// Registers the stock documents: transfer, stocktaking, profit and loss, adjustment.
void registerStockWindows();

// Where a window another bill's save opens goes: `left` pixels from the
// screen's left where the screen has room for its whole width (at least
// `least`), else as far left as keeps it whole; as tall as the screen, so
// no part of its caller shows below it.
QRect stackedGeometry(const QRect& screen, const QSize& size, int least, int left);
