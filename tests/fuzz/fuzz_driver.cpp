// A random driver for the fuzz targets: a fixed seed and a fixed number of inputs (--runs), so
// every machine runs the same inputs, however long they take there. Template inputs are the
// shipped templates, then mutations of them. The digest printed names the inputs run.
#include "FuzzTargets.h"
#include "common/Reliability.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <vector>

namespace {

// Turns a target name, a run count and a seed into a repeatable series of inputs and calls the
// chosen target on each in this process. main seeds one generator and hands it to RandomBytes and
// Mutate, so every input depends on all draws before it: adding, dropping or reordering a draw
// changes the later inputs and the digest. Only "template" fills the corpus, and an empty corpus
// is what selects plain random bytes. A target aborts on a broken rule, so the closing report is
// reached only when none broke.
QByteArray RandomBytes(QRandomGenerator& random) {
    // The upper bound is exclusive: sizes run from 0 to 399, so empty input occurs too. The bytes
    // may start uninitialized because the loop writes each one.
    QByteArray bytes(int(random.bounded(0, 400)), Qt::Uninitialized);
    for (char& c : bytes) {
        c = char(random.bounded(256));
    }
    return bytes;
}

// Fragments for Mutate: numbers at and past the integer limits, punctuation that unbalances the
// JSON, and keys with values of the wrong range or type. They are picked by index, so adding or
// moving an entry changes the inputs of a given seed.
const QList<QByteArray>& Tokens() {
    static const QList<QByteArray> tokens{"-1",
                                          "0",
                                          "2147483647",
                                          "-2147483648",
                                          "99999999999999999999",
                                          "1e308",
                                          "-1e308",
                                          "0.5",
                                          "null",
                                          "true",
                                          "[]",
                                          "{}",
                                          "\"\"",
                                          "\"",
                                          ",",
                                          ":",
                                          "[",
                                          "]",
                                          "{",
                                          "}",
                                          "\"\\u0000\"",
                                          "\"\\ud800\"",
                                          "\"type\": \"lines\"",
                                          "\"step\": 0",
                                          "\"step\": -5",
                                          "\"height\": 0",
                                          "\"width\": -100",
                                          "\"order\": [\"\", \" DESC\"]",
                                          "\"grid\": {\"columns\": 0, \"rows\": -1}",
                                          "\"grid\": {\"columns\": 3000, \"rows\": 3000}",
                                          "\"align\": \"nowhere\"",
                                          "\"size\": 0",
                                          "\"size\": 1e9",
                                          "\"fields\": [1, null]"};
    return tokens;
}

// A template text with a few random changes.
QByteArray Mutate(QByteArray text, QRandomGenerator& random) {
    // One to eight changes. The loop stops early once a removal has emptied the text, since no
    // position could then be drawn.
    const int changes = int(random.bounded(1, 9));
    for (int n = 0; n < changes && !text.isEmpty(); ++n) {
        const int at = int(random.bounded(text.size()));
        const int length = int(random.bounded(1, 64));
        const QByteArray token = Tokens()[int(random.bounded(Tokens().size()))];
        // Draws 0 to 5, and both 4 and 5 reach the default, so token replacement comes up twice as
        // often as any other change.
        switch (random.bounded(6)) {
        case 0:
            text[at] = char(text[at] ^ (1 << random.bounded(8)));
            break;
        case 1:
            // Removal is cut off at the end of the text: position 10 in 12 bytes with length 60
            // takes out two.
            text.remove(at, length);
            break;
        case 2:
            text.insert(at, text.mid(int(random.bounded(text.size())), length));
            break;
        case 3:
            text.insert(at, token);
            break;
        default: {
            // A number or word replaced by a token.
            int end = at;
            // Scans forward only, so a hit inside a word keeps its head: "height" hit at index 2
            // with token "0" becomes "he0".
            while (end < text.size() && QChar::fromLatin1(text[end]).isLetterOrNumber()) {
                ++end;
            }
            // On punctuation the scan finds nothing and end equals at; the minimum of 1 still
            // replaces that one character.
            text.replace(at, qMax(1, end - at), token);
            break;
        }
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    // The template target lays out pages, which measures text with fonts.
    QGuiApplication app(argc, argv);
    // Read after the application object has taken out Qt's own options, such as -platform, so
    // TARGET stands at index 1.
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: fuzz_driver TARGET [--runs N] [--seed K]\n");
        return 2;
    }
    const QByteArray name = args[1].toUtf8();
    const fuzz::Target target = fuzz::TargetNamed(name);
    if (!target) {
        std::fprintf(stderr, "no target %s\n", name.constData());
        return 2;
    }
    qint64 runs = 20000;
    quint32 seed = 12;
    // Options come in pairs of name and value. A name without a value, an unknown name or a value
    // that does not parse, such as "12x", ends the run with code 2.
    for (qsizetype i = 2; i < args.size(); i += 2) {
        bool ok = i + 1 < args.size();
        if (ok && args[i] == QLatin1String("--runs")) {
            runs = args[i + 1].toLongLong(&ok);
        } else if (ok && args[i] == QLatin1String("--seed")) {
            seed = args[i + 1].toUInt(&ok);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "fuzz_driver: bad argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    std::vector<QByteArray> corpus;
    if (name == "template") {
        const QDir dir(qEnvironmentVariable("ZUK_TEMPLATE_DIR"));
        // The order and number of files decide which template each draw picks, so the same seed
        // gives the same inputs only over the same set.
        for (const QString& file : dir.entryList({QStringLiteral("zuksrc*.dll")}, QDir::Files)) {
            QFile f(dir.filePath(file));
            if (f.open(QIODevice::ReadOnly)) {
                corpus.push_back(f.readAll());
            }
        }
        if (corpus.empty()) {
            std::fprintf(stderr, "no templates in $ZUK_TEMPLATE_DIR\n");
            return 2;
        }
    }
    QRandomGenerator random(seed);
    QCryptographicHash digest(QCryptographicHash::Sha1);
    QElapsedTimer clock;
    clock.start();
    qint64 done = 0;
    for (; done < runs; ++done) {
        // With three templates, inputs 0 to 2 are the files unchanged and draw nothing; input 3 is
        // the first mutation. Each mutation starts from a corpus file, not from an earlier
        // mutation, so changes do not pile up.
        const QByteArray input =
            corpus.empty() ? RandomBytes(random)
                           : (done < qint64(corpus.size())
                                  ? corpus[size_t(done)]
                                  : Mutate(corpus[random.bounded(quint32(corpus.size()))], random));
        // Set before the call, so that a failure inside the target can name this input.
        fuzz::InputNumber = done;
        // The length prefix marks where inputs part: without it "a" then "bc" would give the same
        // digest as "ab" then "c".
        digest.addData(QByteArray::number(input.size()) + ':');
        digest.addData(input);
        target(reinterpret_cast<const std::uint8_t*>(input.constData()), size_t(input.size()));
    }
    std::printf("fuzz %s: %lld inputs from seed %u (digest %s) in %lld ms, no failure\n",
                name.constData(), done, seed, digest.result().toHex().left(16).constData(),
                qint64(clock.elapsed()));
    if (name == "template") {
        std::printf("%lld mutated templates accepted and laid out\n", fuzz::Accepted);
    }
    // Every input ran through the target's checks: none broke a rule, and no file is checked.
    const QString test = QStringLiteral("fuzz_") + QString::fromUtf8(name);
    if (!WriteReliability(test + QStringLiteral(".reliability"),
                          {{QStringLiteral("fuzzed input: ") + QString::fromUtf8(name),
                            fuzz::RuleNamed(name), done, 0, 0, test}})) {
        std::fprintf(stderr, "the reliability row could not be written\n");
        return 1;
    }
    return 0;
}
