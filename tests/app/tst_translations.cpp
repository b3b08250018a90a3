// The program's catalogue and Qt's own, chosen by the user's languages, with English as the
// language of the source texts and the fallback for every text a catalogue lacks.
#include "app/Translations.h"
#include "common/WhenModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QTest>

using namespace zuk;

// Each test calls InstallTranslations with the languages, the directory of the program's
// catalogues and that of Qt's. The result is the language chosen, or an empty string when the
// texts stay English.
class tst_Translations : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void chooseLanguage_data();
    void chooseLanguage();
    void missingTextsStayEnglish();
    void programCatalogueIsBuilt();
    void qtDialogsSpeakTheLanguage_data();
    void qtDialogsSpeakTheLanguage();
};

namespace {

// The directory comes from the build as a macro that holds a string literal.
const QString Catalogues = QStringLiteral(ZUK_TEST_CATALOGUES);

QString QtCatalogues() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Gathers the texts of labels, buttons and group boxes at any depth below the dialog, so a test
// can look for a text without knowing which widget carries it.
QStringList Texts(const QWidget* dialog) {
    QStringList texts;
    for (const auto* label : dialog->findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const auto* button : dialog->findChildren<QAbstractButton*>()) {
        texts << button->text();
    }
    for (const auto* box : dialog->findChildren<QGroupBox*>()) {
        texts << box->title();
    }
    return texts;
}

} // namespace

// Translations apply to the whole application and would last into the next test; an empty list of
// languages brings English back.
void tst_Translations::cleanup() {
    InstallTranslations({}, Catalogues, QtCatalogues());
}

void tst_Translations::chooseLanguage_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("expected");
    // as QLocale::uiLanguages gives them for LANGUAGE and LANG
    QTest::newRow("LANGUAGE=de") << QStringList{"de", "de-Latn-DE", "de-DE"} << "de";
    // No catalogue has to exist for Austria: the region is dropped and plain "de" is found.
    QTest::newRow("LANG=de_AT") << QStringList{"de-AT", "de-Latn-AT"} << "de";
    QTest::newRow("LANGUAGE=fr") << QStringList{"fr", "fr-Latn-FR", "fr-FR"} << "";
    // French has no catalogue here, so the search goes on to the next language the user listed.
    QTest::newRow("LANGUAGE=fr:de") << QStringList{"fr", "fr-FR", "de", "de-DE"} << "de";
    // English needs no catalogue, so it ends the search, and the German listed after it is not
    // used.
    QTest::newRow("LANGUAGE=en_GB:de") << QStringList{"en-GB", "en-Latn-GB", "de"} << "";
    QTest::newRow("LANG=C") << QStringList{"C"} << "";
    QTest::newRow("none") << QStringList{} << "";
}

void tst_Translations::chooseLanguage() {
    QFETCH(QStringList, languages);
    QFETCH(QString, expected);
    // Starting from German makes the rows that expect English prove that the earlier translations
    // are really taken away.
    InstallTranslations({"de"}, Catalogues, QtCatalogues()); // replaced by the next call
    QCOMPARE(InstallTranslations(languages, Catalogues, QtCatalogues()), expected);
    // Qt's own texts follow the program's language: French Qt texts would not go with the
    // program's English ones.
    QCOMPARE(QCoreApplication::translate("frmMain", "E&xit"),
             expected.isEmpty() ? QStringLiteral("E&xit") : QStringLiteral("&Beenden"));
    // This text comes from Qt's catalogue, the one above from the program's own; both must switch
    // together.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"),
             expected.isEmpty() ? QStringLiteral("&Yes") : QStringLiteral("&Ja"));
}

void tst_Translations::missingTextsStayEnglish() {
    QCOMPARE(InstallTranslations({"de"}, Catalogues, QtCatalogues()), QStringLiteral("de"));
    QCOMPARE(QCoreApplication::translate("frmMain", "E&xit"), QStringLiteral("&Beenden"));
    // The test catalogue has no entry for this text, so translate returns the source text
    // unchanged.
    QCOMPARE(QCoreApplication::translate("frmMain", "&Save"), QStringLiteral("&Save"));
    QCOMPARE(QCoreApplication::translate("frmMain", "&Delete"), QStringLiteral("&Delete"));
    // The same words are translated in frmMain but not here, because a text is looked up together
    // with its context.
    QCOMPARE(QCoreApplication::translate("frmPrint", "E&xit"), QStringLiteral("E&xit"));
    // without Qt's catalogue the program's own still applies
    QCOMPARE(InstallTranslations({"de"}, Catalogues, Catalogues + QStringLiteral("/none")),
             QStringLiteral("de"));
    QCOMPARE(QCoreApplication::translate("frmMain", "E&xit"), QStringLiteral("&Beenden"));
    // Only Qt's texts fall back to English when their directory has no catalogue; the language
    // reported is still German.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

// Uses the directory in which the program itself looks, instead of the test catalogues, so it
// fails when the build did not put the German catalogue there.
void tst_Translations::programCatalogueIsBuilt() {
    QVERIFY(QFile::exists(TranslationsDirectory() + QStringLiteral("/quorvane_de.qm")));
    QCOMPARE(InstallTranslations({"de-DE", "de"}, TranslationsDirectory(), QtCatalogues()),
             QStringLiteral("de"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QStringLiteral("Datei&name:"));
}

void tst_Translations::qtDialogsSpeakTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("German") << "de"
                            << "Datei&name:";
    // Without a French catalogue for the program, Qt's French is not used either, even if it is
    // installed.
    QTest::newRow("French: English") << "fr"
                                     << "File &name:";
}

void tst_Translations::qtDialogsSpeakTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, fileName);
    InstallTranslations({language}, Catalogues, QtCatalogues());

    // Created after the translations are installed, so its texts are looked up in the chosen
    // language from the start.
    QFileDialog files(nullptr, QStringLiteral("Import"));
    // A native dialog would have no Qt child widgets whose texts could be read.
    files.setOption(QFileDialog::DontUseNativeDialog);
    QVERIFY2(Texts(&files).contains(fileName), qPrintable(Texts(&files).join(" | ")));
}

QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
