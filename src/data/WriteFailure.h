#pragma once

#include "data/Error.h"

#include <QString>

namespace zuk {

// What the user reads when writing the file `file` failed with the system error `err`
// (an errno value): "The disk is full: ..." with the file's name, the file-size limit,
// permission, a read-only disk, a disk error. The file is named as given.
QString WriteFailureText(int err, const QString& file);
// The same as a numbered error: DiskFull, FileTooLarge, ReadOnly, DiskError or Generic.
Error WriteFailure(int err, const QString& file);

} // namespace zuk
