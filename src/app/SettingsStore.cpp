#include "app/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zuk {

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
    : path_(path), settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {
    QDir().mkpath(QFileInfo(path).absolutePath());
}

SettingsStore::~SettingsStore() = default;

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
    return EncodeName(app) + QLatin1Char('/') + EncodeName(section) + QLatin1Char('/') +
           EncodeName(key);
}

QString SettingsStore::GetSetting(const QString& app, const QString& section, const QString& key,
                                  const QString& defaultValue) const {
    settings_->sync(); // another copy of the program may have written meanwhile
    const QVariant v = settings_->value(FullKey(app, section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

bool SettingsStore::SaveSetting(const QString& app, const QString& section, const QString& key,
                                const QString& value) {
    settings_->setValue(FullKey(app, section, key), value);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace zuk
