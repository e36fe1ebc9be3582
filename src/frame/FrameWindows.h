#pragma once

// Registers the windows of this folder (navigator, operators, password).
void registerFrameWindows();
// Registers every window of the program: each folder's registration.
void registerAllWindows();
