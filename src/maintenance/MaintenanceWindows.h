#pragma once

// Registers the maintenance windows: backup and restore, data
// initialisation, options and about.
void registerMaintenanceWindows();
