/*
 * Runs poppler's command-line tools on a PDF and turns what they print or write into text, word
 * positions, properties and pictures. Every reader goes through Run, which folds a failure into a
 * text starting with "<", so callers tell failure from success by that text alone. Pages supplies
 * the page options for the readers that take a page number. RulesAcross works on a picture such as
 * PdfPage gives.
 */
#include "common/Pdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// What a poppler tool printed, or a text in angle brackets saying why there is nothing.
QString Run(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    // This is also false when the tool could not be started, so a missing program gives the same
    // text as one that runs past 30 s.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("<%1 did not finish>").arg(tool);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("<%1 failed: %2>")
            .arg(tool, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One page n is asked for as first = last = n; 0 gives no options, and the tools then take the
// whole file.
QStringList Pages(int first, int last) {
    return first > 0 ? QStringList{QStringLiteral("-f"), QString::number(first),
                                   QStringLiteral("-l"), QString::number(last)}
                     : QStringList();
}

} // namespace

QString PdfText(const QString& file, PdfBlanks blanks, int page) {
    QStringList args = Pages(page, page);
    if (blanks == PdfBlanks::AsLaidOut) {
        args << QStringLiteral("-layout");
    }
    // The "-" in place of an output file sends the text to standard output, where Run collects it.
    args << file << QStringLiteral("-");
    const QString text =
        Run(qEnvironmentVariable("ZUK_PDFTOTEXT", QStringLiteral("pdftotext")), args);
    return blanks == PdfBlanks::RunTogether ? text.simplified() : text;
}

double PdfWordTop(const QString& file, const QString& word) {
    const QString html =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                          QStringLiteral("1"), file, QStringLiteral("-")});
    // The word must fill its element from ">" to the next "<", so "Total" does not match "Totals".
    const QRegularExpression pattern(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>") +
                                     QRegularExpression::escape(word) + QStringLiteral("<"));
    const QRegularExpressionMatch m = pattern.match(html);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

QList<PdfWord> PdfWords(const QString& file, int page) {
    QStringList args = Pages(page, page);
    args << QStringLiteral("-bbox") << file << QStringLiteral("-");
    const QString html = Run(QStringLiteral("pdftotext"), args);
    // A good -bbox answer starts with "<" as well, so its two possible openings are ruled out
    // before the text is taken for a failure.
    if (html.startsWith(QLatin1Char('<')) && !html.startsWith(QLatin1String("<!DOCTYPE")) &&
        !html.startsWith(QLatin1String("<html"))) {
        return {{html, -1, -1}};
    }
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

QString PdfInfo(const QString& file, const QString& field) {
    const QString info = Run(QStringLiteral("pdfinfo"), {file});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        // The colon keeps "Page" from matching the line "Pages: 3", which gives "3" for "Pages".
        if (line.startsWith(field + QLatin1Char(':'))) {
            return line.mid(field.size() + 1).trimmed();
        }
    }
    return {};
}

QImage PdfPage(const QString& file, int page, int dpi) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QStringList args = Pages(page, page);
    args << QStringLiteral("-gray") << QStringLiteral("-singlefile") << QStringLiteral("-r")
         << QString::number(dpi) << file << base;
    if (Run(QStringLiteral("pdftoppm"), args).startsWith(QLatin1Char('<'))) {
        return {};
    }
    // With -singlefile the name gets no page number, so the file is base.pgm. It is loaded here
    // because dir deletes its folder on return.
    return QImage(base + QStringLiteral(".pgm"));
}

QList<int> RulesAcross(const QImage& page, int x) {
    QList<int> rules;
    bool inRule = false;
    for (int y = 0; y < page.height(); ++y) {
        // If rows 10 to 12 are dark and 13 is light, only 10 is listed: inRule holds back the rest
        // of a run.
        const bool dark = qGray(page.pixel(x, y)) < 160;
        if (dark && !inRule) {
            rules << y;
        }
        inRule = dark;
    }
    return rules;
}
