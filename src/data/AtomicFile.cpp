/*
 * Replaces a file so that its name leads to the old content or to the complete new content, not to
 * a half-written one. The calls go Open, any number of Write, then Commit: the data goes to a
 * temporary file beside the target, which is flushed and renamed over it. Until the rename the
 * target is untouched, and Cancel or the destructor removes the temporary file. An open descriptor
 * in fd_ and a name in temp_ mark what is still to be cleaned up.
 */
#include "data/AtomicFile.h"

#include "data/WriteFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk {

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Why the file at path, of this mode, is not written over.
QString NotAFileText(mode_t mode, const QString& path) {
    // The mode holds exactly one file type, so the order of the tests does not matter; the last
    // text covers any type not named.
    if (S_ISDIR(mode)) {
        return QCoreApplication::translate("AtomicFile", "'%1' is a folder, not a file; it was "
                                                         "left as it is and nothing was written.")
            .arg(path);
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QCoreApplication::translate("AtomicFile", "'%1' is a device, not a file; it was "
                                                         "left as it is and nothing was written.")
            .arg(path);
    }
    if (S_ISFIFO(mode)) {
        return QCoreApplication::translate("AtomicFile",
                                           "'%1' is a FIFO (a named pipe), not a file; it was "
                                           "left as it is and nothing was written.")
            .arg(path);
    }
    if (S_ISSOCK(mode)) {
        return QCoreApplication::translate("AtomicFile", "'%1' is a socket, not a file; it was "
                                                         "left as it is and nothing was written.")
            .arg(path);
    }
    return QCoreApplication::translate("AtomicFile",
                                       "'%1' is not a regular file, not a file; it was left as "
                                       "it is and nothing was written.")
        .arg(path);
}

} // namespace

AtomicFile::AtomicFile(QString path, mode_t mode, Sync sync)
    : path_(std::move(path)), mode_(mode), sync_(sync) {}

AtomicFile::~AtomicFile() {
    Cancel();
}

// Follows links at the end of the path, so that the rename replaces the file a link points to and
// the link itself stays.
bool AtomicFile::ResolveLinks(const QString& path, QString* resolved, Error* error) {
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray native = QFile::encodeName(current);
        struct stat st {};
        // A failed lstat ends the search as well: a name that does not exist yet is a valid
        // target, and so is the missing end of a dangling link. Open looks at the result again and
        // reports other errors.
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *resolved = QDir::cleanPath(current);
            return true;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(native.constData(), buffer, sizeof buffer - 1);
        if (n < 0) {
            *error = WriteFailure(errno, path);
            return false;
        }
        // readlink() adds no terminating zero, so the length comes from n.
        const QString target = QFile::decodeName(QByteArray(buffer, int(n)));
        // A relative target counts from the link's own folder: /a/b/link pointing to ../c becomes
        // /a/b/../c, and the final cleanPath makes that /a/c.
        current = QDir::isAbsolutePath(target)
                      ? target
                      : QFileInfo(current).absolutePath() + QLatin1Char('/') + target;
    }
    *error = Error(ErrorNumber::CannotOpen,
                   QCoreApplication::translate(
                       "AtomicFile", "'%1' could not be written: its symbolic links go round in a "
                                     "circle.")
                       .arg(Native(path)));
    return false;
}

bool AtomicFile::Open(Error* error) {
    Error local;
    Error& err = error ? *error : local;
    err.Clear();
    // Opening again drops an unfinished temporary file of an earlier Open.
    Cancel();
    if (!ResolveLinks(path_, &target_, &err)) {
        return false;
    }
    const QByteArray target = QFile::encodeName(target_);
    struct stat st {};
    mode_t mode = mode_;
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            err = Error(ErrorNumber::CannotOpen, NotAFileText(st.st_mode, Native(path_)));
            return false;
        }
        // An existing file keeps its permissions and mode_ is ignored: one with 0640 stays 0640.
        // mode_ applies to new files only.
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        err = WriteFailure(errno, path_);
        return false;
    }
    const QString folder = QFileInfo(target_).absolutePath();
    // The temporary file must be in the target's folder, since a rename works only within one file
    // system. For book.csv the name is like .book.csv.a1B2c3, hidden by its leading dot; mkostemp
    // fills in the six X in this same buffer.
    QByteArray pattern = QFile::encodeName(
        folder + QStringLiteral("/.") + QFileInfo(target_).fileName() + QStringLiteral(".XXXXXX"));
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        err = WriteFailure(errno, path_);
        return false;
    }
    temp_ = QFile::decodeName(pattern);
    ::fchmod(fd_, mode);
    if (exists) {
        // The replaced file keeps its owner where the system allows it.
        (void)!::fchown(fd_, st.st_uid, st.st_gid);
    }
    return true;
}

// A size of 0 succeeds without writing. After a failure the file stays open with part of the data
// in it, so the caller must not go on to Commit.
bool AtomicFile::Write(const char* data, qsizetype size, Error* error) {
    if (fd_ < 0) {
        if (error) {
            *error =
                Error(ErrorNumber::InvalidOperation,
                      QCoreApplication::translate("AtomicFile", "'%1' is not open for writing.")
                          .arg(Native(path_)));
        }
        return false;
    }
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (error) {
                *error = WriteFailure(errno, path_);
            }
            return false;
        }
        // write() may take less than it was given: if 4 of 10 bytes were taken, the next round
        // writes 6 from offset 4.
        done += n;
    }
    return true;
}

bool AtomicFile::Commit(Error* error) {
    Error local;
    Error& err = error ? *error : local;
    if (fd_ < 0) {
        err = Error(ErrorNumber::InvalidOperation,
                    QCoreApplication::translate("AtomicFile", "'%1' is not open for writing.")
                        .arg(Native(path_)));
        return false;
    }
    // From here the local fd is the only owner. With fd_ already -1, the Cancel calls below remove
    // the temporary file without closing the descriptor a second time.
    const int fd = fd_;
    fd_ = -1;
    // The data must be on the disk before the rename; otherwise a power cut could leave the new
    // name on an incomplete file. The error is built before close() and Cancel() can change errno.
    if (::fdatasync(fd) != 0) {
        err = WriteFailure(errno, path_);
        ::close(fd);
        Cancel();
        return false;
    }
    if (::close(fd) != 0) {
        err = WriteFailure(errno, path_);
        Cancel();
        return false;
    }
    const QByteArray temp = QFile::encodeName(temp_);
    if (::rename(temp.constData(), QFile::encodeName(target_).constData()) != 0) {
        err = WriteFailure(errno, path_);
        Cancel();
        return false;
    }
    // The temporary name no longer exists, so the destructor must have nothing to remove.
    temp_.clear();
    // FileOnly skips just the flush of the folder; the file's data has been flushed in either
    // case.
    if (sync_ == Sync::FileOnly) {
        return true;
    }
    // The new name must survive a power cut too.
    const int dir = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures of this last step are not reported, as the new content is already in place under
    // its name.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// May be called at any time and repeatedly, because each step resets the field it acts on. After a
// successful Commit it does nothing.
void AtomicFile::Cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
    }
}

bool AtomicFile::WriteWhole(const QString& path, const QByteArray& data, Error* error, mode_t mode,
                            Sync sync) {
    AtomicFile file(path, mode, sync);
    // The first failing step stops the chain and sets the error; the destructor then removes the
    // temporary file, so the old content stays.
    return file.Open(error) && file.Write(data, error) && file.Commit(error);
}

} // namespace zuk
