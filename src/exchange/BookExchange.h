#pragma once

#include "data/Error.h"
#include "exchange/Records.h"

namespace zuk {
class Database;
}

namespace zuk::exchange {

// What an import did, for the summary box and the command line.
struct ImportReport {
    struct Counts {
        int persons = 0;
        int businesses = 0;
        int dependents = 0;
        int Total() const { return persons + businesses + dependents; }
        Counts& operator+=(const Counts& o) {
            persons += o.persons;
            businesses += o.businesses;
            dependents += o.dependents;
            return *this;
        }
    };
    QString file;
    Counts added;
    Counts updated;         // records whose UID the book held, changed by the file
    Counts unchanged;       // records whose UID the book held, already as the file has them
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

// Adds the records to the book in one transaction: entry limits applied, lowest free IDs. A
// record whose UID the book holds updates that record instead: the file's values replace the
// stored ones, and a value the file leaves empty keeps the stored one.
bool ImportRecords(Database& db, ReadResult records, ImportReport* report, Error* error);

// Reads a vCard or CSV file (by its extension) into records; false with the reason in *error.
bool ReadRecordsFile(const QString& file, ReadResult* records, QString* error);

// The whole import or export of one file into or out of the book file dbPath (ZUK.mdb).
bool ImportFile(const QString& dbPath, const QString& file, ImportReport* report, QString* error);
bool ExportFile(const QString& dbPath, const QString& file, QString* message);

} // namespace zuk::exchange
