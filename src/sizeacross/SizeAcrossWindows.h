#pragma once

// Registers "TfrmCMHPshow", the size-across view every bill window opens
// with its key and the shown bill's code (nothing opens for an empty code).
void registerSizeAcrossWindows();
