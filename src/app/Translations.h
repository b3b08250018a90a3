#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

namespace zuk {

// The folder of the program's catalogues (quorvane_de.qm, ...): installed beside the
// program's data, else the build's.
QString TranslationsDirectory();

// Chooses the first of `languages` (as QLocale::uiLanguages gives them: "de-AT", "de") that
// the program has a catalogue for in `dir`; English, the language of the source texts, when
// an English one comes first or none has a catalogue. Installs that catalogue and Qt's own
// for the same language from `qtDir` into the running application, replacing the ones an
// earlier call installed. A text missing from a catalogue stays English. Returns the
// catalogue's language ("de"), empty for English.
QString InstallTranslations(const QStringList& languages, const QString& dir, const QString& qtDir);

// The name ("de_AT", "de") of the first of `languages` for which `available` holds, each
// language tried as the catalogues are (de_AT, then de); empty when an English one comes
// first or none is available. For files that come in one copy per language, like the help.
QString ChooseLanguage(const QStringList& languages,
                       const std::function<bool(const QString& name)>& available);

// The locale of the language the program's texts are in now, for the numbers inside them: the
// installed catalogue's; C (as the English source texts write numbers) when none is installed.
QLocale TextLocale();

// The same for the user's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), the program's
// catalogues and Qt's.
QString InstallTranslations();

} // namespace zuk
