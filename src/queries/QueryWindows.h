#pragma once

// Registers the bill queries: the bill search of the bill windows, the bill
// and line lists, the partner history and the related-bill picker.
void registerQueryWindows();
