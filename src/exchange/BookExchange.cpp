#include "exchange/BookExchange.h"

#include "data/AtomicFile.h"
#include "data/Database.h"
#include "data/Progress.h"
#include "data/TextRules.h"
#include "data/WriteFailure.h"
#include "exchange/Csv.h"
#include "exchange/ImportInput.h"
#include "exchange/VCard.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace zuk::exchange {

namespace {

// The lowest positive IDs not yet used, in ascending order.
class IdAllocator {
public:
    IdAllocator(std::vector<qint64> used, qint64 max) : used_(std::move(used)), max_(max) {
        std::sort(used_.begin(), used_.end());
    }
    qint64 Next() {
        while (true) {
            ++candidate_;
            while (pos_ < used_.size() && used_[pos_] < candidate_) {
                ++pos_;
            }
            if (pos_ < used_.size() && used_[pos_] == candidate_) {
                continue;
            }
            return candidate_ <= max_ ? candidate_ : 0;
        }
    }
    // How many IDs were in use.
    size_t Used() const { return used_.size(); }

private:
    std::vector<qint64> used_;
    qint64 max_;
    qint64 candidate_ = 0;
    size_t pos_ = 0;
};

bool UsedIds(Database& db, const QString& sql, std::vector<qint64>* ids, Error* error) {
    sqlite3_stmt* stmt = db.Prepare(sql, {}, error);
    if (!stmt) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ids->push_back(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *error = db.LastError(rc);
        return false;
    }
    return true;
}

// One prepared INSERT or UPDATE reused for every row: values bound in column order, then
// Run().
class RowStatement {
public:
    RowStatement(Database& db, QString sql, size_t columns)
        : db_(db), sql_(std::move(sql)), utf8_(columns) {}
    static RowStatement Insert(Database& db, const QString& table, const QStringList& columns) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        return RowStatement(
            db,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            static_cast<size_t>(columns.size()));
    }
    // The columns of the row whose key is bound last.
    static RowStatement Update(Database& db, const QString& table, const QStringList& columns,
                               const QString& key) {
        return RowStatement(db,
                            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                .arg(table, columns.join(QStringLiteral(" = ?, ")), key),
                            static_cast<size_t>(columns.size()) + 1);
    }
    RowStatement(RowStatement&& other) noexcept
        : db_(other.db_), sql_(std::move(other.sql_)), stmt_(std::exchange(other.stmt_, nullptr)),
          utf8_(std::move(other.utf8_)) {}
    ~RowStatement() {
        if (stmt_) {
            sqlite3_finalize(stmt_);
        }
    }
    RowStatement(const RowStatement&) = delete;
    RowStatement& operator=(const RowStatement&) = delete;

    // Starts a row.
    bool Begin(Error* error) {
        if (!stmt_) {
            stmt_ = db_.Prepare(sql_, {}, error);
            if (!stmt_) {
                return false;
            }
        } else {
            sqlite3_reset(stmt_);
        }
        index_ = 0;
        rc_ = SQLITE_OK;
        return true;
    }

    // A text as UTF-8, from a buffer of the column's own that lives until the next row.
    void Text(const QString& text) {
        const int index = ++index_;
        if (rc_ != SQLITE_OK) {
            return;
        }
        const qsizetype n = text.size();
        if (n == 0) {
            rc_ = sqlite3_bind_text(stmt_, index, "", 0, SQLITE_STATIC);
            return;
        }
        QByteArray& bytes = utf8_[static_cast<size_t>(index - 1)];
        bytes.resize(n);
        char* out = bytes.data();
        const char16_t* in = QStringView(text).utf16();
        qsizetype i = 0;
        for (; i < n && in[i] < 0x80; ++i) {
            out[i] = static_cast<char>(in[i]);
        }
        if (i < n) {
            // SQLite reads a leading U+FEFF or U+FFFE as a byte order mark, and pairs
            // surrogates its own way: those texts go to it as UTF-16, as they always did.
            if (in[0] == 0xFEFF || in[0] == 0xFFFE || !QStringView(text).isValidUtf16()) {
                rc_ = sqlite3_bind_text16(stmt_, index, in, static_cast<int>(n * 2),
                                          SQLITE_TRANSIENT);
                return;
            }
            bytes.resize(i);
            bytes += QStringView(text).mid(i).toUtf8();
        }
        rc_ = sqlite3_bind_text(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()),
                                SQLITE_STATIC);
    }
    void Int(qint64 value) {
        const int index = ++index_;
        if (rc_ == SQLITE_OK) {
            rc_ = sqlite3_bind_int64(stmt_, index, value);
        }
    }
    // A day of the month, Null for none.
    void Day(int day) {
        const int index = ++index_;
        if (rc_ == SQLITE_OK) {
            rc_ = day > 0 ? sqlite3_bind_int64(stmt_, index, day) : sqlite3_bind_null(stmt_, index);
        }
    }
    template <class R, size_t N>
    void Texts(const R& record, const std::array<TextField<R>, N>& fields) {
        for (const auto& field : fields) {
            Text(record.*field.member);
        }
    }
    void Phones(const std::array<Phone, PhoneCount>& phones) {
        for (const Phone& phone : phones) {
            Text(phone.number);
            Text(phone.type);
        }
    }

    bool Run(Error* error) {
        if (rc_ != SQLITE_OK) {
            *error = db_.LastError(rc_);
            return false;
        }
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_DONE) {
            *error = db_.LastError(rc);
            return false;
        }
        return true;
    }

private:
    Database& db_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<QByteArray> utf8_;
    int index_ = 0;
    int rc_ = SQLITE_OK;
};

template <class R, size_t N>
QStringList Columns(const std::array<TextField<R>, N>& fields, QStringList extra) {
    for (const auto& field : fields) {
        extra << QLatin1String(field.column);
    }
    return extra;
}

QStringList PhoneColumns() {
    QStringList columns;
    for (int i = 1; i <= PhoneCount; ++i) {
        columns << QStringLiteral("PhoneNumber%1").arg(i) << QStringLiteral("PhoneType%1").arg(i);
    }
    return columns;
}

// The columns of each kind in the order they are read and written; the key first.
QStringList PersonColumns() {
    return Columns(PersonTextFields, {QStringLiteral("ID")}) + PhoneColumns() +
           QStringList{QStringLiteral("BirthDate"), QStringLiteral("AddressList")};
}
QStringList BusinessColumns() {
    return Columns(BusinessTextFields, {QStringLiteral("BusinessID")}) + PhoneColumns() +
           QStringList{QStringLiteral("AddressList")};
}
QStringList DependentColumns() {
    return Columns(DependentTextFields,
                   {QStringLiteral("DependentID"), QStringLiteral("PersonID")}) +
           QStringList{QStringLiteral("BirthDate"), QStringLiteral("Spouse")};
}

// A select list of columns for a table; a column the table does not have (a book from before
// it, opened read-only) reads as NULL.
bool SelectList(Database& db, const QString& table, const QStringList& columns, QString* list,
                Error* error) {
    std::vector<QString> present;
    sqlite3_stmt* stmt =
        db.Prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}, error);
    if (!stmt) {
        return false;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        present.push_back(Database::ColumnValue(stmt, 0).toString().toLower());
    }
    sqlite3_finalize(stmt);
    QStringList out;
    for (const QString& column : columns) {
        const bool has =
            std::find(present.begin(), present.end(), column.toLower()) != present.end();
        out << (has ? column : QStringLiteral("NULL"));
    }
    *list = out.join(QLatin1Char(','));
    return true;
}

// Sets text to a column's value (NULL reads as empty), reusing text's buffer for ASCII.
void SetText(QString& text, sqlite3_stmt* stmt, int column) {
    // the length first (as UTF-8, the text's form asked for next): empty needs no text
    const int n = sqlite3_column_bytes(stmt, column);
    const auto* bytes =
        n > 0 ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)) : nullptr;
    if (!bytes) {
        if (!text.isEmpty()) {
            text.resize(0);
        }
        return;
    }
    text.resize(n);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            text = QString::fromUtf8(bytes, n);
            return;
        }
        out[i] = c;
    }
}

template <class R, size_t N>
int ReadTexts(sqlite3_stmt* stmt, int column, R& record,
              const std::array<TextField<R>, N>& fields) {
    for (const auto& field : fields) {
        SetText(record.*field.member, stmt, column++);
    }
    return column;
}

int ReadPhones(sqlite3_stmt* stmt, int column, std::array<Phone, PhoneCount>& phones) {
    for (Phone& phone : phones) {
        SetText(phone.number, stmt, column++);
        SetText(phone.type, stmt, column++);
    }
    return column;
}

// A row of PersonColumns(), BusinessColumns() or DependentColumns() (key and person ID left
// to the caller).
void ReadPerson(sqlite3_stmt* stmt, PersonRecord& p) {
    int column = ReadTexts(stmt, 1, p, PersonTextFields);
    column = ReadPhones(stmt, column, p.phones);
    p.birthDate = sqlite3_column_int(stmt, column++);
    p.addressList = sqlite3_column_int(stmt, column) == 1;
}
void ReadBusiness(sqlite3_stmt* stmt, BusinessRecord& b) {
    const int column = ReadPhones(stmt, ReadTexts(stmt, 1, b, BusinessTextFields), b.phones);
    b.addressList = sqlite3_column_int(stmt, column) == 1;
}
void ReadDependent(sqlite3_stmt* stmt, DependentRecord& d) {
    int column = ReadTexts(stmt, 2, d, DependentTextFields);
    d.birthDate = sqlite3_column_int(stmt, column++);
    d.spouse = sqlite3_column_int(stmt, column) == 1;
}

// The values of a row in the order of its kind's columns, the key left to the caller.
void BindPerson(RowStatement& row, const PersonRecord& p) {
    row.Texts(p, PersonTextFields);
    row.Phones(p.phones);
    row.Day(p.birthDate);
    row.Int(p.addressList ? 1 : 0);
}
void BindBusiness(RowStatement& row, const BusinessRecord& b) {
    row.Texts(b, BusinessTextFields);
    row.Phones(b.phones);
    row.Int(b.addressList ? 1 : 0);
}
void BindDependent(RowStatement& row, const DependentRecord& d) {
    row.Texts(d, DependentTextFields);
    row.Day(d.birthDate);
    row.Int(d.spouse ? 1 : 0);
}

// A UID for a stored record that has none (a book from before UIDs, read without changing
// it): the same for the same record from export to export.
QString DerivedUid(const char* kind, qint64 id, const QString& name) {
    static const QUuid space = QUuid::fromString(u"6c1f3f55-2d1e-4b8e-9a43-7d2b0c5e9f10");
    return QUuid::createUuidV5(
               space, QStringLiteral("%1/%2/%3").arg(QLatin1String(kind)).arg(id).arg(name))
        .toString(QUuid::WithoutBraces);
}

// The order a book's records are read in: by ID, or by name as the address pages list them.
enum class RecordOrder { ById, ByName };

// A book's rows in the order asked for: each person with its dependents (in DependentID
// order), then the businesses, read one at a time into the caller's records.
class BookRows {
public:
    BookRows(Database& db, RecordOrder order) : db_(db), order_(order) {}
    ~BookRows() {
        sqlite3_finalize(persons_);
        sqlite3_finalize(businesses_);
    }
    BookRows(const BookRows&) = delete;
    BookRows& operator=(const BookRows&) = delete;

    // Prepares the queries and reads the dependents.
    bool Start(Error* error) {
        QString list;
        if (!SelectList(db_, QStringLiteral("Dependent"), DependentColumns(), &list, error)) {
            return false;
        }
        sqlite3_stmt* stmt = db_.Prepare(
            QStringLiteral("SELECT %1 FROM Dependent ORDER BY DependentID").arg(list), {}, error);
        if (!stmt) {
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            DependentRecord d;
            ReadDependent(stmt, d);
            if (d.uid.isEmpty()) {
                d.uid = DerivedUid("dependent", sqlite3_column_int64(stmt, 0),
                                   DisplayName(d.firstName, d.middleName, d.lastName));
            }
            owners_.emplace_back(sqlite3_column_int64(stmt, 1), dependents_.size());
            dependents_.push_back(std::move(d));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            *error = db_.LastError(rc);
            return false;
        }
        // by person, each person's in DependentID order
        std::sort(owners_.begin(), owners_.end());

        if (!SelectList(db_, QStringLiteral("Person"), PersonColumns(), &list, error)) {
            return false;
        }
        const bool byName = order_ == RecordOrder::ByName;
        persons_ = db_.Prepare(QStringLiteral("SELECT %1 FROM Person ORDER BY %2")
                                   .arg(list, byName ? PersonOrderSql() : QStringLiteral("ID")),
                               {}, error);
        if (!persons_ ||
            !SelectList(db_, QStringLiteral("Business"), BusinessColumns(), &list, error)) {
            return false;
        }
        businesses_ =
            db_.Prepare(QStringLiteral("SELECT %1 FROM Business ORDER BY %2")
                            .arg(list, byName ? BusinessOrderSql() : QStringLiteral("BusinessID")),
                        {}, error);
        return businesses_ != nullptr;
    }

    // The next person and its dependents into p; false after the last or on an error.
    bool NextPerson(PersonRecord& p) {
        if (!Step(persons_, personsEnded_)) {
            return false;
        }
        ReadPerson(persons_, p);
        const qint64 id = sqlite3_column_int64(persons_, 0);
        if (p.uid.isEmpty()) {
            p.uid = DerivedUid("person", id, DisplayName(p.firstName, p.middleName, p.lastName));
        }
        p.dependents.clear();
        // a dependent without its person is never asked for
        auto it =
            std::lower_bound(owners_.begin(), owners_.end(), std::pair<qint64, size_t>(id, 0));
        for (; it != owners_.end() && it->first == id; ++it) {
            p.dependents.push_back(dependents_[it->second]);
        }
        return true;
    }

    // The next business into b, after the persons; false after the last or on an error.
    bool NextBusiness(BusinessRecord& b) {
        if (!Step(businesses_, businessesEnded_)) {
            return false;
        }
        ReadBusiness(businesses_, b);
        if (b.uid.isEmpty()) {
            b.uid = DerivedUid("business", sqlite3_column_int64(businesses_, 0), b.businessName);
        }
        return true;
    }

    // After the rows: false with the reason when a query stopped on an error.
    bool Finish(Error* error) const {
        if (failed_) {
            *error = error_;
            return false;
        }
        return true;
    }

private:
    // Steps stmt once it has a row; after its last row, or any error, it is not stepped again.
    bool Step(sqlite3_stmt* stmt, bool& ended) {
        if (ended || failed_) {
            return false;
        }
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            return true;
        }
        ended = true;
        if (rc != SQLITE_DONE) {
            failed_ = true;
            error_ = db_.LastError(rc);
        }
        return false;
    }

    Database& db_;
    RecordOrder order_;
    sqlite3_stmt* persons_ = nullptr;
    sqlite3_stmt* businesses_ = nullptr;
    bool personsEnded_ = false;
    bool businessesEnded_ = false;
    bool failed_ = false;
    Error error_;
    std::vector<DependentRecord> dependents_;       // in DependentID order
    std::vector<std::pair<qint64, size_t>> owners_; // person ID and place in dependents_
};

// "1 person" or "2 persons": one and many are the texts for the translation system, many with
// %1 for the number.
QString CountText(int n, const char* one, const char* many) {
    return n == 1 ? QCoreApplication::translate("BookExchange", one)
                  : QCoreApplication::translate("BookExchange", many).arg(n);
}

QString KindCounts(const ImportReport::Counts& c) {
    return QCoreApplication::translate("BookExchange", "%1, %2 and %3")
        .arg(CountText(c.persons, QT_TRANSLATE_NOOP("BookExchange", "1 person"),
                       QT_TRANSLATE_NOOP("BookExchange", "%1 persons")),
             CountText(c.businesses, QT_TRANSLATE_NOOP("BookExchange", "1 business"),
                       QT_TRANSLATE_NOOP("BookExchange", "%1 businesses")),
             CountText(c.dependents, QT_TRANSLATE_NOOP("BookExchange", "1 dependent"),
                       QT_TRANSLATE_NOOP("BookExchange", "%1 dependents")));
}

// A stored value kept where the file gives none: the file's values win, and an empty one
// leaves what the book holds.
void Keep(QString& incoming, const QString& stored) {
    if (incoming.isEmpty()) {
        incoming = stored;
    }
}

template <class R, size_t N>
void KeepTexts(R& incoming, const R& stored, const std::array<TextField<R>, N>& fields) {
    for (const auto& field : fields) {
        Keep(incoming.*field.member, stored.*field.member);
    }
}

void KeepPhones(std::array<Phone, PhoneCount>& incoming,
                const std::array<Phone, PhoneCount>& stored) {
    for (size_t i = 0; i < incoming.size(); ++i) {
        if (incoming[i].number.isEmpty() && incoming[i].type.isEmpty()) {
            incoming[i] = stored[i];
        }
    }
}

template <class R> void KeepBirthday(R& incoming, const R& stored) {
    if (incoming.birthMonth.isEmpty() && incoming.birthDate == 0 && incoming.birthYear.isEmpty()) {
        incoming.birthMonth = stored.birthMonth;
        incoming.birthDate = stored.birthDate;
        incoming.birthYear = stored.birthYear;
    }
}

// The record operations StoreRecord uses, for each kind. `owner` is a dependent's person.
void BindRecord(RowStatement& row, const PersonRecord& p, qint64) {
    BindPerson(row, p);
}
void BindRecord(RowStatement& row, const BusinessRecord& b, qint64) {
    BindBusiness(row, b);
}
void BindRecord(RowStatement& row, const DependentRecord& d, qint64 owner) {
    row.Int(owner);
    BindDependent(row, d);
}
void ReadRecord(sqlite3_stmt* stmt, PersonRecord& p, qint64*) {
    ReadPerson(stmt, p);
}
void ReadRecord(sqlite3_stmt* stmt, BusinessRecord& b, qint64*) {
    ReadBusiness(stmt, b);
}
void ReadRecord(sqlite3_stmt* stmt, DependentRecord& d, qint64* owner) {
    ReadDependent(stmt, d);
    *owner = sqlite3_column_int64(stmt, 1);
}
void KeepStored(PersonRecord& incoming, const PersonRecord& stored) {
    KeepTexts(incoming, stored, PersonTextFields);
    KeepPhones(incoming.phones, stored.phones);
    KeepBirthday(incoming, stored);
}
void KeepStored(BusinessRecord& incoming, const BusinessRecord& stored) {
    KeepTexts(incoming, stored, BusinessTextFields);
    KeepPhones(incoming.phones, stored.phones);
}
void KeepStored(DependentRecord& incoming, const DependentRecord& stored) {
    KeepTexts(incoming, stored, DependentTextFields);
    KeepBirthday(incoming, stored);
}
// Equal as rows: a person's dependents are rows of their own.
bool Same(const PersonRecord& a, PersonRecord b) {
    b.dependents = a.dependents;
    return a == b;
}
template <class R> bool Same(const R& a, const R& b) {
    return a == b;
}

// The page cache of the book's connection while an import runs.
constexpr int ImportCacheKiB = 16 * 1024;

// Adds and updates the records of one import in one transaction, as a reader hands them over.
class Importer : public RecordSink {
public:
    Importer(Database& db, ImportReport* report)
        : db_(db), report_(report),
          persons_(db, QStringLiteral("Person"), PersonColumns(), QStringLiteral("ID")),
          businesses_(db, QStringLiteral("Business"), BusinessColumns(),
                      QStringLiteral("BusinessID")),
          dependents_(db, QStringLiteral("Dependent"), DependentColumns(),
                      QStringLiteral("DependentID")),
          transaction_(db) {}
    ~Importer() override {
        for (sqlite3_stmt* stmt :
             {persons_.read, businesses_.read, dependents_.read, readDependents_}) {
            sqlite3_finalize(stmt);
        }
        if (cacheSize_ != 0) {
            db_.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize_), nullptr);
        }
    }
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

    bool Start(Error* error) {
        if (!persons_.Load(db_, QStringLiteral("Person"), QStringLiteral("ID"), MaxRecordId,
                           error) ||
            !businesses_.Load(db_, QStringLiteral("Business"), QStringLiteral("BusinessID"),
                              MaxRecordId, error) ||
            !dependents_.Load(db_, QStringLiteral("Dependent"), QStringLiteral("DependentID"),
                              std::numeric_limits<qint32>::max(), error)) {
            return false;
        }
        // room for the pages an import changes, so they are written out once, at the commit
        cacheSize_ = db_.Scalar(QStringLiteral("PRAGMA cache_size"), {}, error).toLongLong();
        db_.Execute(QStringLiteral("PRAGMA cache_size = -%1").arg(ImportCacheKiB), error);
        readDependents_ = db_.Prepare(QStringLiteral("SELECT %1 FROM Dependent WHERE PersonID = ?")
                                          .arg(DependentColumns().join(QLatin1Char(','))),
                                      {}, error);
        return readDependents_ && transaction_.Begin(error) && Suspend(error);
    }

    bool Person(PersonRecord& p, const QString& where) override {
        return Done(AddPerson(p, where, &error_));
    }
    bool Business(BusinessRecord& b, const QString& where) override {
        return Done(AddBusiness(b, where, &error_));
    }
    bool Dependent(DependentRecord& d, const QString& personUid, const QString& where) override {
        const auto it = persons_.uids.constFind(personUid);
        if (it == persons_.uids.cend()) {
            waiting_.push_back({personUid, {std::move(d), where}});
            return true;
        }
        ApplyEntryLimits(d, where, report_->notes);
        return Done(AddDependent(d, *it, !addedPersons_.contains(*it), &error_));
    }
    ImportNotes& Notes() override { return report_->notes; }

    // The error that stopped the reading.
    const Error& LastError() const { return error_; }
    bool Failed() const { return failed_; }

    // One person of the file with its dependents.
    bool AddPerson(PersonRecord& p, const QString& where, Error* error) {
        ApplyEntryLimits(p, where, report_->notes);
        qint64 id = 0;
        const Stored how = StoreRecord(persons_, p, 0, &id, error);
        if (!Count(how, &ImportReport::Counts::persons, &report_->personsRefused)) {
            return how != Stored::Failed;
        }
        if (how == Stored::Added) {
            addedPersons_.insert(id);
        }
        const bool wasStored = !addedPersons_.contains(id); // in the book before this import
        for (DependentRecord& d : p.dependents) {
            if (!AddDependent(d, id, wasStored, error)) {
                return false;
            }
        }
        return true;
    }

    bool AddBusiness(BusinessRecord& b, const QString& where, Error* error) {
        ApplyEntryLimits(b, where, report_->notes);
        qint64 id = 0;
        const Stored how = StoreRecord(businesses_, b, 0, &id, error);
        Count(how, &ImportReport::Counts::businesses, &report_->businessesRefused);
        return how != Stored::Failed;
    }

    // Places the dependents whose person came after them, and commits.
    bool Finish(Error* error) {
        for (auto& [uid, waiting] : waiting_) {
            const auto it = persons_.uids.constFind(uid);
            if (it == persons_.uids.cend()) {
                report_->notes.Skip(
                    waiting.second,
                    QCoreApplication::translate("BookExchange",
                                                "a dependent of a person neither in the file "
                                                "nor in the book, left out"));
                continue;
            }
            ApplyEntryLimits(waiting.first, waiting.second, report_->notes);
            if (!AddDependent(waiting.first, *it, !addedPersons_.contains(*it), error)) {
                return false;
            }
        }
        waiting_.clear();
        for (const QString& made : suspended_) {
            if (!db_.Execute(made, error)) {
                return false;
            }
        }
        if (!transaction_.Commit(error)) {
            return false;
        }
        report_->added += added_;
        report_->updated += updated_;
        report_->unchanged += unchanged_;
        return true;
    }

private:
    // The statements and IDs of one table the import writes.
    struct Table {
        Table(Database& db, const QString& name, const QStringList& columns, const QString& key)
            : columns(columns), insert(RowStatement::Insert(db, name, columns)),
              update(RowStatement::Update(db, name, columns.mid(1), key)) {}
        // The IDs and UIDs the book holds, and the statement that reads a row by its key.
        bool Load(Database& db, const QString& name, const QString& key, qint64 maxId,
                  Error* error) {
            std::vector<qint64> used;
            if (!UsedIds(db, QStringLiteral("SELECT %1 FROM %2").arg(key, name), &used, error)) {
                return false;
            }
            ids.emplace(std::move(used), maxId);
            sqlite3_stmt* stmt = db.Prepare(
                QStringLiteral("SELECT Uid, %1 FROM %2 WHERE Uid <> ''").arg(key, name), {}, error);
            if (!stmt) {
                return false;
            }
            int rc;
            QString uid;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                SetText(uid, stmt, 0);
                uids.insert(uid, sqlite3_column_int64(stmt, 1));
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE) {
                *error = db.LastError(rc);
                return false;
            }
            read = db.Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(columns.join(QLatin1Char(',')), name, key),
                              {}, error);
            return read != nullptr;
        }

        QStringList columns;
        RowStatement insert, update;
        sqlite3_stmt* read = nullptr;
        std::optional<IdAllocator> ids;
        QHash<QString, qint64> uids; // the book's, and those of this import's records
    };

    enum class Stored { Failed, Added, Updated, Unchanged, Refused };

    // A record into its table: the stored one with its UID updated (the file's values over
    // the book's) or left alone when that changes nothing, else a new row with the lowest free
    // ID (Refused when none is left). `owner` is a dependent's person.
    template <class R> Stored StoreRecord(Table& t, R& r, qint64 owner, qint64* id, Error* error) {
        if (const auto it = t.uids.constFind(r.uid); !r.uid.isEmpty() && it != t.uids.cend()) {
            *id = *it;
            R stored;
            qint64 storedOwner = owner;
            if (!ReadStored(t.read, *id, error,
                            [&] { ReadRecord(t.read, stored, &storedOwner); })) {
                return Stored::Failed;
            }
            KeepStored(r, stored);
            if (Same(r, stored) && storedOwner == owner) {
                return Stored::Unchanged;
            }
            if (!t.update.Begin(error)) {
                return Stored::Failed;
            }
            BindRecord(t.update, r, owner);
            t.update.Int(*id);
            return t.update.Run(error) ? Stored::Updated : Stored::Failed;
        }
        *id = t.ids->Next();
        if (*id == 0) {
            return Stored::Refused;
        }
        const bool known = !r.uid.isEmpty(); // a UID of the file
        if (!known) {
            r.uid = NewUid();
        }
        if (!t.insert.Begin(error)) {
            return Stored::Failed;
        }
        t.insert.Int(*id);
        BindRecord(t.insert, r, owner);
        if (!t.insert.Run(error)) {
            return Stored::Failed;
        }
        if (known) {
            t.uids.insert(r.uid, *id);
        }
        return Stored::Added;
    }

    // Counts a record stored; false when it was not (refused or failed).
    bool Count(Stored how, int ImportReport::Counts::*kind, int* refused) {
        switch (how) {
        case Stored::Added:
            ++(added_.*kind);
            return true;
        case Stored::Updated:
            ++(updated_.*kind);
            return true;
        case Stored::Unchanged:
            ++(unchanged_.*kind);
            return true;
        case Stored::Refused:
            ++*refused;
            return false;
        case Stored::Failed:
            break;
        }
        return false;
    }

    // The book's triggers that give a new row a UID cost every INSERT a statement journal
    // (a copy of each page it changes). Every record an import stores has its UID already, so
    // they are dropped for the import's transaction and made again before it commits. The
    // indexes of a table that held few rows (a new book, or one with its first record) are
    // dropped too: made again from the stored rows, they cost a sort instead of a descent of
    // each index for every row. Nothing the import reads uses the person and business indexes
    // (it finds rows by their key, UIDs in a hash); a stored person's dependents are read
    // through their PersonID index, so the dependents' stay unless the book held no person.
    bool Suspend(Error* error) {
        constexpr size_t FewRows = 1000;
        QStringList tables;
        if (persons_.ids->Used() < FewRows) {
            tables << QStringLiteral("'Person'");
        }
        if (persons_.ids->Used() == 0 && dependents_.ids->Used() < FewRows) {
            tables << QStringLiteral("'Dependent'");
        }
        if (businesses_.ids->Used() < FewRows) {
            tables << QStringLiteral("'Business'");
        }
        QString sql = QStringLiteral(
            "SELECT type, name, sql FROM sqlite_master WHERE type = 'trigger' AND name "
            "IN ('trgPersonUidNew', 'trgPersonUidKept', 'trgBusinessUidNew', "
            "'trgBusinessUidKept', 'trgDependentUidNew', 'trgDependentUidKept')");
        if (!tables.isEmpty()) {
            // an index of SQLite's own (of a UNIQUE column) has no sql and stays
            sql += QStringLiteral(" OR type = 'index' AND sql IS NOT NULL AND tbl_name IN (%1)")
                       .arg(tables.join(QLatin1Char(',')));
        }
        sqlite3_stmt* stmt = db_.Prepare(sql, {}, error);
        if (!stmt) {
            return false;
        }
        QStringList drops;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            drops << QStringLiteral("DROP %1 %2")
                         .arg(Database::ColumnValue(stmt, 0).toString(),
                              Database::QuoteIdentifier(Database::ColumnValue(stmt, 1).toString()));
            suspended_ << Database::ColumnValue(stmt, 2).toString();
        }
        sqlite3_finalize(stmt);
        for (const QString& drop : drops) {
            if (!db_.Execute(drop, error)) {
                return false;
            }
        }
        return true;
    }

    bool Done(bool ok) {
        failed_ = failed_ || !ok;
        return ok;
    }

    // A dependent of the person with ID personId: as StoreRecord, but a dependent without a
    // UID that equals one of the person's (when the person was in the book before) is left
    // alone.
    bool AddDependent(DependentRecord& d, qint64 personId, bool personWasStored, Error* error) {
        if (d.uid.isEmpty() && personWasStored) {
            bool equal = false;
            sqlite3_reset(readDependents_);
            sqlite3_bind_int64(readDependents_, 1, personId);
            int rc;
            while (!equal && (rc = sqlite3_step(readDependents_)) == SQLITE_ROW) {
                DependentRecord stored;
                ReadDependent(readDependents_, stored);
                stored.uid.clear();
                equal = stored == d;
            }
            if (!equal && rc != SQLITE_DONE) {
                *error = db_.LastError(rc);
                return false;
            }
            if (equal) {
                ++unchanged_.dependents;
                return true;
            }
        }
        qint64 id = 0;
        int refused = 0;
        const Stored how = StoreRecord(dependents_, d, personId, &id, error);
        Count(how, &ImportReport::Counts::dependents, &refused);
        return how != Stored::Failed;
    }

    // Reads the row with the key id through stmt with read.
    template <class Read> bool ReadStored(sqlite3_stmt* stmt, qint64 id, Error* error, Read read) {
        sqlite3_reset(stmt);
        sqlite3_bind_int64(stmt, 1, id);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) {
            *error = rc == SQLITE_DONE
                         ? Error(ErrorNumber::Generic,
                                 QCoreApplication::translate("BookExchange",
                                                             "A record of the book went "
                                                             "missing during the import."))
                         : db_.LastError(rc);
            return false;
        }
        read();
        return true;
    }

    Database& db_;
    ImportReport* report_;
    Table persons_, businesses_, dependents_;
    sqlite3_stmt* readDependents_ = nullptr; // the dependents of a person
    QSet<qint64> addedPersons_;              // the persons this import added
    ImportReport::Counts added_, updated_, unchanged_;
    std::vector<std::pair<QString, std::pair<DependentRecord, QString>>> waiting_;
    QStringList suspended_; // the CREATE statements of the triggers and indexes dropped
    qint64 cacheSize_ = 0;
    Error error_;
    bool failed_ = false;
    Transaction transaction_;
};

} // namespace

QString ImportReport::Summary() const {
    QString text;
    if (cancelled) {
        text = QCoreApplication::translate(
                   "BookExchange", "The import from %1 was cancelled at line %2; what was read "
                                   "before it was imported:\n%3 added.")
                   .arg(QFileInfo(file).fileName(), QString::number(cancelledAtLine),
                        KindCounts(added));
    } else {
        text = QCoreApplication::translate("BookExchange", "Imported from %1:\n%2 added.")
                   .arg(QFileInfo(file).fileName(), KindCounts(added));
    }
    if (updated.Total() > 0) {
        text += QLatin1Char('\n') +
                QCoreApplication::translate("BookExchange", "%1 updated.").arg(KindCounts(updated));
    }
    if (unchanged.Total() > 0) {
        text +=
            QLatin1Char('\n') +
            QCoreApplication::translate("BookExchange", "%1 unchanged.").arg(KindCounts(unchanged));
    }
    if (personsRefused > 0) {
        text +=
            QStringLiteral("\n\n") +
            QCoreApplication::translate("BookExchange",
                                        "The address book holds at most %1 persons: %2 not added.")
                .arg(MaxRecordId)
                .arg(CountText(personsRefused, QT_TRANSLATE_NOOP("BookExchange", "1 person was"),
                               QT_TRANSLATE_NOOP("BookExchange", "%1 persons were")));
    }
    if (businessesRefused > 0) {
        text += QStringLiteral("\n\n") +
                QCoreApplication::translate(
                    "BookExchange", "The address book holds at most %1 businesses: %2 not added.")
                    .arg(MaxRecordId)
                    .arg(CountText(businessesRefused,
                                   QT_TRANSLATE_NOOP("BookExchange", "1 business was"),
                                   QT_TRANSLATE_NOOP("BookExchange", "%1 businesses were")));
    }
    return text + notes.Text();
}

FileFormat FormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard")) {
        return FileFormat::VCard;
    }
    if (suffix == QLatin1String("csv")) {
        return FileFormat::Csv;
    }
    return FileFormat::Unknown;
}

bool ReadBook(Database& db, AddressBook* book, Error* error) {
    BookRows rows(db, RecordOrder::ById);
    if (!rows.Start(error)) {
        return false;
    }
    for (PersonRecord p; rows.NextPerson(p); p = PersonRecord()) {
        book->persons.push_back(std::move(p));
    }
    for (BusinessRecord b; rows.NextBusiness(b); b = BusinessRecord()) {
        book->businesses.push_back(std::move(b));
    }
    return rows.Finish(error);
}

bool ImportRecords(Database& db, ReadResult records, ImportReport* report, Error* error) {
    report->notes.Append(records.notes);
    Importer importer(db, report);
    if (!importer.Start(error)) {
        return false;
    }
    for (size_t i = 0; i < records.book.persons.size(); ++i) {
        const QString where =
            i < records.personPlaces.size()
                ? records.personPlaces[i]
                : QCoreApplication::translate("BookExchange", "Person %1").arg(i + 1);
        if (!importer.AddPerson(records.book.persons[i], where, error)) {
            return false;
        }
    }
    for (size_t i = 0; i < records.book.businesses.size(); ++i) {
        const QString where =
            i < records.businessPlaces.size()
                ? records.businessPlaces[i]
                : QCoreApplication::translate("BookExchange", "Business %1").arg(i + 1);
        if (!importer.AddBusiness(records.book.businesses[i], where, error)) {
            return false;
        }
    }
    return importer.Finish(error);
}

namespace {

QString ErrorText(const Error& error) {
    return QCoreApplication::translate("BookExchange", "Error %1: %2")
        .arg(error.Message, error.Description);
}

volatile std::sig_atomic_t fileSizeLimitHit = 0;

extern "C" void NoteFileSizeLimit(int) {
    fileSizeLimitHit = 1;
}

// While it lives, a write past the file-size limit (ulimit -f) fails with EFBIG, which the
// writer reports, instead of ending the process with SIGXFSZ; Hit() tells that it happened.
class FileSizeLimitGuard {
public:
    FileSizeLimitGuard() {
        fileSizeLimitHit = 0;
        struct sigaction action {};
        action.sa_handler = NoteFileSizeLimit;
        sigemptyset(&action.sa_mask);
        installed_ = ::sigaction(SIGXFSZ, &action, &old_) == 0;
    }
    ~FileSizeLimitGuard() {
        if (installed_) {
            ::sigaction(SIGXFSZ, &old_, nullptr);
        }
    }
    FileSizeLimitGuard(const FileSizeLimitGuard&) = delete;
    FileSizeLimitGuard& operator=(const FileSizeLimitGuard&) = delete;

    static bool Hit() { return fileSizeLimitHit != 0; }

private:
    struct sigaction old_ {};
    bool installed_ = false;
};

// Why the book could not take what was read. A write past the file-size limit is told as such
// even when the system's error number was lost on the way (SQLite reads it again later).
QString StoreFailureText(Database& db, const Error& error) {
    const int err = db.Handle() ? sqlite3_system_errno(db.Handle()) : 0;
    if (err == EFBIG || FileSizeLimitGuard::Hit()) {
        return QCoreApplication::translate("BookExchange", "%1 Nothing was imported.")
            .arg(WriteFailureText(EFBIG, db.Path()));
    }
    if (err == ENOSPC || err == EDQUOT) {
        return QCoreApplication::translate("BookExchange", "%1 Nothing was imported.")
            .arg(WriteFailureText(err, db.Path()));
    }
    return ErrorText(error);
}

} // namespace

bool ImportFileInto(Database& db, const QString& file, ImportReport* report, QString* error,
                    Progress* progress) {
    report->file = file;
    const FileFormat format = FormatOf(file);
    if (format == FileFormat::Unknown) {
        *error =
            QCoreApplication::translate("BookExchange", "%1: not a vCard (.vcf) or CSV (.csv) file")
                .arg(file);
        return false;
    }
    ImportFileReader in;
    if (!in.Open(file, error)) {
        return false;
    }
    const FileSizeLimitGuard guard;
    Importer importer(db, report);
    Error dbError;
    if (!importer.Start(&dbError)) {
        *error = ErrorText(dbError);
        return false;
    }
    std::unique_ptr<RecordReader> reader;
    if (format == FileFormat::VCard) {
        reader = std::make_unique<VCardReader>(importer);
    } else {
        reader = std::make_unique<CsvReader>(importer);
    }
    TextInput input(report->notes, [&reader](QByteArrayView bytes) { return reader->Feed(bytes); });
    Progress none;
    Progress& shown = progress ? *progress : none;
    shown.Begin(QCoreApplication::translate("BookExchange", "Importing %1 (kB read)")
                    .arg(QFileInfo(file).fileName()),
                (in.Size() + 1023) / 1024);
    QByteArray piece;
    bool read = true;
    QString readError;
    while ((read = in.Read(&piece, &readError)) && !piece.isEmpty()) {
        if (!input.Feed(piece)) {
            break;
        }
        if (!shown.Step(in.Position() / 1024)) {
            report->cancelled = true;
            report->cancelledAtLine = reader->Line();
            break;
        }
    }
    bool ok = read && !importer.Failed();
    if (ok && !report->cancelled) {
        ok = input.Finish() && reader->Finish();
    }
    shown.End();
    if (!read) {
        *error = readError;
        return false;
    }
    if (!ok) {
        *error = StoreFailureText(db, importer.LastError());
        return false;
    }
    const int records = reader->Records();
    if (records == 0 && !report->cancelled) {
        *error = (format == FileFormat::VCard
                      ? QCoreApplication::translate("BookExchange",
                                                    "%1 holds no cards: nothing was imported.")
                      : QCoreApplication::translate("BookExchange",
                                                    "%1 holds no records: nothing was imported."))
                     .arg(QFileInfo(file).fileName()) +
                 report->notes.Text();
        return false;
    }
    if (!importer.Finish(&dbError)) {
        *error = StoreFailureText(db, dbError);
        return false;
    }
    return true;
}

bool ImportFile(const QString& dbPath, const QString& file, ImportReport* report, QString* error,
                Progress* progress) {
    Database db;
    Error dbError;
    if (!db.Open(dbPath, &dbError)) {
        report->file = file;
        *error = ErrorText(dbError);
        return false;
    }
    return ImportFileInto(db, file, report, error, progress);
}

namespace {

struct ExportCounts {
    int persons = 0;
    int businesses = 0;
    int dependents = 0;
};

// Writes the book's records into out through writer, a chunk at a time; false when a write
// failed or the progress was cancelled.
template <class Writer>
bool WriteRecords(BookRows& rows, Writer& writer, AtomicFile& out, Error* failure,
                  ExportCounts* counts, Progress& progress, bool* cancelled) {
    constexpr qsizetype Chunk = 1 << 20;
    Utf8Sink& sink = writer.Out();
    auto flush = [&](qsizetype least) {
        if (sink.Size() < least) {
            return true;
        }
        const bool ok = out.Write(sink.Data(), sink.Size(), failure);
        sink.Truncate(0);
        return ok;
    };
    auto step = [&] {
        const int done = counts->persons + counts->businesses;
        if (done % 256 == 1 && !progress.Step(done)) {
            *cancelled = true;
        }
        return !*cancelled;
    };
    PersonRecord p;
    while (rows.NextPerson(p)) {
        writer.Person(p);
        ++counts->persons;
        counts->dependents += static_cast<int>(p.dependents.size());
        if (!flush(Chunk) || !step()) {
            return false;
        }
    }
    BusinessRecord b;
    while (rows.NextBusiness(b)) {
        writer.Business(b);
        ++counts->businesses;
        if (!flush(Chunk) || !step()) {
            return false;
        }
    }
    return flush(1);
}

} // namespace

bool ExportFile(const QString& dbPath, const QString& file, QString* message, Progress* progress) {
    const FileFormat format = FormatOf(file);
    if (format == FileFormat::Unknown) {
        *message =
            QCoreApplication::translate("BookExchange", "%1: name a .vcf or a .csv file").arg(file);
        return false;
    }
    Database db;
    Error dbError;
    BookRows rows(db, RecordOrder::ByName);
    if (!db.OpenForReading(dbPath, &dbError) || !rows.Start(&dbError)) {
        *message = ErrorText(dbError);
        return false;
    }
    const qint64 total =
        db.Scalar(QStringLiteral("SELECT (SELECT count(*) FROM Person) + (SELECT count(*) FROM "
                                 "Business)"),
                  {}, &dbError)
            .toLongLong();
    const FileSizeLimitGuard guard;
    Progress none;
    Progress& shown = progress ? *progress : none;
    shown.Begin(QCoreApplication::translate("BookExchange", "Exporting to %1")
                    .arg(QFileInfo(file).fileName()),
                total);
    // Written whole or not at all, to a link's target; a device, FIFO or folder is refused.
    AtomicFile out(file);
    Error failure;
    ExportCounts counts;
    bool cancelled = false;
    bool written = out.Open(&failure);
    if (written && format == FileFormat::VCard) {
        VCardWriter writer(2 << 20);
        written = WriteRecords(rows, writer, out, &failure, &counts, shown, &cancelled);
    } else if (written) {
        CsvWriter writer(2 << 20);
        written = WriteRecords(rows, writer, out, &failure, &counts, shown, &cancelled);
    }
    shown.End();
    if (cancelled) {
        out.Cancel();
        *message =
            QCoreApplication::translate(
                "BookExchange", "The export was cancelled after %1 of %2 records; %3 was not "
                                "written.")
                .arg(counts.persons + counts.businesses)
                .arg(total)
                .arg(file);
        return false;
    }
    if (written && !rows.Finish(&dbError)) {
        out.Cancel();
        *message = ErrorText(dbError);
        return false;
    }
    if (!written || !out.Commit(&failure)) {
        *message = failure.Description;
        return false;
    }
    *message =
        QCoreApplication::translate("BookExchange", "Exported to %1:\n%2, %3 and %4.")
            .arg(QFileInfo(file).fileName(),
                 CountText(counts.persons, QT_TRANSLATE_NOOP("BookExchange", "1 person"),
                           QT_TRANSLATE_NOOP("BookExchange", "%1 persons")),
                 CountText(counts.businesses, QT_TRANSLATE_NOOP("BookExchange", "1 business"),
                           QT_TRANSLATE_NOOP("BookExchange", "%1 businesses")),
                 CountText(counts.dependents, QT_TRANSLATE_NOOP("BookExchange", "1 dependent"),
                           QT_TRANSLATE_NOOP("BookExchange", "%1 dependents")));
    return true;
}

} // namespace zuk::exchange
