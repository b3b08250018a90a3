// The program with the German catalogue it ships, and in a language it has none for: the
// command line, the screens' menus, captions and messages, Qt's own dialogs and the headings
// of the printed pages.
#include "app/Translations.h"
#include "common/BookFixture.h"
#include "common/Pdf.h"
#include "common/ProgramRun.h"
#include "data/NewBook.h"
#include "engine/Painter.h"
#include "engine/PreviewWindow.h"
#include "main/frmMain.h"
#include "print/frmPrint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

using namespace zuk;

// Checks the translations in two ways. The command line and the reports run the built program as a
// child with LANGUAGE set, and search its output or the text of its PDF. The screens, messages and
// fit texts are made in this process, where the language is shared state: it is installed before
// the window or message under test is made, and set back to English after each row. The German
// catalogue is also read as data, to tell which English texts should no longer be seen on a German
// screen.
class tst_Languages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void commandLine_data();
    void commandLine();
    void reportHeadings_data();
    void reportHeadings();
    void screensShowNoEnglishTheCatalogueTranslates_data();
    void screensShowNoEnglishTheCatalogueTranslates();
    void accessKeysStayDistinct_data();
    void accessKeysStayDistinct();
    void messagesAndQtDialogs_data();
    void messagesAndQtDialogs();
    void fitMessagesWriteNumbersAsTheLanguage_data();
    void fitMessagesWriteNumbersAsTheLanguage();

private:
    QTemporaryDir demo_; // a book with the sample records
};

namespace {

// Runs the program in the given language, which may be a list such as "de_AT:fr". The settings
// file lies in the caller's directory, so the settings of whoever runs the tests play no part.
ProgramRun Quorvane(const QString& language, const QStringList& args, const QString& settingsDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANGUAGE"), language);
    // A UTF-8 locale lets umlauts pass through the child's output. LC_ALL and LC_MESSAGES outrank
    // LANG, so values inherited from the machine are taken out below.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("QUORVANE_SETTINGS"), settingsDir + QStringLiteral("/settings.ini"));
    env.insert(QStringLiteral("ZUK_SYSTEM_DIR"), QStringLiteral(ZUK_TEMPLATES));
    env.remove(QStringLiteral("QUORVANE_PRINT_TO_PDF"));
    return RunProcess(ProgramPath(), args, env);
}

QString QtCatalogues() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Changes the language of the whole process, for the program's own texts and for Qt's, whose
// catalogues lie in separate directories. Call it before making the window under test.
void Speak(const QString& language) {
    InstallTranslations({language}, TranslationsDirectory(), QtCatalogues());
}

// The finished translations of the German catalogue that differ from their English text, of
// every context: English text -> translation.
const QHash<QString, QString>& Translated() {
    // The file is read once, on the first call. If it cannot be opened the table stays empty, and
    // callers must check for that, because a search for its texts would then find nothing and
    // pass.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> read;
        QFile file(QStringLiteral(ZUK_CATALOGUE));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("cannot read %s", ZUK_CATALOGUE);
            return read;
        }
        QXmlStreamReader xml(&file);
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            if (xml.name() == QLatin1String("source")) {
                // In a catalogue the source stands before its translation within a message, so
                // this value is the right one when the translation element is reached.
                source = xml.readElementText(QXmlStreamReader::SkipChildElements);
            } else if (xml.name() == QLatin1String("translation")) {
                // A finished translation has no type attribute; unfinished or dropped ones carry
                // one and are left out.
                const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                const QString translation =
                    xml.readElementText(QXmlStreamReader::SkipChildElements);
                // A word spelled alike in both languages is left out, since on a German screen it
                // would look like a missed translation.
                if (finished && !translation.isEmpty() && translation != source) {
                    // The key is the English text without its context, so a text found in several
                    // contexts keeps the translation read last.
                    read.insert(source, translation);
                }
            }
        }
        return read;
    }();
    return texts;
}

// Every text a user reads on a window: its title, captions, tab and box titles, the items of
// its lists to choose from, its menus and tooltips.
QStringList VisibleTexts(QWidget* window) {
    // The search goes through all descendants, so texts on tab pages that are not in front are
    // read too.
    QStringList texts{window->windowTitle()};
    for (auto* label : window->findChildren<QLabel*>()) {
        texts << label->text() << label->toolTip();
    }
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        texts << button->text() << button->toolTip();
    }
    for (auto* box : window->findChildren<QGroupBox*>()) {
        texts << box->title();
    }
    for (auto* tabs : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            texts << tabs->tabText(i);
        }
    }
    for (auto* combo : window->findChildren<QComboBox*>()) {
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
    }
    for (auto* action : window->findChildren<QAction*>()) {
        // A menu's title is the text of the menu's own action, so titles such as "&Datenbank" come
        // in here. An action without a tooltip of its own gives its text without the ampersand.
        texts << action->text() << action->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// The access keys of a group of captions that clash: the key and the captions sharing it.
QStringList Clashes(const QStringList& captions) {
    // Finds the character after a single ampersand. For "&Drucken", "&Datenbank" and "&Hilfe" the
    // result is the one entry "d: &Datenbank, &Drucken".
    static const QRegularExpression key(QStringLiteral("&([^&\\s])"));
    QMultiHash<QChar, QString> byKey;
    for (const QString& caption : captions) {
        // A double ampersand shows as a plain one and marks no key, so it is removed first: "Tom
        // && &Ann" has the key a. The removal works on a copy, which keeps the caption whole for
        // the report.
        const auto match = key.match(QString(caption).replace(QLatin1String("&&"), QString()));
        if (match.hasMatch()) {
            // Keys work without regard to case, so "&Print" and "&preview" clash.
            byKey.insert(match.captured(1).at(0).toLower(), caption);
        }
    }
    QStringList clashes;
    for (const QChar& k : byKey.uniqueKeys()) {
        if (byKey.count(k) > 1) {
            QStringList sharing = byKey.values(k);
            // The hash promises no useful order, so sorting keeps the report the same from run to
            // run.
            sharing.sort();
            clashes << QStringLiteral("%1: %2").arg(k, sharing.join(QLatin1String(", ")));
        }
    }
    return clashes;
}

// The captions with an access key that Alt and the key reach in a window: the menu bar's titles,
// tabs, buttons, checkable boxes, and the labels that lead to a box; each with its widget.
QList<std::pair<const QWidget*, QString>> KeyedCaptions(QWidget* window) {
    QList<std::pair<const QWidget*, QString>> captions;
    for (auto* bar : window->findChildren<QMenuBar*>()) {
        // Only the titles on the bar are taken; the items inside a menu become a group of their
        // own in KeyGroups.
        for (QAction* action : bar->actions()) {
            captions.append({bar, action->text()});
        }
    }
    for (auto* tabs : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            // A tab's title goes with the tab widget and not with its page, because it can be
            // reached whichever page is in front.
            captions.append({tabs, tabs->tabText(i)});
        }
    }
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        captions.append({button, button->text()});
    }
    for (auto* box : window->findChildren<QGroupBox*>()) {
        if (box->isCheckable()) {
            captions.append({box, box->title()});
        }
    }
    for (auto* label : window->findChildren<QLabel*>()) {
        // A label without a buddy has nothing to give the focus to, so its ampersand is no access
        // key.
        if (label->buddy()) {
            captions.append({label, label->text()});
        }
    }
    return captions;
}

// The groups of captions whose access keys must differ: each menu, and what is reachable at
// once in the window: the captions outside its tabs with those of one tab page (a hidden page's
// keys do nothing).
QList<QStringList> KeyGroups(QWidget* window) {
    QList<QStringList> groups;
    // Menu items are compared only within their own menu, so the same letter may serve in two
    // menus.
    for (auto* menu : window->findChildren<QMenu*>()) {
        QStringList items;
        for (QAction* action : menu->actions()) {
            items << action->text();
        }
        groups << items;
    }
    QList<const QWidget*> pages;
    for (auto* tabs : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            pages << tabs->widget(i);
        }
    }
    // Gives the tab page a widget lies on, or null for one outside all pages.
    const auto pageOf = [&pages](const QWidget* widget) -> const QWidget* {
        for (const QWidget* page : pages) {
            if (page->isAncestorOf(widget)) {
                return page;
            }
        }
        return nullptr;
    };
    const auto captions = KeyedCaptions(window);
    QStringList outside;
    for (const auto& [widget, caption] : captions) {
        if (!pageOf(widget)) {
            outside << caption;
        }
    }
    // Without tabs everything is reachable at once and forms one group.
    if (pages.isEmpty()) {
        groups << outside;
    }
    for (const QWidget* page : pages) {
        // Each page is joined with the outside captions. With 5 outside and pages of 3 and 4, the
        // groups have 8 and 9 captions. A clash between two outside captions is therefore counted
        // once for each page.
        QStringList reachable = outside;
        for (const auto& [widget, caption] : captions) {
            if (pageOf(widget) == page) {
                reachable << caption;
            }
        }
        groups << reachable;
    }
    return groups;
}

// One screen of the program on a fresh book, for as long as the object lives.
class Screen {
public:
    explicit Screen(const QString& which) {
        book_.Name(QStringLiteral("Sprachen"));
        app_ = book_.MakeFrame();
        app_->AppName = QStringLiteral("Sprachen");
        app_->SystemDir = QStringLiteral(ZUK_TEMPLATES);
        if (which == QLatin1String("main")) {
            // The form is held by its own type until Load() has run, since window_ knows it only
            // as a QWidget.
            auto form = std::make_unique<frmMain>(*app_);
            form->Load();
            window_ = std::move(form);
        } else if (which == QLatin1String("preview")) {
            // One page whose box reaches half an inch into a printer's border at the top.
            engine::Page page;
            engine::DrawItem box;
            box.kind = engine::DrawItem::Kind::Box;
            // Lengths are 1440 to the inch: the box is one inch square, one inch from the left and
            // touching the top edge. The top margin of 720 passed below covers its upper half
            // inch, which gives the 0,50 Zoll (12,7 mm) that the German preview row expects.
            box.rect = QRectF(1440, 0, 1440, 1440);
            page.items.push_back(box);
            engine::SheetSide side;
            side.placements.push_back(engine::Placement{});
            window_ = std::make_unique<engine::PreviewWindow>(
                QStringLiteral("Sprachen"), std::vector<engine::Page>{page},
                std::vector<engine::SheetSide>{side}, engine::Sheet{}.size, false,
                QMargins(0, 720, 0, 0), nullptr);
        } else {
            // The printing form gets a frame whose database is already open, so this has to come
            // before it is made and loaded.
            app_->OpenAppDatabase();
            auto form = std::make_unique<frmPrint>(*app_);
            form->Load();
            window_ = std::move(form);
        }
    }
    // The window still belongs to this object, so the pointer is good only while the Screen lives.
    QWidget* Window() const { return window_.get(); }
    BookFixture& Book() { return book_; }

private:
    // The order matters: members are destroyed from last to first, so the window goes before the
    // frame it refers to, and the frame before its book.
    BookFixture book_;
    std::unique_ptr<AppFrame> app_;
    std::unique_ptr<QWidget> window_;
};

} // namespace

void tst_Languages::initTestCase() {
    // A missing German catalogue stops the whole run here, instead of failing row by row on
    // English texts.
    QVERIFY(QFile::exists(TranslationsDirectory() + QStringLiteral("/quorvane_de.qm")));
    QString message;
    // The sample records are added only if the book was made; either step leaves its reason in the
    // message.
    QVERIFY2(CreateNewBook(demo_.path(), &message) && AddSampleRecords(demo_.path(), &message),
             qPrintable(message));
}

// Runs after each row, also a failed one. accessKeysStayDistinct relies on it, as it builds its
// English screen without choosing a language first.
void tst_Languages::cleanup() {
    Speak(QStringLiteral("en"));
}

void tst_Languages::commandLine_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");
    const QStringList noBook{QStringLiteral("export"), QStringLiteral("out.vcf"),
                             QStringLiteral("no-book-here")};
    QTest::newRow("German help") << "de" << QStringList{"--help"} << 0 << "Aufruf: quorvane";
    QTest::newRow("French help: English")
        << "fr" << QStringList{"--help"} << 0 << "Usage: quorvane [DIR]";
    // A missing book ends with code 1, while the wrong argument two rows below ends with 2; the
    // language must not change either.
    QTest::newRow("German message") << "de" << noBook << 1 << "hier ist kein Adressbuch";
    QTest::newRow("French message: English") << "fr" << noBook << 1 << "no address book";
    QTest::newRow("German wrong print argument")
        << "de" << QStringList{"print", "--report", "poems"} << 2 << "ist keiner der Werte";
    // The regional form comes first in the list and has to lead to the German texts; going on to
    // fr would give English.
    QTest::newRow("Austrian German") << "de_AT:fr" << QStringList{"print", "--help"} << 0
                                     << "Aufruf: quorvane print [OPTIONEN] [BUCH]";
}

void tst_Languages::commandLine() {
    QFETCH(QString, language);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, expected);
    QTemporaryDir settings;
    const ProgramRun run = Quorvane(language, args, settings.path());
    QCOMPARE(run.code, code);
    // Both streams are searched together, so a row need not say whether its text is help on one or
    // an error on the other.
    QVERIFY2((run.out + run.err).contains(expected), qPrintable(run.out + run.err));
}

void tst_Languages::reportHeadings_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("notShown");
    QTest::newRow("German birthdays")
        << "de"
        << "birthdays" << QStringList{"Geburtstage"} << QStringList{"Birthdays"};
    QTest::newRow("German planner page")
        << "de"
        << "planner" << QStringList{"Datum:", "Termine", "Aufgaben nach Priorität"}
        << QStringList{"Schedule", "Prioritized"};
    QTest::newRow("German addresses")
        << "de"
        << "addresses" << QStringList{"Adressen", "Abernathy"} << QStringList{"Addresses"};
    QTest::newRow("German notes") << "de"
                                  << "notes" << QStringList{"Sonstige Informationen"}
                                  << QStringList{"Miscellaneous"};
    // the label questions answered in German too: no selection screen waits unseen
    QTest::newRow("German labels") << "de"
                                   << "labels" << QStringList{"Abernathy"} << QStringList{};
    QTest::newRow("French birthdays: English")
        << "fr"
        << "birthdays" << QStringList{"Birthdays"} << QStringList{"Geburtstage"};
    QTest::newRow("French planner page: English")
        << "fr"
        << "planner" << QStringList{"Date:", "Schedule", "Prioritized Tasks"}
        << QStringList{"Termine"};
}

void tst_Languages::reportHeadings() {
    QFETCH(QString, language);
    QFETCH(QString, report);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    QTemporaryDir settings;
    // The pages go below the temporary settings directory and are removed with it.
    const QString out = settings.filePath(QStringLiteral("pdf"));
    const ProgramRun run = Quorvane(language,
                                    {QStringLiteral("print"), QStringLiteral("--report"), report,
                                     QStringLiteral("--output"), out, demo_.path()},
                                    settings.path());
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The first line the program prints is taken as the path of the PDF it wrote.
    const QString file = run.out.trimmed().split(QLatin1Char('\n')).value(0);
    const QString text = PdfText(file);
    for (const QString& heading : shown) {
        QVERIFY2(text.contains(heading), qPrintable(heading + QStringLiteral(" | ") + text));
    }
    // A German heading alone is not enough: a page still carrying the English one as well is only
    // half translated and fails here.
    for (const QString& heading : notShown) {
        QVERIFY2(!text.contains(heading), qPrintable(heading + QStringLiteral(" | ") + text));
    }
}

void tst_Languages::screensShowNoEnglishTheCatalogueTranslates_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("german");
    QTest::newRow("main screen") << "main" << QStringList{"&Datenbank", "&Bearbeiten", "&Hilfe"};
    QTest::newRow("printing options") << "print" << QStringList{"&Drucken", "&Vorschau"};
    QTest::newRow("preview window")
        << "preview"
        << QStringList{"Ganze Breite", "50 %", "200 %",
                       "Seite 1 verlöre 0,50 Zoll (12,7 mm) an der oberen Kante an den Rand, den "
                       "der Drucker nicht bedrucken kann."};
}

// Where a screen shows an English text that the catalogue translates, that text did not go
// through the translation system there.
void tst_Languages::screensShowNoEnglishTheCatalogueTranslates() {
    QFETCH(QString, screen);
    QFETCH(QStringList, german);
    // With an empty table the search below could find no English text and would pass without
    // checking anything.
    QVERIFY(!Translated().isEmpty());
    Speak(QStringLiteral("de"));
    Screen shown(screen);
    const QStringList texts = VisibleTexts(shown.Window());
    QStringList english;
    for (const QString& text : texts) {
        // Whole texts are compared, ampersands included. A text with values filled in differs from
        // the catalogue's entry with its placeholders, so such messages are checked only where the
        // row's German list names them.
        if (Translated().contains(text)) {
            english << QStringLiteral("%1 (%2)").arg(text, Translated().value(text));
        }
    }
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1String(" | "))));
    // The German texts must really be there; a window showing nothing would pass the check above.
    for (const QString& text : german) {
        QVERIFY2(texts.contains(text),
                 qPrintable(text + QStringLiteral(" | ") + texts.join(QLatin1String(" | "))));
    }
}

void tst_Languages::accessKeysStayDistinct_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("main screen") << "main";
    QTest::newRow("printing options") << "print";
}

// A clash of access keys the English screen does not have is the translation's.
void tst_Languages::accessKeysStayDistinct() {
    QFETCH(QString, screen);
    QStringList english;
    {
        // The inner scope destroys the English screen before the language changes, so each screen
        // lives in one language only.
        Screen shown(screen);
        for (const QStringList& group : KeyGroups(shown.Window())) {
            english << Clashes(group);
        }
    }
    Speak(QStringLiteral("de"));
    Screen shown(screen);
    QStringList german;
    for (const QStringList& group : KeyGroups(shown.Window())) {
        german << Clashes(group);
    }
    // The numbers of clashes are compared, not the keys, because a translation moves its keys to
    // other letters. With one clash in English, German may have one as well, but not two.
    QVERIFY2(german.size() <= english.size(),
             qPrintable(german.join(QLatin1String(" | ")) + QStringLiteral(" / English: ") +
                        english.join(QLatin1String(" | "))));
}

void tst_Languages::messagesAndQtDialogs_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("missingBook");
    QTest::addColumn<QString>("printButton");
    QTest::newRow("German") << "de"
                            << "wurde nicht gefunden"
                            << "&Drucken";
    // Qt's dialog must follow the program: with no French catalogue of the program, its button
    // stays English too instead of mixing two languages.
    QTest::newRow("French: English") << "fr"
                                     << "was not found"
                                     << "&Print";
}

void tst_Languages::messagesAndQtDialogs() {
    QFETCH(QString, language);
    QFETCH(QString, missingBook);
    QFETCH(QString, printButton);
    Speak(language);

    BookFixture empty(BookFixture::Contents::EmptyDirectory);
    // The missing book leads to one question. The answer has to be queued beforehand, and with No
    // the opening gives up and returns false.
    empty.prompter.QueueAnswer(Answer::No);
    auto app = empty.MakeFrame();
    QVERIFY(!app->OpenAppDatabase());
    QCOMPARE(empty.prompter.Boxes().size(), 1);
    QVERIFY2(empty.prompter.Boxes().first().text.contains(missingBook),
             qPrintable(empty.prompter.Boxes().first().text));

    QPrinter printer;
    // The dialog is made but not shown; its buttons already carry their texts, which come from
    // Qt's catalogue and not from the program's.
    QPrintDialog dialog(&printer);
    QStringList buttons;
    for (auto* button : dialog.findChildren<QAbstractButton*>()) {
        buttons << button->text();
    }
    QVERIFY2(buttons.contains(printButton), qPrintable(buttons.join(QLatin1String(" | "))));
}

void tst_Languages::fitMessagesWriteNumbersAsTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("German") << "de"
                            << "1,50 Zoll";
    QTest::newRow("English") << "en"
                             << "1.50 inches past the right margin";
}

// A page 1.5 inches too wide for its sheet: the message gives the length as the language does.
void tst_Languages::fitMessagesWriteNumbersAsTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, expected);
    // The language has to be set before the call, because the message is put together inside it.
    Speak(language);
    zuk::engine::Sheet sheet;
    QString why;
    // At 1440 to the inch, 12240 is the 8.5 inches of Letter paper and 2160 the 1.5 inches too
    // many. The height of one inch fits, so the width alone causes the refusal and the text in
    // why.
    QVERIFY(
        !zuk::engine::FitsSheet(QSize(12240 + 2160, 1440), sheet, QStringLiteral("Letter"), &why));
    QVERIFY2(why.contains(expected), qPrintable(why));
}

// Windows and dialogs are made in this process, so the tests need a full QApplication.
QTEST_MAIN(tst_Languages)
#include "tst_languages.moc"
