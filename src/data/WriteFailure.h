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

// Makes a write beyond the file-size limit (ulimit -f) fail with EFBIG, which the writer reports
// in words, instead of ending the whole process with SIGXFSZ. For the whole process, at start.
void CatchFileSizeSignal();
// Whether a write of this process went beyond the file-size limit since CatchFileSizeSignal.
bool FileSizeLimitReached();

} // namespace zuk
