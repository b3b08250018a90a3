/*
 * Serves settings from a private scratch copy held by QSettings and keeps that copy in step with
 * the user's file. Every read, save and question about problems first goes through Refresh, which
 * compares the file's stamp with the last one taken and, after a change, checks the text and hands
 * it to Reload. A save changes the scratch copy under a lock and then puts its bytes in place of
 * the file, unless problem_ says that the file must be left alone. The scratch copy, stamp and
 * problem text are mutable because reading a setting can renew them.
 */
#include "app/SettingsStore.h"

#include "data/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk {

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The file as the user knows it, and where its link leads.
QString Named(const QString& path, const QString& target) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == target
               ? QStringLiteral("'%1'").arg(Native(path))
               : QCoreApplication::translate("SettingsStore", "'%1' (a link to '%2')")
                     .arg(Native(path), Native(target));
}

// Begins with a space because it is appended to a finished sentence in each problem text.
QString GoesOn() {
    return QCoreApplication::translate(
        "SettingsStore",
        " It was left as it is. The program goes on with its default settings; what you change "
        "is kept until the program ends, but not saved.");
}

// Accepts more than EncodeName produces: QSettings writes the slashes below the group as
// backslashes in an INI file and uses percent signs for its own escapes.
bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-' || c == '%' || c == '\\' || c == '/';
}

// Reads a whole regular file without blocking on anything that is not one.
bool ReadFile(const QByteArray& native, QByteArray* text, int* err) {
    // O_NONBLOCK keeps the open from waiting for a writer on a named pipe, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *err = errno;
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that arrives before any data was read is no error; the read is simply repeated.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            *err = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        text->append(buffer, n);
    }
    ::close(fd);
    return true;
}

// Where the working copy lives: a folder in memory where there is one, since the copy is
// rewritten at every save and needs no disk.
QString ScratchFolder() {
    for (const QString& folder :
         {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/dev/shm")}) {
        // Creating a file in a folder takes both write and search permission. The first folder
        // that grants them wins, and the ordinary temporary folder is the fallback.
        if (!folder.isEmpty() &&
            ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0) {
            return folder;
        }
    }
    return QDir::tempPath();
}

} // namespace

QString SettingsStore::DefaultPath() {
    const QString fromEnv = qEnvironmentVariable("QUORVANE_SETTINGS");
    if (!fromEnv.isEmpty()) {
        return fromEnv;
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/quorvane/settings.ini");
}

SettingsStore::SettingsStore(const QString& path)
    : path_(path), scratch_(std::make_unique<QTemporaryDir>(
                       ScratchFolder() + QStringLiteral("/quorvane-settings-XXXXXX"))) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An empty working copy is made first, because Refresh loads nothing when the file is missing
    // or refused, and settings then have to read as their defaults.
    Reload({});
    Refresh();
}

SettingsStore::~SettingsStore() {
    // The QSettings destructor writes out pending changes, for which the folder must still exist.
    settings_.reset(); // before its folder goes
}

QString SettingsStore::Problem() const {
    Refresh();
    return problem_;
}

// Decides whether a file may be loaded and later replaced, so one line that does not fit refuses
// the whole text. Empty text passes, and values are not examined.
bool SettingsStore::IsSettingsText(const QByteArray& text) {
    if (text.contains('\0')) {
        return false;
    }
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) {
            end = text.size();
        }
        // Trimming also removes the carriage return of a CRLF line end.
        const QByteArray line = text.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) {
            continue;
        }
        if (line.startsWith('[') && line.endsWith(']')) {
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Refuses a line without an equals sign, such as "hello", and one with nothing before it,
        // such as "=x".
        if (equals <= 0) {
            return false;
        }
        // "Defaults\Size=3" passes, while "my size=3" fails because of the space in its key.
        const QByteArray key = line.left(equals).trimmed();
        if (key.isEmpty() || !std::all_of(key.begin(), key.end(), IsKeyCharacter)) {
            return false;
        }
    }
    return true;
}

// Expects text that IsSettingsText has accepted, or none. When writing or parsing fails it returns
// false, but the old copy is already gone by then.
bool SettingsStore::Reload(const QByteArray& text) const {
    if (!scratch_->isValid()) {
        return false;
    }
    const QString previous = settings_ ? settings_->fileName() : QString();
    // The old object is closed before its file is removed, as its destructor could otherwise write
    // that file again.
    settings_.reset();
    // A new name each time, so no cached reading of an earlier copy is taken for this one.
    const QString copy = scratch_->filePath(QStringLiteral("settings-%1.ini").arg(++copies_));
    QFile out(copy);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    out.close();
    if (!previous.isEmpty()) {
        QFile::remove(previous);
    }
    settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    // QSettings parses the file when it is constructed, so a format error already shows in its
    // status here.
    return written && settings_->status() == QSettings::NoError;
}

void SettingsStore::Refresh() const {
    QString target;
    Error error;
    if (!AtomicFile::ResolveLinks(path_, &target, &error)) {
        problem_ = error.Description + GoesOn();
        return;
    }
    const QByteArray native = QFile::encodeName(target);
    struct stat st {};
    Stamp now;
    if (::stat(native.constData(), &st) == 0) {
        now = {true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
               qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    } else if (errno != ENOENT) {
        // No stamp is taken on this path, so the next call tries the file again.
        problem_ =
            QCoreApplication::translate("SettingsStore", "The settings file %1 cannot be read: %2.")
                .arg(Named(path_, target), QString::fromLocal8Bit(std::strerror(errno))) +
            GoesOn();
        return;
    }
    // A default Stamp equals that of a missing file, so everTaken_ is needed to tell "not looked
    // yet" from "looked, and there was none".
    if (everTaken_ && now == taken_) {
        return;
    }
    everTaken_ = true;
    // Recorded before the file is read, so a change during the read shows as a new stamp next
    // time. A refused file is also not read again until it changes, and its problem text stays.
    taken_ = now;
    // The working copy is not emptied here, so after the file is deleted the values already read
    // remain, and the next save writes them all back.
    if (!now.exists) {
        problem_.clear(); // a new file is made at the first save
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        problem_ =
            QCoreApplication::translate("SettingsStore", "The settings file %1 is not a file.")
                .arg(Named(path_, target)) +
            GoesOn();
        return;
    }
    QByteArray text;
    int err = 0;
    if (!ReadFile(native, &text, &err)) {
        problem_ =
            QCoreApplication::translate("SettingsStore", "The settings file %1 cannot be read: %2.")
                .arg(Named(path_, target), QString::fromLocal8Bit(std::strerror(err))) +
            GoesOn();
        return;
    }
    // The order matters: text that fails the check never reaches Reload, so the working copy keeps
    // the values it had.
    if (!IsSettingsText(text) || !Reload(text)) {
        problem_ = QCoreApplication::translate("SettingsStore",
                                               "The settings file %1 does not hold settings "
                                               "this program can read.")
                       .arg(Named(path_, target)) +
                   GoesOn();
        return;
    }
    problem_.clear();
}

// Every byte outside letters, digits, '-' and '.' becomes '_' and two hex digits, so a name can
// hold no group separator, no key/value syntax and no path. The empty name is a lone '_', which
// no encoded name can be.
QString SettingsStore::EncodeName(const QString& name) {
    if (name.isEmpty()) {
        return QStringLiteral("_");
    }
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray utf8 = name.toUtf8();
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        // Where char is signed, a byte such as 0xC3 would be negative and give a wrong index into
        // the hex digits.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.') {
            out.append(QLatin1Char(char(c)));
        } else {
            out.append(QLatin1Char('_'));
            out.append(QLatin1Char(hex[c >> 4]));
            out.append(QLatin1Char(hex[c & 0xF]));
        }
    }
    return out;
}

QString SettingsStore::FullKey(const QString& app, const QString& section,
                               const QString& key) const {
    // The parts are encoded one by one, so these two slashes are the only ones and the key always
    // has three levels.
    return EncodeName(app) + QLatin1Char('/') + EncodeName(section) + QLatin1Char('/') +
           EncodeName(key);
}

QString SettingsStore::GetSetting(const QString& app, const QString& section, const QString& key,
                                  const QString& defaultValue) const {
    Refresh(); // another copy of the program may have written meanwhile
    const QVariant v = settings_->value(FullKey(app, section, key));
    // A value stored as empty text is still valid and is returned as such; the default is only for
    // a key that is not there.
    return v.isValid() ? v.toString() : defaultValue;
}

bool SettingsStore::SaveSetting(const QString& app, const QString& section, const QString& key,
                                const QString& value) {
    lastError_.clear();
    QString target;
    Error error;
    if (!AtomicFile::ResolveLinks(path_, &target, &error)) {
        target = path_;
    }
    // The same lock as another copy's, so that neither writes over what the other just saved.
    QLockFile lock(target + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    (void)lock.tryLock(2000); // a folder that takes no lock takes no settings file either

    // Has to come after the lock and before setValue. It brings in what another copy saved, which
    // the whole-file write would otherwise drop, and a later reload would lose the new value.
    Refresh();
    settings_->setValue(FullKey(app, section, key), value);
    // Forces the value into the scratch file, whose bytes are read back below.
    settings_->sync();
    if (!problem_.isEmpty()) {
        return true; // kept for this run, as Problem() tells the user
    }
    QByteArray text;
    int err = 0;
    if (settings_->status() != QSettings::NoError ||
        !ReadFile(QFile::encodeName(settings_->fileName()), &text, &err)) {
        lastError_ = QCoreApplication::translate("SettingsStore",
                                                 "The settings could not be prepared for the "
                                                 "file '%1' in the temporary folder '%2'.")
                         .arg(Native(path_), Native(QDir::tempPath()));
        return false;
    }
    if (!AtomicFile::WriteWhole(path_, text, &error, 0600, AtomicFile::Sync::FileOnly)) {
        lastError_ = error.Description;
        return false;
    }
    // The file now holds what the working copy holds.
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
        // Taking the stamp of our own write keeps the next Refresh from loading the same text
        // again.
        taken_ = {true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                  qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
        everTaken_ = true;
    }
    return true;
}

} // namespace zuk
