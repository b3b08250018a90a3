/*
 * Picks the first of the user's languages that has a catalogue and installs it together with Qt's
 * own texts for that language. CatalogueNames turns a language into the names to try, Load finds
 * and reads a file, and Replace swaps it into the application. Two translator slots and one
 * locale, kept in function statics, carry the state from call to call. An application object must
 * exist first, as it becomes the translators' owner.
 */
#include "app/Translations.h"

#include "app/InstalledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace zuk {

namespace {

// "de-Latn-AT" -> de_Latn_AT, de_AT, de: the most specific catalogue name first.
QStringList CatalogueNames(const QString& language) {
    const QStringList parts = QString(language)
                                  .replace(QLatin1Char('-'), QLatin1Char('_'))
                                  .split(QLatin1Char('_'), Qt::SkipEmptyParts);
    QStringList names;
    if (parts.isEmpty()) {
        return names;
    }
    names << parts.join(QLatin1Char('_'));
    if (parts.size() == 3) {
        names << parts.at(0) + QLatin1Char('_') + parts.at(2);
    }
    if (parts.size() > 1) {
        names << parts.at(0);
    }
    return names;
}

// Only the first part counts, so "en-GB" and "en_US" are both English; an empty language is not.
bool IsSourceLanguage(const QString& language) {
    const QString base = CatalogueNames(language).value(0).section(QLatin1Char('_'), 0, 0);
    return base.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0 ||
           base == QLatin1String("C") || base == QLatin1String("POSIX");
}

QLocale& InstalledLocale() {
    static QLocale locale = QLocale::c();
    return locale;
}

// Slot 0 holds the program's catalogue, slot 1 Qt's. The pointers turn null when the owning
// application deletes its translators, so a later application in the same process can install
// again without a double delete.
QPointer<QTranslator>& Installed(int which) {
    static QPointer<QTranslator> translators[2];
    return translators[which];
}

void Replace(int which, QTranslator* translator) {
    if (QTranslator* old = Installed(which)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    Installed(which) = translator;
    if (translator) {
        QCoreApplication::installTranslator(translator);
    }
}

// Loads prefix_NAME.qm from dir for the first of names that has one.
QTranslator* Load(const QString& prefix, const QStringList& names, const QString& dir) {
    for (const QString& name : names) {
        const QString file = QDir(dir).filePath(prefix + name + QStringLiteral(".qm"));
        if (!QFileInfo(file).isFile()) {
            continue;
        }
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(file)) {
            return translator;
        }
        // A file that is there but does not load is dropped, and the next, less specific name gets
        // its turn.
        delete translator;
    }
    return nullptr;
}

} // namespace

QString TranslationsDirectory() {
    const QString installed = InstalledPath(QStringLiteral(ZUK_INSTALL_TRANSLATIONS_DIR));
    return installed.isEmpty() ? QDir::cleanPath(QStringLiteral(ZUK_BUILD_TRANSLATIONS_DIR))
                               : installed;
}

QString InstallTranslations(const QStringList& languages, const QString& dir,
                            const QString& qtDir) {
    for (const QString& language : languages) {
        if (IsSourceLanguage(language)) {
            // English ends the search: with "en" before "de" the German catalogue is not used.
            break;
        }
        const QStringList names = CatalogueNames(language);
        if (QTranslator* program = Load(QStringLiteral("quorvane_"), names, dir)) {
            Replace(0, program);
            // A null from Load still empties the slot, so Qt's texts of an earlier language do not
            // stay behind.
            Replace(1, Load(QStringLiteral("qtbase_"), names, qtDir));
            // Load does not tell which name matched, so it is read from the path:
            // "quorvane_de_AT.qm" without the nine characters of "quorvane_" leaves "de_AT".
            const QString installed = QFileInfo(program->filePath()).completeBaseName().mid(9);
            InstalledLocale() = QLocale(installed);
            return installed;
        }
    }
    Replace(0, nullptr);
    Replace(1, nullptr);
    InstalledLocale() = QLocale::c();
    return {};
}

QLocale TextLocale() {
    return InstalledLocale();
}

QString ChooseLanguage(const QStringList& languages,
                       const std::function<bool(const QString& name)>& available) {
    for (const QString& language : languages) {
        if (IsSourceLanguage(language)) {
            break;
        }
        for (const QString& name : CatalogueNames(language)) {
            if (available(name)) {
                return name;
            }
        }
    }
    return {};
}

QString InstallTranslations() {
    return InstallTranslations(QLocale::system().uiLanguages(), TranslationsDirectory(),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace zuk
