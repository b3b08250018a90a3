/*
 * Checks address book files, opens them through SQLite, runs statements on them and turns SQLite
 * and system failures into texts for the user. A book opened for changes passes the file check,
 * then BookLock, then the connection setup with its write-ahead log, and last the schema step; a
 * book opened for reading takes no BookLock. Close undoes all of it, and each open calls it first.
 * Statements go through Prepare or PrepareCached, are bound and stepped, and end in a finalize or
 * in Release. Transaction adds a rollback for any scope left without a successful commit.
 */
#include "data/Database.h"

#include "data/Schema.h"
#include "data/TextRules.h"
#include "data/WriteFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk {

namespace {

// Null selects SQLite's default file layer. Only the pointer is kept, so the name given to
// SetVfsForTests must outlive every later open.
const char* vfsForTests = nullptr;

QString FileText(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Binds the list in order and stops at the first failure. SQLite counts parameters from 1, so
// params[0] goes to parameter 1; a list longer than the statement's parameters fails with SQLite's
// range error.
bool BindValues(sqlite3_stmt* stmt, const QVariantList& params, QString* why) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        int rc = SQLITE_OK;
        const int n = i + 1;
        // Tested before the type, so that a typed variant without a value is stored as NULL and
        // not as 0 or an empty text.
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(stmt, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, n, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, n, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, n, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone
                // before the statement is stepped.
                rc = sqlite3_bind_blob(stmt, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // Strings and every type not named above are stored in their text form, encoded as
            // UTF-8.
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            *why = QString::fromUtf8(sqlite3_errstr(rc));
            return false;
        }
    }
    return true;
}

} // namespace

// The system's reason for a failed write that the user can act on (a full disk, the file-size
// limit), or 0. A write cut short by the file-size limit leaves no errno behind in SQLite, but
// the limit's signal does.
static int WriteCause(sqlite3* handle, int resultCode) {
    // An extended code keeps its primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xff is 10, SQLITE_IOERR.
    const int primary = resultCode & 0xff;
    if (primary != SQLITE_FULL && primary != SQLITE_IOERR) {
        return 0;
    }
    const int err = sqlite3_system_errno(handle);
    if (err == ENOSPC || err == EDQUOT || err == EFBIG) {
        return err;
    }
    // For an I/O error the limit's signal outweighs whatever other errno was left; for SQLITE_FULL
    // it counts only when errno is 0.
    if (FileSizeLimitReached() && (err == 0 || primary == SQLITE_IOERR)) {
        return EFBIG;
    }
    // SQLITE_FULL without a more exact cause is taken as a full disk. An I/O error without one
    // gives 0, which sends the callers on to SqliteError's general text.
    return primary == SQLITE_FULL ? ENOSPC : 0;
}

// Chooses by the primary code, but the constraint case needs the extended one: with a bare
// SQLITE_CONSTRAINT a key already taken would be reported as RuleViolation. That is why each
// connection has extended codes switched on. The detail is added in brackets, except in the
// default case, where it is the whole text.
Error SqliteError(int resultCode, const QString& detail) {
    const int primary = resultCode & 0xff;
    const QString tail = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    switch (primary) {
    case SQLITE_FULL:
        return Error(ErrorNumber::DiskFull,
                     QCoreApplication::translate(
                         "Database", "The disk is full: the address book could not be written. "
                                     "Free some space and try again.") +
                         tail);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(ErrorNumber::Locked,
                     QCoreApplication::translate(
                         "Database", "The address book is busy: another program is using it. "
                                     "Try again in a moment.") +
                         tail);
    case SQLITE_READONLY:
        return Error(ErrorNumber::ReadOnly,
                     QCoreApplication::translate(
                         "Database", "The address book can only be read, not changed.") +
                         tail);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Error(
            ErrorNumber::Corrupt,
            QCoreApplication::translate(
                "Database", "The file is not an address book database, or it is damaged.") +
                tail);
    case SQLITE_CANTOPEN:
        return Error(ErrorNumber::CannotOpen,
                     QCoreApplication::translate("Database", "The file could not be opened.") +
                         tail);
    case SQLITE_IOERR:
        return Error(ErrorNumber::DiskError,
                     QCoreApplication::translate(
                         "Database", "A disk error stopped the address book from being read or "
                                     "written.") +
                         tail);
    case SQLITE_CONSTRAINT:
        // Only a key that is already taken is a duplicate; a rule or a trigger refused others.
        if (resultCode == SQLITE_CONSTRAINT_PRIMARYKEY || resultCode == SQLITE_CONSTRAINT_UNIQUE ||
            resultCode == SQLITE_CONSTRAINT_ROWID) {
            return Error(ErrorNumber::DuplicateKey,
                         QCoreApplication::translate(
                             "Database", "The change would create a duplicate record.") +
                             tail);
        }
        return Error(ErrorNumber::RuleViolation,
                     QCoreApplication::translate(
                         "Database", "The change was refused by a rule of the address book.") +
                         tail);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Error(ErrorNumber::CannotOpen,
                     QCoreApplication::translate("Database",
                                                 "Permission to use the address book was denied.") +
                         tail);
    default:
        return Error(ErrorNumber::Generic,
                     detail.isEmpty() ? QString::fromUtf8(sqlite3_errstr(resultCode)) : detail);
    }
}

// The error of a raw handle's failing call, naming the system's reason where it is one.
static Error HandleError(sqlite3* handle, int resultCode, const QString& path) {
    // The handle is null when SQLite had no memory for a connection; then only the code can be put
    // into words. Otherwise the message is read from the handle, so this must run before the
    // handle is closed or used again.
    if (handle) {
        if (const int err = WriteCause(handle, resultCode)) {
            return WriteFailure(err, path);
        }
    }
    return SqliteError(resultCode, handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                          : QString::fromUtf8(sqlite3_errstr(resultCode)));
}

// e as it stands when it already names the file and its cause, else within the text
// (whose %1 is the file and %2 e's description).
static Error Within(const Error& e, const QString& text, const QString& path) {
    if (e.Number == ErrorNumber::DiskFull || e.Number == ErrorNumber::FileTooLarge) {
        return e;
    }
    // Both values are filled in by one arg call, so a file name that itself contains "%2" is not
    // taken for the second placeholder.
    return Error(e.Number, text.arg(QDir::toNativeSeparators(path), e.Description));
}

Database::~Database() {
    Close();
}

// Gives the reason of the connection's latest failing call. SQLite keeps only the last message, so
// callers ask before they finalize or reset the statement or make another call.
Error Database::LastError(int resultCode) const {
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                            : QString::fromUtf8(sqlite3_errstr(resultCode));
    if (db_) {
        if (const int err = WriteCause(db_, resultCode)) {
            return WriteFailure(err, path_);
        }
    }
    return SqliteError(resultCode, msg);
}

namespace {

QString NotABookText(const QString& path) {
    return QCoreApplication::translate(
               "Database", "The file '%1' is not an address book database, or it is damaged.")
        .arg(FileText(path));
}

// Checks that the folder exists and the file is a regular, readable file; the first error
// the user would need to know about.
bool CheckPlace(const QString& path, Error* err) {
    const QFileInfo file(path);
    const QFileInfo dir(file.absolutePath());
    // The folder is tested before the file, so that a mistyped folder is reported as a bad path
    // and not as a missing file.
    if (path.isEmpty() || !dir.exists() || !dir.isDir()) {
        *err = Error(ErrorNumber::InvalidPath,
                     QCoreApplication::translate(
                         "Database", "'%1' is not a valid path. Make sure that the path name is "
                                     "spelled correctly and that the folder exists.")
                         .arg(FileText(path)));
        return false;
    }
    if (!file.exists()) {
        *err = Error(ErrorNumber::FileNotFound,
                     QCoreApplication::translate("Database", "Could not find file '%1'.")
                         .arg(FileText(path)));
        return false;
    }
    if (file.isDir()) {
        *err = Error(
            ErrorNumber::CannotOpen,
            QCoreApplication::translate("Database", "'%1' is a folder, not an address book file.")
                .arg(FileText(path)));
        return false;
    }
    return true;
}

// The size of the book's write-ahead log beside it, 0 when there is none.
qint64 WalSize(const QString& path) {
    struct stat st {};
    const QByteArray wal = QFile::encodeName(path + QStringLiteral("-wal"));
    // Any failure of stat counts as "no log", and so does something at that name that is not a
    // regular file. Callers take 0 to mean that the main file holds everything.
    return ::stat(wal.constData(), &st) == 0 && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

// A URI that opens the file read-only and, with immutable, without locks, without the log
// and without any file of its own beside it.
QByteArray ReadOnlyUri(const QString& path, bool immutable) {
    // Encoding keeps a '?' or '#' in a name from ending the path: /books/a?b.mdb becomes
    // file:/books/a%3Fb.mdb?mode=ro. Slashes are left as they are.
    QByteArray uri = "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/");
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    return uri;
}

// Before SQLite's first use: no count of the memory it takes (a lock around every
// allocation for a figure nobody reads).
void ConfigureSqlite() {
    // SQLite takes this setting only before it is initialised. The static makes the call happen
    // once, on the first open in the process; a refusal changes nothing but the saving.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
}

int OpenReadOnly(const QString& path, bool immutable, sqlite3** handle) {
    ConfigureSqlite();
    // A connection is used by one thread only: it needs no lock of its own.
    const int rc =
        sqlite3_open_v2(ReadOnlyUri(path, immutable).constData(), handle,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, vfsForTests);
    // SQLite usually hands back a connection even when the open fails, and it carries the error
    // text; the caller must close it in either case. A successful open has not yet read the file,
    // so damage shows only at the first query.
    if (*handle) {
        sqlite3_extended_result_codes(*handle, 1);
    }
    return rc;
}

// The first column of the first row of a query on a raw handle.
int QueryInt(sqlite3* handle, const char* sql, qint64* value) {
    sqlite3_stmt* stmt = nullptr;
    // The value is set only when the result is SQLITE_OK, and a query without rows gives 0. An
    // SQLITE_ROW or SQLITE_DONE is turned into SQLITE_OK, so callers have a single code to test.
    int rc = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            *value = sqlite3_column_int64(stmt, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            *value = 0;
            rc = SQLITE_OK;
        }
    }
    // Also reached when the prepare failed: the statement is then null, and finalizing null does
    // nothing.
    sqlite3_finalize(stmt);
    return rc;
}

Error NewerBook(const QString& path) {
    return Error(ErrorNumber::NewerSchema,
                 QCoreApplication::translate(
                     "Database", "The address book '%1' was made by a newer version of the "
                                 "program and cannot be opened by this one.")
                     .arg(FileText(path)));
}

// The tables and the version of a file that SQLite reads; false with the reason.
bool CheckContent(sqlite3* handle, const QString& path, Error* err) {
    qint64 tables = 0;
    int rc = QueryInt(handle,
                      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                      "('Person', 'Business', 'Dependent')",
                      &tables);
    if (rc != SQLITE_OK) {
        // Damage gets the fixed "not an address book" text; any other failure keeps its number and
        // is wrapped with the file's name.
        const Error e = HandleError(handle, rc, path);
        *err = e.Number == ErrorNumber::Corrupt
                   ? Error(ErrorNumber::Corrupt, NotABookText(path))
                   : Within(e,
                            QCoreApplication::translate("Database",
                                                        "The file '%1' could not be read: %2"),
                            path);
        return false;
    }
    // A table name occurs once in a database, so 3 means that all of them are there; a file with
    // just a Person table counts 1 and is refused.
    if (tables != 3) {
        *err = Error(ErrorNumber::NotABook,
                     QCoreApplication::translate(
                         "Database", "The file '%1' is a database of another program, not an "
                                     "address book. It was left as it is.")
                         .arg(FileText(path)));
        return false;
    }
    qint64 version = 0;
    rc = QueryInt(handle, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK) {
        *err = HandleError(handle, rc, path);
        return false;
    }
    // Only a higher number is refused. An older book passes here, and Open hands it to
    // Schema::CheckAndUpgrade.
    if (version > Schema::Version) {
        *err = NewerBook(path);
        return false;
    }
    return true;
}

} // namespace

bool CheckBookFile(const QString& path, Error* error) {
    Error local;
    Error& err = error ? *error : local;
    err.Clear();
    // The checks run from cheap to costly: the path, then the raw header, then a query through
    // SQLite. Each one spares the next from input it would report less clearly.
    if (!CheckPlace(path, &err)) {
        return false;
    }
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // Non-blocking, so that a FIFO or a device named like the book cannot hold the program.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int e = errno;
        err = e == EACCES || e == EPERM
                  ? Error(ErrorNumber::CannotOpen,
                          QCoreApplication::translate(
                              "Database", "The file '%1' cannot be read: permission denied.")
                              .arg(FileText(path)))
                  : Error(ErrorNumber::CannotOpen,
                          QCoreApplication::translate("Database",
                                                      "The file '%1' could not be opened: %2")
                              .arg(FileText(path), QString::fromLocal8Bit(std::strerror(e))));
        return false;
    }
    struct stat st {};
    char header[100] = {};
    ssize_t got = 0;
    // Asked of the open descriptor, not of the path, so the answer holds for the very file whose
    // header is read.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && st.st_size > 0) {
        got = ::pread(fd, header, sizeof header, 0);
    }
    ::close(fd);
    if (!regular) {
        err = Error(ErrorNumber::CannotOpen,
                    QCoreApplication::translate(
                        "Database", "'%1' is not a regular file, so it cannot be an address book. "
                                    "It was left as it is.")
                        .arg(FileText(path)));
        return false;
    }
    // An empty file with a log beside it is a book whose first changes were never copied
    // into it; SQLite reads them from the log.
    const qint64 wal = WalSize(path);
    if (st.st_size == 0 && wal == 0) {
        err = Error(ErrorNumber::NotABook,
                    QCoreApplication::translate(
                        "Database", "The file '%1' is empty, not an address book. It was left as "
                                    "it is.")
                        .arg(FileText(path)));
        return false;
    }
    // The array's size is 16 with its closing zero, which belongs to the header's signature too,
    // so memcmp compares all 16 bytes.
    static const char magic[] = "SQLite format 3";
    // A database header is 100 bytes long, so a 60-byte file is refused whatever it begins with.
    // Size 0 gets past this test only when a log exists.
    if (st.st_size > 0 &&
        (got < ssize_t(sizeof header) || std::memcmp(header, magic, sizeof magic) != 0)) {
        err = Error(ErrorNumber::Corrupt, NotABookText(path));
        return false;
    }

    // Read without locks or files of its own, unless a log holds changes the file lacks.
    sqlite3* handle = nullptr;
    // Immutable mode ignores a log, so it is the first choice only when there is none. With a log
    // the normal read-only mode is tried first, and immutable mode is the fallback if that open
    // fails.
    int rc = OpenReadOnly(path, wal == 0, &handle);
    if (rc != SQLITE_OK && wal > 0) {
        sqlite3_close_v2(handle);
        handle = nullptr;
        rc = OpenReadOnly(path, true, &handle);
    }
    bool ok = false;
    if (rc != SQLITE_OK) {
        const Error e = HandleError(handle, rc, path);
        err = Within(
            e, QCoreApplication::translate("Database", "The file '%1' could not be opened: %2"),
            path);
    } else {
        // Set before the first query, so a writer's short lock is waited out and not reported as a
        // busy book.
        sqlite3_busy_timeout(handle, Database::DefaultBusyTimeoutMs);
        ok = CheckContent(handle, path, &err);
    }
    sqlite3_close_v2(handle);
    return ok;
}

bool Database::Open(const QString& path, Error* error) {
    Error local;
    Error& err = error ? *error : local;
    if (!OpenLocked(path, &CheckBookFile, &err)) {
        return false;
    }
    // Runs with the lock and the connection already in place, since it may change the book. On
    // failure Close gives up both, and the object is left without a book.
    if (!Schema::CheckAndUpgrade(*this, &err)) {
        Close();
        return false;
    }
    return true;
}

bool Database::OpenNew(const QString& path, Error* error) {
    Error local;
    // Checks only the place, so the file must exist but may be empty, which CheckBookFile would
    // refuse. No schema step follows here.
    return OpenLocked(path, &CheckPlace, error ? error : &local);
}

bool Database::OpenLocked(const QString& path, bool (*check)(const QString&, Error*),
                          Error* error) {
    // Whatever was open is closed first, so a failed open leaves no book open, not the former one.
    // The error pointer must not be null here; both callers see to that.
    Close();
    error->Clear();
    if (!check(path, error)) {
        return false;
    }
    // The check came before the lock, so no lock file is made beside a path that fails it. The
    // lock stays in a local until the connection is open: if OpenHandle fails, the local's
    // destructor releases it.
    BookLock lock;
    if (!lock.Acquire(path, error) || !OpenHandle(path, error)) {
        return false;
    }
    lock_ = std::move(lock);
    return true;
}

bool Database::OpenHandle(const QString& path, Error* error) {
    Error& err = *error;
    const QFileInfo file(path);
    const QFileInfo dir(file.absolutePath());
    const QByteArray native = QFile::encodeName(file.absoluteFilePath());
    if (::access(native.constData(), R_OK) != 0) {
        err = Error(ErrorNumber::CannotOpen,
                    QCoreApplication::translate("Database",
                                                "The file '%1' cannot be read: permission denied.")
                        .arg(FileText(path)));
        return false;
    }

    sqlite3* handle = nullptr;
    // Read-write without the create flag: a missing file is never made here. A connection is
    // used by one thread only: it needs no lock of its own.
    ConfigureSqlite();
    int rc = sqlite3_open_v2(native.constData(), &handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfsForTests);
    // Every failure after the open leaves through here. The error is complete before the call, so
    // closing the handle cannot take its message away.
    auto fail = [&](const Error& e) {
        err = e;
        sqlite3_close_v2(handle);
        return false;
    };
    if (rc != SQLITE_OK) {
        return fail(
            Within(HandleError(handle, rc, path),
                   QCoreApplication::translate("Database", "The file '%1' could not be opened: %2"),
                   path));
    }
    sqlite3_extended_result_codes(handle, 1);
    // Such functions belong to one connection, so OpenForReading has to register them again for
    // its own.
    if (Error e; !RegisterTextFunctions(handle, &e)) {
        return fail(e);
    }
    // Asked for read-write access, SQLite quietly falls back to reading when the file cannot be
    // written, and the open still succeeds; only this question reveals it.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        // The errno is looked at only when access has just failed; EROFS tells a read-only disk
        // from missing rights on the file.
        const bool readOnlyDisk = ::access(native.constData(), W_OK) != 0 && errno == EROFS;
        return fail(
            Error(ErrorNumber::ReadOnly,
                  (readOnlyDisk ? QCoreApplication::translate(
                                      "Database", "The address book '%1' cannot be opened for "
                                                  "changes: the disk it is on can only be read.")
                                : QCoreApplication::translate(
                                      "Database", "The address book '%1' cannot be opened for "
                                                  "changes: the file can only be read, not "
                                                  "written to. Check that you may write to it."))
                      .arg(FileText(path))));
    }
    sqlite3_busy_timeout(handle, DefaultBusyTimeoutMs);

    // Runs one statement up to its first row and counts both a row and an empty result as success.
    // The first column is handed out only if the caller wants it.
    auto pragma = [&](const char* sql, QString* firstValue) -> int {
        sqlite3_stmt* stmt = nullptr;
        int r = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
        if (r == SQLITE_OK) {
            r = sqlite3_step(stmt);
            if (r == SQLITE_ROW) {
                if (firstValue) {
                    *firstValue = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                }
                r = SQLITE_OK;
            } else if (r == SQLITE_DONE) {
                r = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return r;
    };

    // The program keeps its working files (-wal, -shm) beside the book.
    const QByteArray folder = QFile::encodeName(dir.absoluteFilePath());
    const Error folderError(
        ErrorNumber::ReadOnly,
        QCoreApplication::translate(
            "Database", "The folder '%1' cannot be written to, so the address book '%2' could "
                        "not be opened for changes. Check that you may write to the folder.")
            .arg(FileText(dir.absoluteFilePath()), FileText(path)));

    // Reading the schema tells a database from any other file.
    rc = pragma("SELECT count(*) FROM sqlite_master", nullptr);
    if (rc != SQLITE_OK) {
        Error e = HandleError(handle, rc, path);
        if (e.Number == ErrorNumber::Corrupt) {
            // Only the description is replaced; the number stays Corrupt.
            e.Description = NotABookText(path);
        } else if ((e.Number == ErrorNumber::ReadOnly || e.Number == ErrorNumber::CannotOpen) &&
                   ::access(folder.constData(), W_OK) != 0) {
            e = folderError;
        } else {
            e = Within(
                e, QCoreApplication::translate("Database", "The file '%1' could not be read: %2"),
                path);
        }
        return fail(e);
    }

    QString mode;
    rc = pragma("PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK || mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        // If the mode stayed another one though the call succeeded and the folder can be written
        // to, the book is used in the mode it has.
        if (rc != SQLITE_OK || ::access(folder.constData(), W_OK) != 0) {
            return fail(folderError);
        }
    }
    // A saved record must survive a power cut.
    pragma("PRAGMA synchronous=FULL", nullptr);

    // The members are set only after the last step that can fail, so a failed open leaves them
    // cleared.
    db_ = handle;
    path_ = file.absoluteFilePath();
    return true;
}

bool Database::OpenForReading(const QString& path, Error* error) {
    // Takes no BookLock, so a book can be read while another program holds it for changes; lock_
    // stays empty.
    Close();
    Error local;
    Error& err = error ? *error : local;
    err.Clear();
    if (!CheckBookFile(path, &err)) {
        return false;
    }
    sqlite3* handle = nullptr;
    int rc = OpenReadOnly(path, false, &handle);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(handle, DefaultBusyTimeoutMs);
        // The open alone touches neither the file nor its log. This query makes SQLite do so now,
        // so that a failure shows while the fallback below can still help.
        rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    // A book in a folder this user cannot write has no room for the reader's shared-memory
    // file; with no log beside it, nobody is changing it, and it is read as it lies.
    const int primary = rc & 0xff;
    // All the conditions are needed: immutable mode would miss changes in a log, and it is right
    // only for a file that nobody writes meanwhile.
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && WalSize(path) == 0 &&
        ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0) {
        sqlite3_close_v2(handle);
        handle = nullptr;
        rc = OpenReadOnly(path, true, &handle);
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                              nullptr);
        }
    }
    qint64 version = 0;
    if (rc == SQLITE_OK) {
        rc = QueryInt(handle, "PRAGMA user_version", &version);
    }
    if (rc != SQLITE_OK) {
        err = Within(
            HandleError(handle, rc, path),
            QCoreApplication::translate("Database", "The address book '%1' could not be read: %2"),
            path);
        sqlite3_close_v2(handle);
        return false;
    }
    // Read again on this connection, because the file may have changed since CheckBookFile closed
    // its own.
    if (version > Schema::Version) {
        err = NewerBook(path);
        sqlite3_close_v2(handle);
        return false;
    }
    if (Error e; !RegisterTextFunctions(handle, &e)) {
        err = e;
        sqlite3_close_v2(handle);
        return false;
    }
    db_ = handle;
    path_ = QFileInfo(path).absoluteFilePath();
    return true;
}

void Database::Close() {
    // The cached statements go first, because sqlite3_close_v2 keeps a connection alive until its
    // last statement is finalized. The lock goes last, so that no other process gets in while this
    // connection is still finishing its work on the files. With nothing open, every step does
    // nothing.
    ClearStatementCache();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    path_.clear();
    lock_.Release();
}

void Database::SetVfsForTests(const char* vfsName) {
    vfsForTests = vfsName;
}

void Database::SetBusyTimeout(int ms) {
    // Without a book this has no effect, and the next open starts again from DefaultBusyTimeoutMs.
    if (db_) {
        sqlite3_busy_timeout(db_, ms);
    }
}

// The statement belongs to the caller, who ends it with sqlite3_finalize or Release before Close.
// A null result means failure, with the reason in error if one was given.
sqlite3_stmt* Database::Prepare(const QString& sql, const QVariantList& params, Error* error) {
    if (error) {
        error->Clear();
    }
    if (!db_) {
        if (error) {
            *error = Error(ErrorNumber::InvalidOperation,
                           QCoreApplication::translate("Database", "No address book is open."));
        }
        return nullptr;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // SQLite compiles only the first statement of the text and ignores the rest; several at once
    // need ExecuteScript.
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (error) {
            *error = LastError(rc);
        }
        return nullptr;
    }
    if (!Bind(stmt, params, error)) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

namespace {
// The most statements kept compiled per Database; further ones borrowed at the same time work but
// are not kept.
constexpr size_t StatementCacheSize = 24;
} // namespace

sqlite3_stmt* Database::PrepareCached(const QString& sql, const QVariantList& params,
                                      Error* error) {
    if (error) {
        error->Clear();
    }
    for (CachedStatement& cached : statements_) {
        // The text must match exactly, so values belong in params and not in the SQL. A borrowed
        // statement is passed over: when a query runs inside a loop over the same query, the inner
        // one gets a statement of its own and the outer one keeps its position.
        if (!cached.inUse && cached.sql == sql) {
            if (!Bind(cached.stmt, params, error)) {
                // The values bound before the failure are dropped; the statement was not yet
                // marked as borrowed, so it stays available.
                sqlite3_clear_bindings(cached.stmt);
                return nullptr;
            }
            cached.inUse = true;
            return cached.stmt;
        }
    }
    sqlite3_stmt* stmt = Prepare(sql, params, error);
    if (!stmt) {
        return nullptr;
    }
    if (statements_.size() >= StatementCacheSize) {
        // Make room by dropping the oldest statement that is not borrowed.
        for (auto it = statements_.begin(); it != statements_.end(); ++it) {
            // New entries go to the end, so the first free one is the oldest by entry, not by last
            // use. A borrowed one must stay, as its borrower still steps it.
            if (!it->inUse) {
                sqlite3_finalize(it->stmt);
                statements_.erase(it);
                break;
            }
        }
    }
    // When all 24 are borrowed, nothing was dropped and the new statement stays outside the cache;
    // Release will not find it there and finalizes it.
    if (statements_.size() < StatementCacheSize) {
        statements_.push_back({sql, stmt, true});
    }
    return stmt;
}

void Database::Release(sqlite3_stmt* stmt) {
    if (!stmt) {
        return;
    }
    // Takes statements from PrepareCached and Prepare alike: one in the cache is made ready for
    // its next borrower, any other is finalized.
    for (CachedStatement& cached : statements_) {
        if (cached.stmt == stmt) {
            // A reset statement holds no read transaction and no values.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            cached.inUse = false;
            return;
        }
    }
    sqlite3_finalize(stmt);
}

void Database::ClearStatementCache() {
    for (CachedStatement& cached : statements_) {
        // Borrowed statements are finalized too, so one taken from PrepareCached must not be used
        // or released after Close.
        sqlite3_finalize(cached.stmt);
    }
    statements_.clear();
}

bool Database::Bind(sqlite3_stmt* stmt, const QVariantList& params, Error* error) {
    QString why;
    if (!BindValues(stmt, params, &why)) {
        if (error) {
            *error = Error(ErrorNumber::Generic, why);
        }
        return false;
    }
    return true;
}

bool Database::Execute(const QString& sql, const QVariantList& params, Error* error) {
    sqlite3_stmt* stmt = Prepare(sql, params, error);
    if (!stmt) {
        return false;
    }
    int rc = SQLITE_OK;
    // Steps to the end and drops the rows, so a statement that returns some also runs to
    // completion.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    // The error is fetched before the finalize below, while the connection still has this step's
    // message.
    if (!ok && error) {
        *error = LastError(rc);
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool Database::ExecuteScript(const QString& sql, Error* error) {
    Error local;
    Error& err = error ? *error : local;
    err.Clear();
    if (!db_) {
        err = Error(ErrorNumber::InvalidOperation,
                    QCoreApplication::translate("Database", "No address book is open."));
        return false;
    }
    char* message = nullptr;
    // The statements run one after another, up to the first that fails. Those before it keep their
    // effect unless the script or the caller has a transaction open.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        err = SqliteError(rc, QString::fromUtf8(message ? message : sqlite3_errstr(rc)));
        // SQLite allocated the message, so SQLite must free it, and only after its text was copied
        // into the error.
        sqlite3_free(message);
        return false;
    }
    return true;
}

QVariant Database::Scalar(const QString& sql, const QVariantList& params, Error* error) {
    sqlite3_stmt* stmt = Prepare(sql, params, error);
    if (!stmt) {
        return {};
    }
    // Stays empty when there is no row, when the value is NULL and when the step fails; only the
    // error tells the last case from the others.
    QVariant result;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        result = ColumnValue(stmt, 0);
    } else if (rc != SQLITE_DONE && error) {
        *error = LastError(rc);
    }
    sqlite3_finalize(stmt);
    return result;
}

bool Database::IntegerColumn(const QString& sql, const QVariantList& params,
                             std::vector<qint64>* out, Error* error) {
    out->clear();
    sqlite3_stmt* stmt = PrepareCached(sql, params, error);
    if (!stmt) {
        return false;
    }
    int rc = SQLITE_OK;
    // Reads the first column alone; SQLite turns a NULL into 0 here.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        out->push_back(sqlite3_column_int64(stmt, 0));
    }
    if (rc != SQLITE_DONE) {
        if (error) {
            *error = LastError(rc);
        }
        // A failure halfway leaves an empty list, so a partial result cannot be mistaken for the
        // whole.
        out->clear();
    }
    // Reached after success and failure alike; without it the statement would stay marked as
    // borrowed and could keep its read transaction open.
    Release(stmt);
    return rc == SQLITE_DONE;
}

QString Database::QuoteIdentifier(const QString& name) {
    QString q = name;
    // A quote inside a quoted name is written twice: a"b becomes "a""b". This is for names of
    // tables and columns; values go through params.
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QVariant Database::ColumnValue(sqlite3_stmt* stmt, int column) {
    // Asks for the stored type before reading the value, since SQLite's read functions may convert
    // it. The result is a copy, so it outlives the statement's next step.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                              sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        return {};
    }
}

bool Database::BeginTransaction(Error* error) {
    // IMMEDIATE takes the write lock at once, so a busy book is reported here and not at the first
    // change in the middle of the work.
    return Execute(QStringLiteral("BEGIN IMMEDIATE"), error);
}
bool Database::Commit(Error* error) {
    return Execute(QStringLiteral("COMMIT"), error);
}
bool Database::Rollback(Error* error) {
    return Execute(QStringLiteral("ROLLBACK"), error);
}
bool Database::InTransaction() const {
    // SQLite turns autocommit off from BEGIN until COMMIT or ROLLBACK.
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

Transaction::~Transaction() {
    // Both tests are needed: after some errors, such as a full disk, SQLite may have rolled back
    // by itself, and a second ROLLBACK would fail.
    if (active_ && db_.InTransaction()) {
        db_.Rollback(nullptr);
    }
}

bool Transaction::Begin(Error* error) {
    // If BEGIN fails because a transaction is already open, active_ stays false and the destructor
    // leaves that outer transaction alone.
    active_ = db_.BeginTransaction(error);
    return active_;
}

bool Transaction::Commit(Error* error) {
    if (!active_) {
        if (error) {
            *error = Error(ErrorNumber::InvalidOperation,
                           QCoreApplication::translate("Database", "No transaction is open."));
        }
        return false;
    }
    // A COMMIT refused as busy leaves the transaction open and active_ true, so the caller may
    // call Commit again.
    if (!db_.Commit(error)) {
        return false; // the destructor rolls back
    }
    active_ = false;
    return true;
}

} // namespace zuk
