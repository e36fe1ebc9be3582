#pragma once

class QIcon;

// The program's window icon: "澜" on the shop's blue, drawn at start so
// that no image file is needed.
QIcon programIcon();
