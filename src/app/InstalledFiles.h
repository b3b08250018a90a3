#pragma once

#include <QString>

namespace zuk {

// A file or folder under the installation prefix, found from the program's own folder
// (PREFIX/bin/../relative); empty when there is none, as for a program run in its build tree.
QString InstalledPath(const QString& relative);

} // namespace zuk
