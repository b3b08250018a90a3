#pragma once

#include <QString>

namespace zuk {

// The per-user book of an installed copy: $XDG_DATA_HOME/quorvane (~/.local/share/quorvane).
QString UserBookDirectory();

// The book used when no directory is named: the program's directory when it holds a book
// (ZUK.mdb), else the per-user book.
QString DefaultBookDirectory(const QString& programDir);

// Creates the per-user book on first use, as --new-book does; true when it exists afterwards.
// *message tells what was made, or why it could not be.
bool EnsureBook(const QString& dir, QString* message);

} // namespace zuk
