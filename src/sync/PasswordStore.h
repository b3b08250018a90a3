#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace zuk::sync {

// The sync password of a server and user: in the desktop's secret store where one runs,
// otherwise in an owner-only file beside the settings file. Never in the settings file itself.
class PasswordStore {
    Q_DECLARE_TR_FUNCTIONS(PasswordStore)

public:
    enum class Place { SecretService, File };

    // fileBeside: the settings file; the fallback file is "sync-passwords" in its folder.
    explicit PasswordStore(const QString& settingsFile);

    bool Save(const QString& server, const QString& user, const QString& password, QString* error);
    std::optional<QString> Find(const QString& server, const QString& user) const;
    bool Remove(const QString& server, const QString& user, QString* error);

    // Where the last Save put the password.
    Place SavedIn() const { return savedIn_; }
    QString FilePath() const { return file_; }

    // Whether a session bus is there to ask (no bus is started for it).
    static bool SessionBusPresent();

private:
    bool SaveToFile(const QString& key, const std::optional<QString>& password,
                    QString* error) const;
    std::optional<QString> FindInFile(const QString& key) const;

    QString file_;
    Place savedIn_ = Place::File;
};

} // namespace zuk::sync
