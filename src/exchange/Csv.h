#pragma once

#include "exchange/Records.h"
#include "exchange/Utf8Out.h"

#include <QByteArray>
#include <memory>

namespace zuk::exchange {

// RFC 4180 rows, read a piece at a time: quoted fields may hold the delimiter, doubled quotes
// and line breaks. A row whose quote is never closed, or that goes on after a closing quote,
// is broken: it is reported, and reading starts again on the line after its first.
class CsvScanner {
public:
    struct Cell {
        qsizetype begin = 0, end = 0;
        bool doubled = false; // holds "" for a quote
    };
    enum class Result { Row, Broken, NeedMore, End };

    void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
    void Append(QByteArrayView bytes) { buf_.append(bytes.data(), bytes.size()); }
    // The next row, or why there is none yet. After a Row or Broken, Next again moves on.
    Result Next(bool atEnd);
    // The bytes scanned so far, for the cells of the row.
    const QByteArray& Buffer() const { return buf_; }
    const std::vector<Cell>& Cells() const { return cells_; }
    // A cell's bytes, its doubled quotes made single.
    QByteArray CellBytes(const Cell& cell) const;
    // The line the row (or broken row) begins on, and how many lines it spans.
    qint64 RowLine() const { return rowLine_; }
    qint64 RowLines() const { return rowLines_; }
    QString Problem() const { return problem_; }
    // Drops the bytes of the rows read (call between rows).
    void Compact();

    // The most a row may hold: a quote that stays open longer breaks the row.
    static constexpr qsizetype MaxRowBytes = 8 * 1024 * 1024;

private:
    void StartRow();
    void PushCell(qsizetype end);
    Result EndRow(qsizetype next, bool crEnded);
    Result Break(const QString& problem);

    QByteArray buf_;
    char delimiter_ = ',';
    std::vector<Cell> cells_;
    qsizetype pos_ = 0;
    qsizetype rowStart_ = 0;
    qsizetype cellStart_ = 0;
    qsizetype quoteEnd_ = 0;
    bool inRow_ = false;
    bool inQuotes_ = false;
    bool afterQuote_ = false;
    bool doubled_ = false;
    bool skipLf_ = false;
    bool skipLine_ = false; // the rest of a broken line that came in pieces
    qint64 line_ = 1;       // the line of the next row
    qint64 breaks_ = 0;     // line breaks inside the row so far
    qint64 rowLine_ = 0;    // of the row last returned
    qint64 rowLines_ = 0;
    QString problem_;
};

// All the rows of a text, as the scanner reads them (broken rows left out).
std::vector<QStringList> ParseCsvRows(const QString& text);
// A field as CsvWriter writes it: quoted where it must be, and a leading apostrophe before a
// text that a spreadsheet would take for a formula.
QString CsvField(const QString& value);

// Reads a CSV file with a header row, a piece at a time, and hands each record to the sink.
// The delimiter (comma, semicolon or tab) is the one the header row uses most. The header
// names of other address books' exports are mapped: where several columns feed one field, the
// first that holds a value wins (for a person the home columns first, for a business the work
// columns), and the values left over are noted. A "Kind" column marks businesses and
// dependents (a dependent belongs to the person row above it); without it, a row with a
// company and no person name is a business. A leading apostrophe that protects a formula-like
// text is taken off.
class CsvReader : public RecordReader {
public:
    explicit CsvReader(RecordSink& sink);
    ~CsvReader() override;
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    bool Feed(QByteArrayView bytes) override;
    bool Finish() override;
    // Records handed over, and rows that held any value.
    int Records() const override;
    qint64 Line() const override;

private:
    struct State;
    std::unique_ptr<State> d_;
};

// The whole of a CSV file's bytes, read at once (for tests and small files).
ReadResult ReadCsv(const QByteArray& data);

// One row per person, dependent (after its person) and business, under a header row.
QByteArray WriteCsv(const AddressBook& book);

// The same rows written a record at a time, the header row first.
class CsvWriter {
public:
    explicit CsvWriter(qsizetype reserve);
    void Person(const PersonRecord& person);
    void Business(const BusinessRecord& business);
    Utf8Sink& Out() { return out_; }

private:
    Utf8Sink out_;
};

} // namespace zuk::exchange
