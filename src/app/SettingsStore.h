#pragma once

#include <QString>
#include <memory>

class QSettings;
class QTemporaryDir;

namespace zuk {

// Text values by (application, section, key) in one INI file per user. Names may hold any
// character; they are encoded so that none can change the structure of the file.
//
// The file is read into a working copy and only ever replaced whole, through a new file that
// is renamed over it; a symbolic link is followed and its target replaced. A file that is not
// a settings file (another program's text, garbage, a folder) is never written: the settings
// read as their defaults, what is saved lasts for this run, and Problem() says so, once for
// every save of the run.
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
    // false when the file could not be written, and LastError() says why; true when it was,
    // or when the file is left alone and the value kept for this run (see Problem()).
    bool SaveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value);
    QString Path() const { return path_; }

    // Why the file is left alone, in the user's words; empty while it is used.
    QString Problem() const;
    // Why the last SaveSetting failed, in the user's words.
    QString LastError() const { return lastError_; }

    // One name as it appears in the file.
    static QString EncodeName(const QString& name);
    // Whether text reads as a settings file: group lines, key=value lines whose keys are
    // encoded names, blank lines and comments, and nothing else.
    static bool IsSettingsText(const QByteArray& text);

private:
    struct Stamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    QString FullKey(const QString& app, const QString& section, const QString& key) const;
    // Takes the file into the working copy when it changed since it was last taken.
    void Refresh() const;
    // Starts a fresh working copy holding text.
    bool Reload(const QByteArray& text) const;

    QString path_;
    std::unique_ptr<QTemporaryDir> scratch_;
    mutable std::unique_ptr<QSettings> settings_;
    mutable int copies_ = 0;
    mutable Stamp taken_;
    mutable bool everTaken_ = false;
    mutable QString problem_;
    QString lastError_;
};

} // namespace zuk
