#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zuk {

// quorvane sync [OPTIONS] [BOOK]: one two-way sync of the book with its CardDAV address book.
// The options set the book's sync settings first; bookDirectory turns the BOOK given (or
// empty) into the book's directory. Needs a QCoreApplication. Returns the exit code: 0
// synced, 1 the sync failed or was stopped, 2 wrong arguments.
int RunSyncCommand(const QStringList& args,
                   const std::function<QString(const QString&)>& bookDirectory);

extern const char* const SyncUsage;

} // namespace zuk
