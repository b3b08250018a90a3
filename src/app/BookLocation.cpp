/*
 * Chooses the directory of the address book and makes a book there when it holds no ZUK.mdb.
 */
#include "app/BookLocation.h"

#include "data/NewBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zuk {

QString UserBookDirectory() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path counts as unset, so the book's place doesn't depend on the working
    // directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(base + QStringLiteral("/quorvane"));
}

QString DefaultBookDirectory(const QString& programDir) {
    return QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("ZUK.mdb")))
               ? programDir
               : UserBookDirectory();
}

bool EnsureBook(const QString& dir, QString* message) {
    if (QFile::exists(QDir(dir).filePath(QStringLiteral("ZUK.mdb")))) {
        // An existing book is left untouched and gives an empty message.
        message->clear();
        return true;
    }
    return CreateNewBook(dir, message);
}

} // namespace zuk
