#pragma once

// Registers the stock documents: transfer, stocktaking, profit and loss, adjustment.
void registerStockWindows();
