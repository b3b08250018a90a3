#pragma once

#include <QImage>
#include <QList>
#include <QString>

// A written PDF read back the way a reader of it would, through poppler's tools: its text, where
// a word stands, what pdfinfo says, and a page as a picture. Every failure gives a text in angle
// brackets (or an empty picture) that no check takes for what a page holds.

enum class PdfBlanks {
    RunTogether, // the words in reading order, blanks and line breaks run together into one blank
    AsLaidOut,   // pdftotext -layout: lines and columns kept
};

// The text of the file, or of one page of it (counted from 1; 0 for every page).
QString PdfText(const QString& file, PdfBlanks blanks = PdfBlanks::RunTogether, int page = 0);
inline QString PdfText(const QString& file, int page) {
    return PdfText(file, PdfBlanks::RunTogether, page);
}

// The top of the first occurrence of a word on the first page, in points from the page's top;
// -1 when the word is not there.
double PdfWordTop(const QString& file, const QString& word);

// A word of a page and where it stands, in points from the page's top left.
struct PdfWord {
    QString text;
    double x = 0;
    double y = 0;
};
// Every word of a page (counted from 1), in the order pdftotext reads them; one word "<...>"
// when the file cannot be read.
QList<PdfWord> PdfWords(const QString& file, int page);

// One line of pdfinfo's answer ("Pages", "Page size"), trimmed; empty when missing.
QString PdfInfo(const QString& file, const QString& field);

// A page (counted from 1) rendered in grey at the resolution given.
QImage PdfPage(const QString& file, int page, int dpi);

// The dark horizontal rules that cross column x of a page picture: the y of each (the first dark
// row of each run of dark rows), from the top.
QList<int> RulesAcross(const QImage& page, int x);
