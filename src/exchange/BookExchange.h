#pragma once

#include "data/Error.h"
#include "exchange/Records.h"

namespace zuk {
class Database;
class Progress;
} // namespace zuk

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
    int personsRefused = 0; // no free ID left
    int businessesRefused = 0;
    bool cancelled = false; // the user stopped it: what was read before is imported
    qint64 cancelledAtLine = 0;
    ImportNotes notes; // what was left out, cut, moved into the memo or ignored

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

// Imports a vCard or CSV file (by its extension) into an open book, reading it a piece at a
// time and storing each record as it is read, all in one transaction. Only a regular file is
// read. A file with no records is an error. Cancelling the progress keeps what was read
// before it. False with the reason in *error; nothing is stored then.
bool ImportFileInto(Database& db, const QString& file, ImportReport* report, QString* error,
                    Progress* progress = nullptr);

// The whole import or export of one file into or out of the book file dbPath (ZUK.mdb).
// Export writes the persons and then the businesses in the order of the address pages (by
// name), each person followed by its dependents; a cancelled export leaves the file as it was.
bool ImportFile(const QString& dbPath, const QString& file, ImportReport* report, QString* error,
                Progress* progress = nullptr);
bool ExportFile(const QString& dbPath, const QString& file, QString* message,
                Progress* progress = nullptr);

} // namespace zuk::exchange
