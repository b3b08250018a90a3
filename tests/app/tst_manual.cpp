// The manual page against the program's own --help: the same commands and options, and a
// page that man reads without a warning.
#include "common/ProgramRun.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Runs the program's help and man on its page once, in initTestCase, and keeps both texts for the
// other tests, which work on strings alone. Option names are compared as sets in both directions,
// while command names are checked one way, from the help text into the synopsis. When the set-up
// fails, Qt Test skips the remaining tests, so they can rely on both texts being filled.
class tst_Manual : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void manualReadsWithoutWarnings();
    void helpAndManualListTheSameOptions();
    void everyCommandOfHelpIsInTheSynopsis();

private:
    QString help_;
    QString manual_;
    QString manWarnings_;
};

namespace {

// Gives an empty string when the program does not start, runs past 60 seconds or exits with a
// non-zero code. The errors argument is then left untouched, so callers notice a failure by
// looking for text they expect.
QString Output(const QString& program, const QStringList& args, QString* errors = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A wide page makes it unlikely that a line breaks inside a phrase the tests search for, and
    // the fixed locale keeps headings and messages independent of the user's language.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("250"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("MAN_KEEP_FORMATTING"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    if (errors) {
        *errors = QString::fromUtf8(process.readAllStandardError());
    }
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    // man marks bold and underlined letters by overstriking: "x\bx", "_\bx"
    static const QRegularExpression overstrike(QStringLiteral(".\b"));
    // The pattern holds a real backspace character, not a word boundary, so "x\bx" loses its first
    // two characters and leaves "x".
    return text.remove(overstrike);
}

QSet<QString> Options(const QString& text) {
    // The lookbehind refuses a hyphen inside a word, so "no-name" gives nothing while "--new-book"
    // is found once and whole. At least two letters are needed, so "-l" is not collected.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*[a-z]"));
    QSet<QString> found;
    for (const auto& match : option.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

} // namespace

void tst_Manual::initTestCase() {
    help_ = Output(ProgramPath(), {QStringLiteral("--help")});
    QVERIFY(help_.contains(QStringLiteral("Usage:")));
    manual_ = Output(QStringLiteral("man"),
                     {QStringLiteral("--warnings"), QStringLiteral("--no-hyphenation"),
                      QStringLiteral("--no-justification"), QStringLiteral("-l"),
                      QStringLiteral(ZUK_MANUAL_PAGE)},
                     &manWarnings_);
    QVERIFY2(manual_.contains(QStringLiteral("SYNOPSIS")), "man (man-db) could not show the page");
}

void tst_Manual::manualReadsWithoutWarnings() {
    QCOMPARE(manWarnings_, QString());
}

void tst_Manual::helpAndManualListTheSameOptions() {
    const QSet<QString> help = Options(help_);
    const QSet<QString> manual = Options(manual_);
    // Two empty sets would show no difference, so one known option proves that the pattern found
    // something.
    QVERIFY(help.contains(QStringLiteral("--new-book")));
    QStringList missing = (help - manual).values();
    missing.sort();
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("not in the manual: ") + missing.join(QLatin1Char(' '))));
    QStringList extra = (manual - help).values();
    extra.sort();
    QVERIFY2(extra.isEmpty(),
             qPrintable(QStringLiteral("not in --help: ") + extra.join(QLatin1Char(' '))));
}

void tst_Manual::everyCommandOfHelpIsInTheSynopsis() {
    const qsizetype start = manual_.indexOf(QStringLiteral("SYNOPSIS"));
    const QString synopsis =
        manual_.mid(start, manual_.indexOf(QStringLiteral("DESCRIPTION")) - start);
    // A letter must follow the space, so "quorvane import" gives "import" and "quorvane --help"
    // gives nothing.
    static const QRegularExpression command(QStringLiteral("quorvane ([a-z][a-z-]*)\\b"));
    QStringList commands;
    for (const auto& match : command.globalMatch(help_)) {
        commands << match.captured(1);
    }
    QVERIFY(commands.contains(QStringLiteral("import")));
    for (const QString& name : commands) {
        QVERIFY2(synopsis.contains(QStringLiteral("quorvane ") + name),
                 qPrintable(name + QStringLiteral(" is not in the synopsis")));
    }
}

QTEST_GUILESS_MAIN(tst_Manual)
#include "tst_manual.moc"
