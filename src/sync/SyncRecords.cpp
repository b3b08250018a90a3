/*
 * Reads, adds, changes and deletes persons, businesses and dependents in their tables, and hashes
 * their content so that two states of a record can be compared. The text-field arrays and one
 * fixed column order drive the SQL, the bound values and the row reader alike. SyncRecords keeps
 * the IDs in use per table, a cursor for the lowest free ID, and maps between person IDs and UIDs.
 * Scan fills these; Read, Add, Change and Remove load them on demand through LoadIds, and the
 * writers update them after the SQL succeeds. Persons are read before dependents, whose rows hold
 * a person ID but whose hashes use the person's UID.
 */
#include "sync/SyncRecords.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace zuk::sync {

using exchange::BusinessRecord;
using exchange::DependentRecord;
using exchange::PersonRecord;
using exchange::Phone;
using exchange::PhoneCount;

namespace {

// The allocator counts person and business IDs in 16 bits, dependent IDs in 32.
constexpr qint64 MaxId[3] = {exchange::MaxRecordId, exchange::MaxRecordId,
                             std::numeric_limits<qint32>::max()};

// The table name also serves as the kind's text form: KindName hands it out and KindOf looks it up
// again, so a new name here changes both.
const char* TableOf(Kind kind) {
    switch (kind) {
    case Kind::Person:
        return "Person";
    case Kind::Business:
        return "Business";
    case Kind::Dependent:
        return "Dependent";
    }
    return "";
}

const char* KeyOf(Kind kind) {
    switch (kind) {
    case Kind::Person:
        return "ID";
    case Kind::Business:
        return "BusinessID";
    case Kind::Dependent:
        return "DependentID";
    }
    return "";
}

// Columns, bound values, row reading and hashing all walk the same field array, so a text field
// added there reaches all four in the same position.
template <class R, size_t N>
void AddTextColumns(QStringList& columns, const std::array<exchange::TextField<R>, N>& fields) {
    for (const auto& field : fields) {
        columns << QLatin1String(field.column);
    }
}

// Number and type alternate, phone by phone, as AddPhones binds them and ReadPhones reads them.
void AddPhoneColumns(QStringList& columns) {
    for (int i = 1; i <= PhoneCount; ++i) {
        columns << QStringLiteral("PhoneNumber%1").arg(i) << QStringLiteral("PhoneType%1").arg(i);
    }
}

// The value columns of a kind, in the order Values() gives them (key and person not counted).
const QStringList& ValueColumns(Kind kind) {
    // Each list is built once, on first use. Its order is a contract with Values and ReadRow: a
    // column moved here must move in both, or values land in the wrong columns.
    static const QStringList person = [] {
        QStringList c;
        AddTextColumns(c, exchange::PersonTextFields);
        AddPhoneColumns(c);
        c << QStringLiteral("BirthDate") << QStringLiteral("AddressList");
        return c;
    }();
    static const QStringList business = [] {
        QStringList c;
        AddTextColumns(c, exchange::BusinessTextFields);
        AddPhoneColumns(c);
        c << QStringLiteral("AddressList");
        return c;
    }();
    static const QStringList dependent = [] {
        QStringList c;
        AddTextColumns(c, exchange::DependentTextFields);
        c << QStringLiteral("BirthDate") << QStringLiteral("Spouse") << QStringLiteral("PersonID");
        return c;
    }();
    return kind == Kind::Person ? person : kind == Kind::Business ? business : dependent;
}

// A day of zero or less means no date and is stored as NULL. SQLite gives 0 when a NULL is read as
// an integer, so "no date" survives the round trip through ReadRow.
QVariant Day(int day) {
    return day > 0 ? QVariant(day) : QVariant();
}

template <class R, size_t N>
void AddTexts(QVariantList& values, const R& r, const std::array<exchange::TextField<R>, N>& f) {
    for (const auto& field : f) {
        values << r.*field.member;
    }
}

void AddPhones(QVariantList& values, const std::array<Phone, PhoneCount>& phones) {
    for (const Phone& p : phones) {
        values << p.number << p.type;
    }
}

// Gives one value per entry of ValueColumns, without the key. The callers add the key where their
// SQL has it: Add puts it first, Change puts it last for the WHERE clause.
QVariantList Values(const BookRecord& r) {
    QVariantList v;
    switch (r.kind) {
    case Kind::Person:
        AddTexts(v, r.person, exchange::PersonTextFields);
        AddPhones(v, r.person.phones);
        v << Day(r.person.birthDate) << (r.person.addressList ? 1 : 0);
        break;
    case Kind::Business:
        AddTexts(v, r.business, exchange::BusinessTextFields);
        AddPhones(v, r.business.phones);
        v << (r.business.addressList ? 1 : 0);
        break;
    case Kind::Dependent:
        AddTexts(v, r.dependent, exchange::DependentTextFields);
        v << Day(r.dependent.birthDate) << (r.dependent.spouse ? 1 : 0) << r.personId;
        break;
    }
    return v;
}

// A NULL column gives a null QString. The text is fetched before its length because
// sqlite3_column_bytes then counts the bytes of the UTF-8 form just returned.
QString Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

// Returns the index of the first column after the texts, so that the next reader can go on from
// there.
template <class R, size_t N>
int ReadTexts(sqlite3_stmt* s, int c, R& r, const std::array<exchange::TextField<R>, N>& f) {
    for (const auto& field : f) {
        r.*field.member = Text(s, c++);
    }
    return c;
}

int ReadPhones(sqlite3_stmt* s, int c, std::array<Phone, PhoneCount>& phones) {
    for (Phone& p : phones) {
        p.number = Text(s, c++);
        p.type = Text(s, c++);
    }
    return c;
}

// A row of "key, ValueColumns(kind)" into the record.
void ReadRow(sqlite3_stmt* s, BookRecord* r) {
    r->id = sqlite3_column_int64(s, 0);
    int c = 1;
    switch (r->kind) {
    case Kind::Person:
        // The inner call runs first: it reads the texts and its result is the column where the
        // phones start.
        c = ReadPhones(s, ReadTexts(s, c, r->person, exchange::PersonTextFields), r->person.phones);
        r->person.birthDate = sqlite3_column_int(s, c++);
        // Only the value 1 counts as set; NULL and other numbers read as false.
        r->person.addressList = sqlite3_column_int(s, c) == 1;
        break;
    case Kind::Business:
        c = ReadPhones(s, ReadTexts(s, c, r->business, exchange::BusinessTextFields),
                       r->business.phones);
        r->business.addressList = sqlite3_column_int(s, c) == 1;
        break;
    case Kind::Dependent:
        c = ReadTexts(s, c, r->dependent, exchange::DependentTextFields);
        r->dependent.birthDate = sqlite3_column_int(s, c++);
        r->dependent.spouse = sqlite3_column_int(s, c++) == 1;
        // The row holds just the person's ID. Scan and Read fill in personUid from the map after
        // this call.
        r->personId = sqlite3_column_int64(s, c);
        break;
    }
}

// With one set, selects a single row by a bound key; otherwise the whole table in key order. The
// key is column 0 in both forms, as ReadRow expects.
QString SelectSql(Kind kind, bool one) {
    return QStringLiteral("SELECT %1, %2 FROM %3%4")
        .arg(QLatin1String(KeyOf(kind)), ValueColumns(kind).join(QStringLiteral(", ")),
             QLatin1String(TableOf(kind)),
             one ? QStringLiteral(" WHERE %1 = ?").arg(QLatin1String(KeyOf(kind)))
                 : QStringLiteral(" ORDER BY %1").arg(QLatin1String(KeyOf(kind))));
}

// A hash of texts, each with its length, so no two lists of texts give the same bytes.
class Hasher {
public:
    Hasher() : hash_(QCryptographicHash::Sha1) {}
    void Add(const QString& text) {
        // The length goes in front of the UTF-16 data: "ab", "c" is hashed with lengths 2 and 1,
        // "a", "bc" with 1 and 2, so the two differ. Null and empty texts both have length 0 and
        // hash alike.
        const qint64 n = text.size();
        hash_.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
        hash_.addData(QByteArrayView(reinterpret_cast<const char*>(text.constData()),
                                     text.size() * qsizetype(sizeof(QChar))));
    }
    void Add(qint64 n) { Add(QString::number(n)); }
    template <class R, size_t N>
    void Texts(const R& r, const std::array<exchange::TextField<R>, N>& fields) {
        for (const auto& field : fields) {
            // The UID is left out, so records that differ only in their UID have the same hash.
            if (field.member != &R::uid) {
                Add(r.*field.member);
            }
        }
    }
    void Phones(const std::array<Phone, PhoneCount>& phones) {
        for (const Phone& p : phones) {
            Add(p.number);
            Add(p.type);
        }
    }
    QByteArray Result() { return hash_.result(); }

private:
    QCryptographicHash hash_;
};

} // namespace

QString KindName(Kind kind) {
    return QLatin1String(TableOf(kind));
}

// The match is exact, including case. For an unknown name the result is false and *kind keeps its
// value.
bool KindOf(const QString& name, Kind* kind) {
    for (Kind k : {Kind::Person, Kind::Business, Kind::Dependent}) {
        if (name == QLatin1String(TableOf(k))) {
            *kind = k;
            return true;
        }
    }
    return false;
}

// The reference points into the part of the record that kind selects, so it is good only while the
// record lives, and kind must be set first.
const QString& BookRecord::Uid() const {
    return kind == Kind::Person     ? person.uid
           : kind == Kind::Business ? business.uid
                                    : dependent.uid;
}

void BookRecord::SetUid(const QString& uid) {
    (kind == Kind::Person     ? person.uid
     : kind == Kind::Business ? business.uid
                              : dependent.uid) = uid;
}

QString& BookRecord::Memo() {
    return kind == Kind::Person     ? person.memo
           : kind == Kind::Business ? business.memo
                                    : dependent.memo;
}

QString BookRecord::Name() const {
    switch (kind) {
    case Kind::Person:
        return exchange::DisplayName(person.firstName, person.middleName, person.lastName);
    case Kind::Business:
        return business.businessName;
    case Kind::Dependent:
        return exchange::DisplayName(dependent.firstName, dependent.middleName, dependent.lastName);
    }
    return {};
}

// True for a record that has its default name and nothing else filled in. A bare record gets the
// name, the flag and the person link, and the two hashes are compared: "NewPerson" with one phone
// number gives another hash and so false. The UID does not matter, since the hash skips it.
bool BookRecord::IsPlaceholder() const {
    BookRecord bare;
    bare.kind = kind;
    bare.personId = personId;
    bare.personUid = personUid;
    switch (kind) {
    case Kind::Person:
        if (person.firstName != QLatin1String("NewPerson")) {
            return false;
        }
        bare.person.firstName = person.firstName;
        bare.person.addressList = person.addressList;
        break;
    case Kind::Business:
        if (business.businessName != QLatin1String("NewBusiness")) {
            return false;
        }
        bare.business.businessName = business.businessName;
        bare.business.addressList = business.addressList;
        break;
    case Kind::Dependent:
        if (dependent.firstName != QLatin1String("NewDependent")) {
            return false;
        }
        bare.dependent.firstName = dependent.firstName;
        bare.dependent.spouse = dependent.spouse;
        break;
    }
    return ContentHash(bare) == ContentHash(*this);
}

// The kind and the order of the Add calls are part of the result, so reordering them or adding a
// field changes the hash of records whose data stayed the same.
QByteArray ContentHash(const BookRecord& r) {
    Hasher h;
    h.Add(qint64(r.kind));
    switch (r.kind) {
    case Kind::Person:
        h.Texts(r.person, exchange::PersonTextFields);
        h.Phones(r.person.phones);
        h.Add(r.person.birthDate);
        h.Add(r.person.addressList ? 1 : 0);
        break;
    case Kind::Business:
        h.Texts(r.business, exchange::BusinessTextFields);
        h.Phones(r.business.phones);
        h.Add(r.business.addressList ? 1 : 0);
        break;
    case Kind::Dependent:
        h.Texts(r.dependent, exchange::DependentTextFields);
        h.Add(r.dependent.birthDate);
        h.Add(r.dependent.spouse ? 1 : 0);
        // The person's UID is hashed instead of the ID in the row, so renumbering a person leaves
        // the hash alone, while moving the dependent to another person changes it. personUid must
        // therefore be filled in before hashing.
        h.Add(r.personUid);
        break;
    }
    return h.Result();
}

// Rebuilds the ID sets, cursors and UID maps from the tables and returns one entry per record,
// persons first, then businesses, then dependents, each in ID order.
bool SyncRecords::Scan(std::vector<BookEntry>* entries, Error* error) {
    entries->clear();
    personIds_.clear();
    personUids_.clear();
    for (auto& used : used_) {
        used.clear();
    }
    for (qint64& next : nextFree_) {
        next = 1;
    }
    for (Kind kind : {Kind::Person, Kind::Business, Kind::Dependent}) {
        sqlite3_stmt* stmt = db_.Prepare(SelectSql(kind, false), {}, error);
        if (!stmt) {
            return false;
        }
        // One record serves for all rows of a table; ReadRow overwrites each value column, so
        // nothing carries over from the row before.
        BookRecord r;
        r.kind = kind;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ReadRow(stmt, &r);
            if (kind == Kind::Dependent) {
                // Must come before the hash below, which includes it. The map is complete by now
                // because the Person pass has ended; an ID without a person gives an empty UID.
                r.personUid = personUids_.value(r.personId);
            } else if (kind == Kind::Person) {
                personIds_.insert(r.person.uid, r.id);
                personUids_.insert(r.id, r.person.uid);
            }
            used_[int(kind)].insert(r.id);
            entries->push_back(
                {kind, r.id, r.personId, r.Uid(), ContentHash(r), r.IsPlaceholder()});
        }
        // Finalized before rc is examined, so the statement is freed on success and on failure.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            *error = db_.LastError(rc);
            return false;
        }
    }
    // Set only once all three tables have been read, so a first load that fails is tried again by
    // the next call.
    idsLoaded_ = true;
    return true;
}

// The first call costs a full Scan, whose entries are dropped; only the ID sets, cursors and maps
// are wanted here.
bool SyncRecords::LoadIds(Error* error) {
    if (idsLoaded_) {
        return true;
    }
    std::vector<BookEntry> entries;
    return Scan(&entries, error);
}

// For statements that return no rows: anything but SQLITE_DONE is a failure. The statement comes
// from the cache, so it is given back with Release and not finalized.
bool SyncRecords::Run(const QString& sql, const QVariantList& values, Error* error) {
    sqlite3_stmt* stmt = db_.PrepareCached(sql, values, error);
    if (!stmt) {
        return false;
    }
    const int rc = sqlite3_step(stmt);
    // The error is taken before Release, since further calls on the connection can replace
    // SQLite's last error.
    const Error failure = rc == SQLITE_DONE ? Error() : db_.LastError(rc);
    db_.Release(stmt);
    if (failure.IsSet()) {
        *error = failure;
        return false;
    }
    return true;
}

// Loads the IDs first because a dependent's personUid comes from the map and not from its row. A
// missing row is an error, NoCurrentRecord, and not an empty success.
bool SyncRecords::Read(Kind kind, qint64 id, BookRecord* record, Error* error) {
    if (!LoadIds(error)) {
        return false;
    }
    sqlite3_stmt* stmt = db_.PrepareCached(SelectSql(kind, true), {id}, error);
    if (!stmt) {
        return false;
    }
    *record = BookRecord();
    record->kind = kind;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        ReadRow(stmt, record);
        if (kind == Kind::Dependent) {
            record->personUid = personUids_.value(record->personId);
        }
    }
    const Error failure = rc == SQLITE_ROW || rc == SQLITE_DONE ? Error() : db_.LastError(rc);
    db_.Release(stmt);
    // SQLITE_DONE on the first step means that no row has this ID. It is no database failure, so
    // the error is made here.
    if (failure.IsSet() || rc == SQLITE_DONE) {
        *error =
            failure.IsSet()
                ? failure
                : Error(ErrorNumber::NoCurrentRecord,
                        (kind == Kind::Person ? QCoreApplication::translate(
                                                    "SyncRecords", "Person %1 is not in the book.")
                         : kind == Kind::Business
                             ? QCoreApplication::translate("SyncRecords",
                                                           "Business %1 is not in the book.")
                             : QCoreApplication::translate("SyncRecords",
                                                           "Dependent %1 is not in the book."))
                            .arg(id));
        return false;
    }
    return true;
}

// Inserts the record under the lowest free ID and stores that ID in it. When the IDs of the kind
// have run out, it returns false with *full set, which tells this case from a database error.
bool SyncRecords::Add(BookRecord* record, bool* full, Error* error) {
    *full = false;
    if (!LoadIds(error)) {
        return false;
    }
    std::set<qint64>& used = used_[int(record->kind)];
    // the lowest free ID: every ID below the cursor is taken
    qint64& id = nextFree_[int(record->kind)];
    // Walks over the run of taken IDs from the cursor on. With 1, 2 and 4 in use and the cursor at
    // 1, it stops at 3; the next Add starts at 4, finds it taken and uses 5. As id refers to the
    // cursor itself, the progress is kept for later calls.
    for (auto it = used.lower_bound(id); it != used.end() && *it == id; ++it) {
        ++id;
    }
    if (id > MaxId[int(record->kind)]) {
        *full = true;
        return false;
    }
    // The person is found by UID, so it must be in the book before its dependents are added. An
    // unknown UID gives ID 0.
    if (record->kind == Kind::Dependent) {
        record->personId = personIds_.value(record->personUid);
    }
    const QStringList& columns = ValueColumns(record->kind);
    QStringList marks;
    // Runs one step past the column count, because the key needs a mark too.
    for (int i = 0; i <= columns.size(); ++i) {
        marks << QStringLiteral("?");
    }
    QVariantList values = Values(*record);
    values.prepend(id);
    if (!Run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                 .arg(QLatin1String(TableOf(record->kind)), QLatin1String(KeyOf(record->kind)),
                      columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values, error)) {
        return false;
    }
    // The cursor moves on only after the insert has succeeded, so a failed one leaves the ID free.
    record->id = id++;
    used.insert(record->id);
    // Lets dependents added later find this person without another Scan.
    if (record->kind == Kind::Person) {
        personIds_.insert(record->person.uid, record->id);
        personUids_.insert(record->id, record->person.uid);
    }
    return true;
}

// Writes all value columns, not just the changed ones, so the record must be complete. A
// dependent's personId is stored as it stands; unlike Add, there is no lookup by personUid. The
// row must exist: an UPDATE that matches none also ends in SQLITE_DONE and counts as success.
bool SyncRecords::Change(const BookRecord& record, Error* error) {
    if (!LoadIds(error)) {
        return false;
    }
    QStringList sets;
    for (const QString& column : ValueColumns(record.kind)) {
        sets << column + QStringLiteral(" = ?");
    }
    QVariantList values = Values(record);
    values << record.id;
    if (!Run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                 .arg(QLatin1String(TableOf(record.kind)), sets.join(QStringLiteral(", ")),
                      QLatin1String(KeyOf(record.kind))),
             values, error)) {
        return false;
    }
    if (record.kind == Kind::Person) {
        const QString old = personUids_.value(record.id);
        // The old UID goes out before the new one goes in. In the other order, a change that keeps
        // the UID would delete the entry just written.
        personIds_.remove(old);
        personIds_.insert(record.person.uid, record.id);
        personUids_.insert(record.id, record.person.uid);
    }
    return true;
}

bool SyncRecords::Remove(Kind kind, qint64 id, Error* error) {
    if (!LoadIds(error)) {
        return false;
    }
    // Dependents are deleted before their person, so a failure between the two statements leaves
    // no dependent without a person.
    if (kind == Kind::Person &&
        !db_.Execute(QStringLiteral("DELETE FROM Dependent WHERE PersonID = ?"), {id}, error)) {
        return false;
    }
    if (!db_.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(QLatin1String(TableOf(kind)), QLatin1String(KeyOf(kind))),
                     {id}, error)) {
        return false;
    }
    used_[int(kind)].erase(id);
    // Moves the cursor back if the freed ID lies below it, which keeps the rule that every ID
    // under the cursor is taken. With the cursor at 9, removing 4 sets it to 4 and the next Add
    // reuses 4; removing 12 leaves it at 9.
    nextFree_[int(kind)] = std::min(nextFree_[int(kind)], id);
    if (kind == Kind::Person) {
        // take removes the ID's entry and returns the UID, which is the key to remove from the
        // opposite map.
        personIds_.remove(personUids_.take(id));
    }
    return true;
}

} // namespace zuk::sync
