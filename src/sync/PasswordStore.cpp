// libsecret's headers come first: GLib names a member "signals", which Qt defines as a word.
#include <libsecret/secret.h>

#include "sync/PasswordStore.h"

#include "data/WriteFailure.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk::sync {

namespace {

// The attribute names must match those passed in the store, lookup and clear calls. With
// SECRET_SCHEMA_NONE the schema's name takes part in the matching too, so changing it would leave
// saved passwords unfound. The entry with the null name ends the list.
const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.quorvane.AddressManager.Sync",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// scheme://host[:port]/path, without the trailing slashes: "https://a.example/" and
// "https://a.example" are one server.
QString ServerKey(const QString& server) {
    const QUrl url(server.trimmed());
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    const QString port = url.port() > 0 ? QStringLiteral(":%1").arg(url.port()) : QString();
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + port + path;
}

// One line of the file: the percent-encoded server and user, then the password in base64.
QString FileKey(const QString& server, const QString& user) {
    return QString::fromLatin1(QUrl::toPercentEncoding(ServerKey(server)) + ' ' +
                               QUrl::toPercentEncoding(user));
}

// Takes ownership of the error and frees it; null gives an empty text. The callers here use it for
// the freeing alone, because a secret store that fails is answered by turning to the file.
QString GErrorText(GError* error) {
    const QString text = error ? QString::fromUtf8(error->message) : QString();
    if (error) {
        g_error_free(error);
    }
    return text;
}

// write() may take only part of the data, so the loop goes on from where it stopped. An
// interrupted call is repeated, and a result of 0 counts as failure so that the loop cannot spin.
// On false, errno is left for the caller to read.
bool WriteAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

PasswordStore::PasswordStore(const QString& settingsFile)
    : file_(QFileInfo(settingsFile).absoluteDir().filePath(QStringLiteral("sync-passwords"))) {}

// A bus being there does not mean that a secret store answers on it, so the callers still have to
// cope with a failing call.
bool PasswordStore::SessionBusPresent() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

bool PasswordStore::Save(const QString& server, const QString& user, const QString& password,
                         QString* error) {
    const QString key = FileKey(server, user);
    if (SessionBusPresent()) {
        GError* gerror = nullptr;
        const QByteArray label =
            tr("Quorvane Address Manager sync: %1 at %2").arg(user, ServerKey(server)).toUtf8();
        // The temporary byte arrays live until the end of this full expression, which is long
        // enough for the synchronous call. The last nullptr ends the list of attributes.
        const gboolean stored = secret_password_store_sync(
            Schema(), SECRET_COLLECTION_DEFAULT, label.constData(), password.toUtf8().constData(),
            nullptr, &gerror, "server", ServerKey(server).toUtf8().constData(), "user",
            user.toUtf8().constData(), nullptr);
        GErrorText(gerror);
        if (stored) {
            savedIn_ = Place::SecretService;
            // no second copy left behind in the file
            return SaveToFile(key, std::nullopt, error);
        }
    }
    // Reached without a session bus and also when the secret store refused the password.
    savedIn_ = Place::File;
    return SaveToFile(key, password, error);
}

std::optional<QString> PasswordStore::Find(const QString& server, const QString& user) const {
    if (SessionBusPresent()) {
        GError* gerror = nullptr;
        // Null means either an error or no such entry; in both cases the file is asked next, where
        // an earlier Save may have put the password.
        gchar* found = secret_password_lookup_sync(Schema(), nullptr, &gerror, "server",
                                                   ServerKey(server).toUtf8().constData(), "user",
                                                   user.toUtf8().constData(), nullptr);
        GErrorText(gerror);
        if (found) {
            // The text is copied before secret_password_free clears and releases the buffer.
            const QString password = QString::fromUtf8(found);
            secret_password_free(found);
            return password;
        }
    }
    return FindInFile(FileKey(server, user));
}

// Both places are gone through, since Save may have used either one at different times. When the
// file has no line for the key, SaveToFile leaves it untouched and returns true.
bool PasswordStore::Remove(const QString& server, const QString& user, QString* error) {
    if (SessionBusPresent()) {
        GError* gerror = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &gerror, "server",
                                   ServerKey(server).toUtf8().constData(), "user",
                                   user.toUtf8().constData(), nullptr);
        GErrorText(gerror);
    }
    return SaveToFile(FileKey(server, user), std::nullopt, error);
}

std::optional<QString> PasswordStore::FindInFile(const QString& key) const {
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The space at the end belongs to the prefix: without it the key of user "ann" would also
    // match the line of user "anna".
    const QByteArray prefix = key.toLatin1() + ' ';
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(64 * 1024).trimmed();
        if (line.startsWith(prefix)) {
            return QString::fromUtf8(QByteArray::fromBase64(line.mid(prefix.size())));
        }
    }
    return std::nullopt;
}

// Writes the file anew without the key's line, and with it when a password is given: a
// temporary file made owner-only from the start, then renamed over the old one.
bool PasswordStore::SaveToFile(const QString& key, const std::optional<QString>& password,
                               QString* error) const {
    QByteArray content;
    // Stays false when a key is to be removed that has no line; then nothing is written, and
    // neither folder nor file comes into being just for a removal.
    bool changed = password.has_value();
    QFile old(file_);
    const QByteArray prefix = key.toLatin1() + ' ';
    if (old.open(QIODevice::ReadOnly)) {
        while (!old.atEnd()) {
            const QByteArray line = old.readLine(64 * 1024).trimmed();
            if (line.isEmpty()) {
                continue;
            }
            if (line.startsWith(prefix)) {
                changed = true;
                continue;
            }
            content += line + '\n';
        }
    }
    if (!changed) {
        return true;
    }
    if (password) {
        // The old line was left out above, so a key has one line at most, and the newest stands
        // last.
        content += prefix + password->toUtf8().toBase64() + '\n';
    }
    const QString dir = QFileInfo(file_).absolutePath();
    if (!QDir().mkpath(dir)) {
        *error = tr("The folder %1 could not be made.").arg(dir);
        return false;
    }
    const QByteArray target = QFile::encodeName(file_);
    // The temporary file lies in the same folder because rename() replaces a file in one step only
    // within one file system.
    const QByteArray temp = target + ".new";
    ::unlink(temp.constData());
    // O_EXCL insists on a new file, which is why a leftover was unlinked just before. The mode
    // applies from creation on, so there is no moment at which others could open it.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        *error = WriteFailureText(errno, file_);
        return false;
    }
    // The data is forced to disk before the rename; otherwise a crash could leave the final name
    // on a file whose content never arrived.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    // close() may overwrite errno, so the reason of a failed write is set aside first. Further
    // down it is used only if writing failed; otherwise errno comes from rename().
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temp.constData(), target.constData()) != 0) {
        const int why = written ? errno : savedErrno;
        ::unlink(temp.constData());
        *error = WriteFailureText(why, file_);
        return false;
    }
    return true;
}

} // namespace zuk::sync
