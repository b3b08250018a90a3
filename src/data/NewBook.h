#pragma once

#include <QString>

namespace zuk {

// Creates an address-book directory (if needed) with a new, empty ZUK.mdb and the help file.
// An existing ZUK.mdb is never touched. On failure *message says why; on success what was made.
bool CreateNewBook(const QString& dir, QString* message);

// Adds a few sample persons (with dependents) and businesses to a book, for a demonstration.
bool AddSampleRecords(const QString& dir, QString* message);

} // namespace zuk
