// The help in the user's language: the German help where the book or the program has it,
// English for every other language, and always at the topic the screen asks for.
#include "app/HelpOpener.h"
#include "common/BookFixture.h"
#include "data/NewBook.h"
#include "main/frmMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace zuk;

class tst_HelpLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void helpFollowsTheLanguage_data();
    void helpFollowsTheLanguage();
    void everyTopicIsTranslated();
    void installedProgramFollowsLanguage_data();
    void installedProgramFollowsLanguage();

private:
    QTemporaryDir prefix_; // the program installed by CMake
};

namespace {

const QString SourceHelp = QStringLiteral(ZUK_TEST_HELP_DIR);

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The values of `attribute` ("id", "href") in the order they stand in the file.
QStringList Attributes(const QString& html, const QString& attribute) {
    QStringList values;
    const QRegularExpression pattern(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(attribute));
    for (const QRegularExpressionMatch& match : pattern.globalMatch(html)) {
        values << match.captured(1);
    }
    return values;
}

} // namespace

void tst_HelpLanguage::helpFollowsTheLanguage_data() {
    QTest::addColumn<QStringList>("languages"); // as QLocale::uiLanguages gives them
    QTest::addColumn<QString>("book");          // "new", "English only" (an older book), "none"
    QTest::addColumn<QString>("expected");      // "book/NAME" or "program/NAME"
    const QStringList de{"de", "de-Latn-DE", "de-DE"};
    const QStringList fr{"fr", "fr-Latn-FR", "fr-FR"};
    QTest::newRow("LANGUAGE=de") << de << "new"
                                 << "book/ZUKHelp_de.html";
    QTest::newRow("LANG=de_AT") << QStringList{"de-AT", "de-Latn-AT"} << "new"
                                << "book/ZUKHelp_de.html";
    QTest::newRow("LANGUAGE=fr") << fr << "new"
                                 << "book/ZUKHelp.html";
    QTest::newRow("LANGUAGE=fr:de") << QStringList{"fr", "fr-FR", "de", "de-DE"} << "new"
                                    << "book/ZUKHelp_de.html";
    QTest::newRow("LANGUAGE=en_GB:de") << QStringList{"en-GB", "en-Latn-GB", "de"} << "new"
                                       << "book/ZUKHelp.html";
    QTest::newRow("LANG=C") << QStringList{"C"} << "new"
                            << "book/ZUKHelp.html";
    QTest::newRow("de, older book") << de << "English only"
                                    << "program/ZUKHelp_de.html";
    QTest::newRow("fr, older book") << fr << "English only"
                                    << "book/ZUKHelp.html";
    QTest::newRow("de, not yet a book") << de << "none"
                                        << "program/ZUKHelp_de.html";
    QTest::newRow("fr, not yet a book") << fr << "none"
                                        << "program/ZUKHelp.html";
}

// The first start opens its topic beside the name question; in a directory without a book the
// topic on the missing file follows. Both open in the file of the user's language, at the same
// anchors as in English.
void tst_HelpLanguage::helpFollowsTheLanguage() {
    QFETCH(QStringList, languages);
    QFETCH(QString, book);
    QFETCH(QString, expected);
    BookFixture fixture(book == QLatin1String("English only")
                            ? BookFixture::Contents::NewBook
                            : BookFixture::Contents::EmptyDirectory);
    const QString dir = QDir(fixture.Dir()).canonicalPath();
    if (book == QLatin1String("new")) {
        QString message;
        QVERIFY2(CreateNewBook(dir, &message), qPrintable(message));
        QVERIFY(QFileInfo(dir + QStringLiteral("/ZUKHelp_de.html")).isFile());
    }
    AppFrame frame(dir, fixture.Settings(), fixture.prompter, fixture.help);
    frame.EndHook = [] {};
    frame.Languages = languages;
    frmMain window(frame);
    fixture.prompter.QueueInput(QStringLiteral("Émile's Book"));
    if (book == QLatin1String("none")) {
        fixture.prompter.QueueAnswer(Answer::Yes); // read the topic on the missing file
    }
    QCOMPARE(window.Load(), book != QLatin1String("none"));
    QCOMPARE(fixture.help.Contexts(),
             book == QLatin1String("none") ? (QList<int>{7, 11}) : QList<int>{7});

    const QString where = expected.section(QLatin1Char('/'), 0, 0);
    const QString name = expected.section(QLatin1Char('/'), 1);
    const QString file = (where == QLatin1String("book") ? dir : SourceHelp) + '/' + name;
    const QStringList ids = Attributes(ReadText(file), QStringLiteral("id"));
    for (const RecordingHelpOpener::Call& call : fixture.help.calls) {
        QCOMPARE(call.file, file);
        QVERIFY2(ids.contains(HelpAnchor(call.context)), qPrintable(HelpAnchor(call.context)));
    }
}

// Every topic and paragraph anchor of the English help is in the German one, so each screen's
// help lands on its topic; and every link inside the German help leads to one of its anchors.
void tst_HelpLanguage::everyTopicIsTranslated() {
    const QString english = ReadText(SourceHelp + QStringLiteral("/ZUKHelp.html"));
    const QString german = ReadText(SourceHelp + QStringLiteral("/ZUKHelp_de.html"));
    QVERIFY(!english.isEmpty());
    QVERIFY(german.contains(QStringLiteral("<html lang=\"de\">")));
    const QStringList germanIds = Attributes(german, QStringLiteral("id"));
    for (const QString& id : Attributes(english, QStringLiteral("id"))) {
        QVERIFY2(germanIds.contains(id),
                 qPrintable(QStringLiteral("the English help's anchor \"%1\" is not in the German "
                                           "help (help/ZUKHelp_de.html): translate that topic")
                                .arg(id)));
    }
    QCOMPARE(QSet<QString>(germanIds.cbegin(), germanIds.cend()).size(), germanIds.size());
    for (const QString& href : Attributes(german, QStringLiteral("href"))) {
        QVERIFY2(href.startsWith(QLatin1Char('#')) && germanIds.contains(href.mid(1)),
                 qPrintable(href));
    }
}

void tst_HelpLanguage::initTestCase() {
    QVERIFY(prefix_.isValid());
    QProcess install;
    install.start(QStringLiteral(ZUK_TEST_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(ZUK_TEST_BUILD_DIR),
                   QStringLiteral("--prefix"), prefix_.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
}

void tst_HelpLanguage::installedProgramFollowsLanguage_data() {
    QTest::addColumn<QString>("language"); // LANGUAGE
    QTest::addColumn<bool>("newBook");     // made by --new-book, else an empty directory
    QTest::addColumn<QString>("expected"); // "book/NAME" or "installed/NAME"
    QTest::newRow("de, book") << "de" << true << "book/ZUKHelp_de.html";
    QTest::newRow("fr, book") << "fr" << true << "book/ZUKHelp.html";
    QTest::newRow("de_AT, not yet a book") << "de_AT" << false << "installed/ZUKHelp_de.html";
    QTest::newRow("fr, not yet a book") << "fr" << false << "installed/ZUKHelp.html";
}

// The program installed by CMake into a prefix of its own, with LANGUAGE set, started on a new
// book or on a directory that is not yet one: the page it hands the browser leads to the help
// in that language, at the first-start topic.
void tst_HelpLanguage::installedProgramFollowsLanguage() {
    QFETCH(QString, language);
    QFETCH(bool, newBook);
    QFETCH(QString, expected);
    const QString program = prefix_.filePath(QStringLiteral("bin/quorvane"));
    QTemporaryDir root;
    const QString book = root.filePath(QStringLiteral("Bücher/Émile"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANGUAGE"), language);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QUORVANE_SETTINGS"), root.filePath(QStringLiteral("s.ini")));
    QProcess process;
    process.setProcessEnvironment(env);
    if (newBook) {
        process.start(program, {QStringLiteral("--new-book"), book});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
    } else {
        QVERIFY(QDir().mkpath(book));
    }
    process.start(program, {book});
    // The page handed to the browser; the program then waits for the book's name.
    const QString forward = root.filePath(QStringLiteral("cache/quorvane/help/topic7.html"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(forward).isFile(), 30000);
    process.kill();
    process.waitForFinished();

    const QString where = expected.section(QLatin1Char('/'), 0, 0);
    const QString file =
        (where == QLatin1String("book") ? book
                                        : prefix_.filePath(QStringLiteral("share/quorvane"))) +
        '/' + expected.section(QLatin1Char('/'), 1);
    const QString target = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toHtmlEscaped() +
                           QStringLiteral("#topic7");
    const QString page = ReadText(forward);
    QVERIFY2(page.contains(QStringLiteral("url=") + target + QLatin1Char('"')), qPrintable(page));
}

QTEST_MAIN(tst_HelpLanguage)
#include "tst_helplanguage.moc"
