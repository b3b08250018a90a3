/*
 * Moves a book's sync settings between the settings store and memory and turns them into the
 * options of a sync run. The password is not among the stored settings; it is fetched from the
 * password store when the options are built.
 */
#include "app/SyncSettings.h"

#include "app/SettingsStore.h"
#include "sync/PasswordStore.h"

#include <QCoreApplication>

namespace zuk {

SyncSettings SyncSettings::Load(const SettingsStore& settings, const QString& appName) {
    SyncSettings s;
    s.server = settings.GetSetting(appName, SyncSection, QStringLiteral("Server"));
    s.user = settings.GetSetting(appName, SyncSection, QStringLiteral("User"));
    s.trustedCertificate =
        settings.GetSetting(appName, SyncSection, QStringLiteral("Trusted Certificate"));
    return s;
}

bool SyncSettings::Save(SettingsStore& settings, const QString& appName, QString* error) const {
    // The saves stop at the first failure, and values written before it stay written.
    if (!settings.SaveSetting(appName, SyncSection, QStringLiteral("Server"), server.trimmed()) ||
        !settings.SaveSetting(appName, SyncSection, QStringLiteral("User"), user) ||
        !settings.SaveSetting(appName, SyncSection, QStringLiteral("Trusted Certificate"),
                              trustedCertificate)) {
        *error =
            QCoreApplication::translate("SyncSettings", "The settings could not be written to %1.")
                .arg(settings.Path());
        return false;
    }
    return true;
}

QUrl SyncSettings::ServerUrl(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    if (!text.contains(QLatin1String("://"))) {
        return QUrl(QStringLiteral("https://") + text);
    }
    return QUrl(text);
}

sync::SyncOptions SyncSettings::Options(const SettingsStore& settings,
                                        const QString& appName) const {
    sync::SyncOptions o;
    o.server = ServerUrl(server);
    o.user = user;
    o.trustedCertificate = trustedCertificate.toLatin1();
    o.bookName = appName;
    if (!user.isEmpty()) {
        // A password that is not found becomes an empty one, so building the options does not
        // fail.
        o.password = sync::PasswordStore(settings.Path())
                         .Find(o.server.toString(QUrl::RemoveUserInfo), user)
                         .value_or(QString());
    }
    return o;
}

} // namespace zuk
