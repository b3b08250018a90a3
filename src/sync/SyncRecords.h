#pragma once

#include "data/Error.h"
#include "exchange/Records.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <set>
#include <vector>

namespace zuk {
class Database;
}

namespace zuk::sync {

enum class Kind { Person, Business, Dependent };
QString KindName(Kind kind);
bool KindOf(const QString& name, Kind* kind);

// One record of the book as the sync reads and writes it: its kind, its key, and its values
// in the record of its kind (a person's dependents are records of their own).
struct BookRecord {
    Kind kind = Kind::Person;
    qint64 id = 0;
    qint64 personId = 0; // a dependent's person
    QString personUid;   // a dependent's person's UID
    exchange::PersonRecord person;
    exchange::BusinessRecord business;
    exchange::DependentRecord dependent;

    const QString& Uid() const;
    void SetUid(const QString& uid);
    // The name the summary uses for it.
    QString Name() const;
    QString& Memo();
    // A record the program writes by itself ("NewPerson" and nothing else), not one the user
    // made.
    bool IsPlaceholder() const;
};

// The values of a record that travel in its card (not its key nor its UID), hashed: equal for
// equal values.
QByteArray ContentHash(const BookRecord& record);

// What the sync needs to know of every record at the start: its kind, key, UID and hash.
struct BookEntry {
    Kind kind;
    qint64 id;
    qint64 personId;
    QString uid;
    QByteArray hash;
    bool placeholder;
};

// The book's records for the sync: read, added (at the lowest free ID), changed and removed
// by key. The caller holds the transaction.
class SyncRecords {
public:
    explicit SyncRecords(Database& db) : db_(db) {}

    // Every record of the book, persons first, then businesses, then dependents.
    bool Scan(std::vector<BookEntry>* entries, Error* error);
    bool Read(Kind kind, qint64 id, BookRecord* record, Error* error);
    // Adds the record under the lowest free ID of its kind and sets record->id; false with
    // *full set when no ID is free.
    bool Add(BookRecord* record, bool* full, Error* error);
    bool Change(const BookRecord& record, Error* error);
    // Removes the record; a person's dependents go with it.
    bool Remove(Kind kind, qint64 id, Error* error);
    // The key of the person with that UID, or 0.
    qint64 PersonIdOf(const QString& uid) const { return personIds_.value(uid); }

private:
    bool LoadIds(Error* error);
    // One statement that returns no rows, kept prepared for the next record.
    bool Run(const QString& sql, const QVariantList& values, Error* error);

    Database& db_;
    bool idsLoaded_ = false;
    std::set<qint64> used_[3];
    qint64 nextFree_[3] = {1, 1, 1};   // no free ID below these
    QHash<QString, qint64> personIds_; // UID to ID, kept as persons come and go
    QHash<qint64, QString> personUids_;
};

} // namespace zuk::sync
