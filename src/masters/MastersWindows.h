#pragma once

// Registers the windows of this folder.
void registerMastersWindows();
