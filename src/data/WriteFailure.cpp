/*
 * Turns the errno value of a failed file write into the sentence the user reads and into a
 * numbered Error that carries this sentence. WriteFailure joins the two: NumberOf picks the number
 * and WriteFailureText the words, each with its own switch, so a newly handled errno may need a
 * case in both. Apart from that, a signal handler notes when the process hits its file-size limit:
 * CatchFileSizeSignal installs it and FileSizeLimitReached reads the flag it leaves.
 */
#include "data/WriteFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace zuk {

namespace {

// Coarser than the texts: ENOENT, EISDIR and ENAMETOOLONG have sentences of their own in
// WriteFailureText but fall to Generic here.
int NumberOf(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return ErrorNumber::DiskFull;
    case EFBIG:
        return ErrorNumber::FileTooLarge;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrorNumber::ReadOnly;
    case EIO:
        return ErrorNumber::DiskError;
    default:
        return ErrorNumber::Generic;
    }
}

} // namespace

QString WriteFailureText(int err, const QString& file) {
    const QString name = QDir::toNativeSeparators(file);
    switch (err) {
    case ENOSPC:
        return QCoreApplication::translate(
                   "WriteFailure", "The disk is full: '%1' could not be written. Free some space, "
                                   "then try again.")
            .arg(name);
    case EDQUOT:
        return QCoreApplication::translate(
                   "WriteFailure",
                   "The disk is full (your disk quota is used up): '%1' could not be "
                   "written. Free some space, then try again.")
            .arg(name);
    case EFBIG:
        return QCoreApplication::translate(
                   "WriteFailure",
                   "'%1' could not be written: it would grow beyond the largest file "
                   "this session may write (the file-size limit, ulimit -f).")
            .arg(name);
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("WriteFailure",
                                           "'%1' could not be written: permission denied.")
            .arg(name);
    case EROFS:
        return QCoreApplication::translate("WriteFailure",
                                           "'%1' could not be written: the disk is read-only.")
            .arg(name);
    case EIO:
        return QCoreApplication::translate("WriteFailure",
                                           "A disk error stopped '%1' from being written.")
            .arg(name);
    case ENOENT:
        return QCoreApplication::translate("WriteFailure",
                                           "'%1' could not be written: its folder does not exist.")
            .arg(name);
    case EISDIR:
        return QCoreApplication::translate("WriteFailure",
                                           "'%1' is a folder, not a file; nothing was written.")
            .arg(name);
    case ENAMETOOLONG:
        return QCoreApplication::translate("WriteFailure",
                                           "'%1' could not be written: the name is too long.")
            .arg(name);
    default:
        // Both values go in with one call of arg, so a "%2" that happens to stand in the file name
        // is not taken for the place of the system's message.
        return QCoreApplication::translate("WriteFailure", "'%1' could not be written: %2.")
            .arg(name, QString::fromLocal8Bit(std::strerror(err)));
    }
}

Error WriteFailure(int err, const QString& file) {
    return Error(NumberOf(err), WriteFailureText(err, file));
}

namespace {

// The handler may interrupt the program at any point, so it does no more than set a flag of the
// type the C standard provides for this.
volatile sig_atomic_t fileSizeSignals = 0;

void NoteFileSizeSignal(int) {
    fileSizeSignals = 1;
}

} // namespace

void CatchFileSizeSignal() {
    // The empty braces zero sa_flags too, which makes sa_handler the member in use and not
    // sa_sigaction.
    struct sigaction action {};
    action.sa_handler = NoteFileSizeSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

// The flag is not reset here: after the first signal the answer stays true.
bool FileSizeLimitReached() {
    return fileSizeSignals != 0;
}

} // namespace zuk
