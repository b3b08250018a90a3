#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace zuk {

// Text values by (application, section, key) in one INI file per user. Names may hold any
// character; they are encoded so that none can change the structure of the file.
class SettingsStore {
public:
    // The file named by $QUORVANE_SETTINGS, else $XDG_CONFIG_HOME/quorvane/settings.ini.
    static QString DefaultPath();

    explicit SettingsStore(const QString& path = DefaultPath());
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString GetSetting(const QString& app, const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // false when the file could not be written
    bool SaveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value);
    QString Path() const { return path_; }

    // One name as it appears in the file.
    static QString EncodeName(const QString& name);

private:
    QString FullKey(const QString& app, const QString& section, const QString& key) const;
    QString path_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace zuk
