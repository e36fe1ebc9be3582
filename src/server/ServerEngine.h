#pragma once

// Makes the server engine (PostgreSQL through libpq) the way the data layer
// reaches a server database. The program calls it once at start.
void installServerEngine();
