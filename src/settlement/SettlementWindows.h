#pragma once

// Registers the settlement windows.
void registerSettlementWindows();
