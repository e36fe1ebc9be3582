#pragma once

// Registers the bill windows and their goods picker modes.
void registerTradingWindows();
