/*
 * Joins a relative path to the folder above the program's own and returns it only when something
 * exists there.
 */
#include "app/InstalledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zuk {

QString InstalledPath(const QString& relative) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (exeDir.isEmpty()) {
        return {};
    }
    const QString path = QDir::cleanPath(exeDir + QStringLiteral("/../") + relative);
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace zuk
