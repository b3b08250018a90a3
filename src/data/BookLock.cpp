/*
 * Keeps one process-wide table that maps a lock file's path to an open, flocked descriptor and a
 * count; each BookLock object is a reference to an entry through its key. Acquire counts up when
 * the table already has the path, and otherwise opens the file, locks it, checks that the path
 * still leads to it, writes pid and name into it and adds the entry. Release counts down and at
 * zero unlinks, closes and erases, in that order. One non-recursive mutex guards the table and the
 * holder name, so code that has it must not call HolderName, HeldHere or Release.
 */
#include "data/BookLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk {

namespace {

// One locked file of this process, shared by count BookLock objects. The descriptor must stay open
// as long as the entry exists, because closing its last copy drops the flock.
struct Held {
    int fd = -1;
    int count = 0;
    pid_t owner = 0; // a forked child inherits the entry but must not remove the file
};

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

std::map<QString, Held>& Registry() {
    static std::map<QString, Held> held;
    return held;
}

QString& HolderNameStorage() {
    static QString name;
    return name;
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// "<pid>\n<name>\n" as the holder wrote it; the text that names it, or empty.
QString DescribeHolder(int fd) {
    char buffer[1024];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
        return {};
    }
    const QString text = QString::fromUtf8(buffer, int(n));
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool isNumber = false;
    // value() gives an empty string past the end of the list, so half-written text needs no range
    // check: "4711\neditor\n" becomes "editor (process 4711)", and "4711" alone becomes "another
    // program (process 4711)". Text without a positive pid gives an empty result, which Acquire
    // takes as "not written yet".
    const qint64 pid = lines.value(0).toLongLong(&isNumber);
    const QString name = lines.value(1).trimmed();
    if (!isNumber || pid <= 0) {
        return {};
    }
    return QCoreApplication::translate("BookLock", "%1 (process %2)")
        .arg(name.isEmpty() ? QCoreApplication::translate("BookLock", "another program") : name)
        .arg(pid);
}

Error InUse(const QString& bookPath, const QString& holder) {
    return Error(ErrorNumber::BookInUse,
                 QCoreApplication::translate(
                     "BookLock", "The address book '%1' is in use by %2. Only one program at a "
                                 "time may change an address book: close the other one, then try "
                                 "again.")
                     .arg(Native(bookPath), holder.isEmpty() ? QCoreApplication::translate(
                                                                   "BookLock", "another program")
                                                             : holder));
}

Error CannotLock(const QString& bookPath, const QString& lockPath, int err) {
    if (err == EACCES || err == EROFS || err == EPERM) {
        const QString folder = QFileInfo(lockPath).absolutePath();
        return Error(ErrorNumber::ReadOnly,
                     QCoreApplication::translate(
                         "BookLock", "The folder '%1' cannot be written to, so the address book "
                                     "'%2' could not be opened for changes. Check that you may "
                                     "write to the folder.")
                         .arg(Native(folder), Native(bookPath)));
    }
    return Error(
        ErrorNumber::CannotOpen,
        QCoreApplication::translate(
            "BookLock", "The address book '%1' could not be reserved for changes: '%2': "
                        "%3")
            .arg(Native(bookPath), Native(lockPath), QString::fromLocal8Bit(std::strerror(err))));
}

bool SameFile(const struct stat& a, const struct stat& b) {
    // Inode numbers are unique only within one device, so both parts must match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void BookLock::SetHolderName(const QString& name) {
    std::lock_guard<std::mutex> guard(RegistryMutex());
    HolderNameStorage() = name;
}

QString BookLock::HolderName() {
    // Takes the registry mutex itself, which is why Acquire asks for the name before it locks.
    std::lock_guard<std::mutex> guard(RegistryMutex());
    if (!HolderNameStorage().isEmpty()) {
        return HolderNameStorage();
    }
    return QString::fromLocal8Bit(program_invocation_short_name);
}

QString BookLock::LockFilePath(const QString& bookPath) {
    const QFileInfo info(bookPath);
    // With links resolved, every symbolic link to a book leads to the same lock file. The
    // canonical path is empty for a book that does not exist yet; then the cleaned absolute path
    // is used.
    QString book = info.canonicalFilePath();
    if (book.isEmpty()) {
        book = QDir::cleanPath(info.absoluteFilePath());
    }
    return book + QStringLiteral("-lock");
}

bool BookLock::HeldHere(const QString& bookPath) {
    std::lock_guard<std::mutex> guard(RegistryMutex());
    return Registry().count(LockFilePath(bookPath)) != 0;
}

BookLock::~BookLock() {
    Release();
}

// Moves the reference without touching the count; the source's key is cleared so that its
// destructor does not count down as well.
BookLock::BookLock(BookLock&& other) noexcept : key_(std::move(other.key_)) {
    other.key_.clear();
}

BookLock& BookLock::operator=(BookLock&& other) noexcept {
    if (this != &other) {
        Release();
        key_ = std::move(other.key_);
        other.key_.clear();
    }
    return *this;
}

bool BookLock::Acquire(const QString& bookPath, Error* error) {
    // An object refers to one book at most, so its earlier lock goes first, even if the new one is
    // then refused. Release locks the mutex, so this has to come before the guard below.
    Release();
    Error local;
    Error& err = error ? *error : local;
    err.Clear();
    const QString lockPath = LockFilePath(bookPath);
    const QString holder = HolderName();

    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& registry = Registry();
    // A flock belongs to the open file, not to the process: opening and locking the same file a
    // second time here would be refused by our own lock, so a further holder only counts up.
    if (auto it = registry.find(lockPath); it != registry.end()) {
        ++it->second.count;
        key_ = lockPath;
        return true;
    }

    const QByteArray native = QFile::encodeName(lockPath);
    // A holder that releases removes the file; a file found locked but then gone or replaced
    // belonged to that holder, so the lock is taken again on the file that is there now.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // O_NOFOLLOW turns a symbolic link into ELOOP, O_NONBLOCK keeps a FIFO from stalling the
        // open, and O_CLOEXEC keeps a started program from inheriting the descriptor and the lock
        // with it.
        constexpr int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        int fd = ::open(native.constData(), O_RDWR | O_CREAT | flags, 0600);
        int e = errno;
        if (fd < 0 && e == EACCES) {
            fd = ::open(native.constData(), O_RDONLY | flags); // another user's lock file
            // ENOENT on the second try means there is no lock file to read, so the first error,
            // the refusal to create one, is the one to report.
            e = fd < 0 && errno != ENOENT ? errno : e;
        }
        if (fd < 0) {
            err = e == ELOOP ? Error(ErrorNumber::CannotOpen,
                                     QCoreApplication::translate(
                                         "BookLock", "'%1' is a symbolic link, not the lock of "
                                                     "the address book '%2'; it was left as it "
                                                     "is and the book was not opened.")
                                         .arg(Native(lockPath), Native(bookPath)))
                             : CannotLock(bookPath, lockPath, e);
            return false;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            err = Error(ErrorNumber::CannotOpen,
                        QCoreApplication::translate(
                            "BookLock", "'%1' is not the lock file of the address book '%2'; it "
                                        "was left as it is and the book was not opened.")
                            .arg(Native(lockPath), Native(bookPath)));
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            if (e == EWOULDBLOCK || e == EAGAIN) {
                // The holder names itself just after it takes the lock: a holder that has not
                // yet done so gets a moment to.
                QString described = DescribeHolder(fd);
                // At most 20 waits of 10 ms, about 0.2 s, with the registry mutex held all the
                // while.
                for (int wait = 0; described.isEmpty() && wait < 20; ++wait) {
                    ::usleep(10000);
                    described = DescribeHolder(fd);
                }
                err = InUse(bookPath, described);
            } else {
                err = CannotLock(bookPath, lockPath, e);
            }
            ::close(fd);
            return false;
        }
        // Compared only after the flock succeeded: between open and flock the old holder may have
        // unlinked the file, and a lock on a nameless file would keep nobody out.
        struct stat named {};
        if (::lstat(native.constData(), &named) != 0 || !SameFile(named, opened)) {
            ::close(fd);
            continue;
        }
        const QByteArray text =
            QByteArray::number(qint64(::getpid())) + '\n' + holder.toUtf8() + '\n';
        // Emptied first so that a shorter text leaves no tail of the old one. Failure is ignored,
        // since the text only serves the other program's message; the flock is the lock.
        if (::ftruncate(fd, 0) == 0) {
            (void)!::pwrite(fd, text.constData(), size_t(text.size()), 0);
        }
        registry[lockPath] = Held{fd, 1, ::getpid()};
        key_ = lockPath;
        return true;
    }
    err = InUse(bookPath, QString());
    return false;
}

void BookLock::Release() {
    if (key_.isEmpty()) {
        return;
    }
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& registry = Registry();
    const auto it = registry.find(key_);
    if (it != registry.end() && --it->second.count <= 0) {
        // A forked child shares the open file, so its close leaves the parent's lock in force;
        // unlinking here would take the file away from the parent.
        if (it->second.owner == ::getpid()) {
            // Removed while still locked, so nobody can take the lock on a file that is gone.
            const QByteArray native = QFile::encodeName(key_);
            // The path is compared with the descriptor so that a file which has since taken the
            // name is not deleted.
            struct stat named {};
            struct stat opened {};
            if (::lstat(native.constData(), &named) == 0 && ::fstat(it->second.fd, &opened) == 0 &&
                SameFile(named, opened)) {
                ::unlink(native.constData());
            }
        }
        ::close(it->second.fd);
        registry.erase(it);
    }
    key_.clear();
}

} // namespace zuk
