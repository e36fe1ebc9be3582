#pragma once

// Registers the import window with the window registry.
void registerImportsWindows();
