#pragma once

// The database's tables and their history. Each version's migration runs in its own
// transaction together with the new PRAGMA user_version, so a database is always at one
// version: an older one is upgraded when the server opens it, never recreated.

#include <sqlite3.h>

#include <string>

inline constexpr int kSchemaVersion = 10;

// Brings the database to kSchemaVersion. False with a reason when it fails (the database is
// left at the last version that completed) or when a newer server made it.
bool MigrateSchema(sqlite3* db, std::string* error);
