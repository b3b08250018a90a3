#pragma once

#include "data/Error.h"

#include <QString>
#include <QStringList>

namespace zuk {

class Database;

namespace Schema {

// The schema version this program writes into user_version.
inline constexpr int Version = 4;

QString Script();
QStringList PermanentTables();
QStringList WorkTables();

// Creates every table and index in one transaction that rolls back on failure.
bool Create(Database& db, Error* error);
// Checks the version of an opened book; an older book with the permanent tables gets the
// missing tables, columns and indexes, and a UID for each record, in one transaction.
bool CheckAndUpgrade(Database& db, Error* error);

} // namespace Schema
} // namespace zuk
