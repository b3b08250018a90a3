#pragma once

#include "data/Error.h"
#include "exchange/Records.h"

namespace zuk {
class Database;
}

namespace zuk::exchange {

// What an import did, for the summary box and the command line.
struct ImportReport {
    QString file;
    int personsAdded = 0;
    int businessesAdded = 0;
    int dependentsAdded = 0;
    int skipped = 0;        // cards or rows left out, with a line each in skippedNotes
    int personsRefused = 0; // no free ID left
    int businessesRefused = 0;
    QStringList skippedNotes;
    QStringList cutNotes;       // values cut to the entry limits
    QStringList ignoredColumns; // CSV only

    QString Summary() const;
};

enum class FileFormat { Unknown, VCard, Csv };
// By the file's extension: .vcf/.vcard or .csv.
FileFormat FormatOf(const QString& path);

// Every person (with its dependents) and business of a book, in ID order.
bool ReadBook(Database& db, AddressBook* book, Error* error);

// Adds the records to the book in one transaction: entry limits applied, lowest free IDs.
bool ImportRecords(Database& db, ReadResult records, ImportReport* report, Error* error);

// Reads a vCard or CSV file (by its extension) into records; false with the reason in *error.
bool ReadRecordsFile(const QString& file, ReadResult* records, QString* error);

// The whole import or export of one file into or out of the book file dbPath (ZUK.mdb).
bool ImportFile(const QString& dbPath, const QString& file, ImportReport* report, QString* error);
bool ExportFile(const QString& dbPath, const QString& file, QString* message);

} // namespace zuk::exchange
