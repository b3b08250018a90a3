#pragma once

#include "sync/Sync.h"

#include <QString>

namespace zuk {

class SettingsStore;

// A book's sync settings: the server's URL and the user name in the book's section of the
// settings file, the password in the password store (never in the settings file).
struct SyncSettings {
    QString server;
    QString user;
    QString trustedCertificate; // the SHA-256 of a certificate the user trusts, hexadecimal

    static SyncSettings Load(const SettingsStore& settings, const QString& appName);
    // false with the reason when the settings could not be written
    bool Save(SettingsStore& settings, const QString& appName, QString* error) const;
    bool IsSet() const { return !server.trimmed().isEmpty(); }

    // The URL as the user typed it, with https:// added when no scheme was given.
    static QUrl ServerUrl(const QString& typed);

    // The options of a sync of the book; the password from the password store beside the
    // settings file.
    sync::SyncOptions Options(const SettingsStore& settings, const QString& appName) const;
};

inline const QString SyncSection = QStringLiteral("Sync");

} // namespace zuk
