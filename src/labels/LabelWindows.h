#pragma once

// Registers the label window (TfrmLabelPrint) with the window registry.
void registerLabelWindows();
