#pragma once

#include "exchange/Records.h"
#include "exchange/Utf8Out.h"

#include <QByteArray>

namespace zuk::exchange {

// RFC 4180 fields: quoted fields may hold commas, doubled quotes and line breaks.
std::vector<QStringList> ParseCsvRows(const QString& text);
QString CsvField(const QString& value);

// Reads a CSV file with a header row. Common header names of other address books are mapped;
// the columns that map to nothing are listed in ReadResult::ignored. A "Kind" column marks
// businesses and dependents (a dependent belongs to the person row above it); without it, a
// row with a company and no person name is a business.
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
