#pragma once

// Registers the query and statistics windows.
void registerReportsWindows();
