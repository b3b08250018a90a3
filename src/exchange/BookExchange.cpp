#include "exchange/BookExchange.h"

#include "data/Database.h"
#include "exchange/Csv.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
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

// One prepared INSERT reused for every row: values bound in column order, then Insert().
class Inserter {
public:
    Inserter(Database& db, const QString& table, const QStringList& columns)
        : db_(db), utf8_(static_cast<size_t>(columns.size())) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        sql_ =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    ~Inserter() {
        if (stmt_) {
            sqlite3_finalize(stmt_);
        }
    }
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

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
        QByteArray& bytes = utf8_[static_cast<size_t>(index - 1)];
        const qsizetype n = text.size();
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
        rc_ = sqlite3_bind_text(stmt_, index, bytes.isEmpty() ? "" : bytes.constData(),
                                static_cast<int>(bytes.size()), SQLITE_STATIC);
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

    bool Insert(Error* error) {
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

// A book's rows in ID order: each person with its dependents (in DependentID order), then
// the businesses, read one at a time into the caller's records.
class BookRows {
public:
    explicit BookRows(Database& db) : db_(db) {}
    ~BookRows() {
        sqlite3_finalize(persons_);
        sqlite3_finalize(businesses_);
    }
    BookRows(const BookRows&) = delete;
    BookRows& operator=(const BookRows&) = delete;

    // Prepares the queries and reads the dependents.
    bool Start(Error* error) {
        const QStringList dependentColumns =
            Columns(DependentTextFields, {QStringLiteral("PersonID")}) +
            QStringList{QStringLiteral("BirthDate"), QStringLiteral("Spouse")};
        sqlite3_stmt* stmt =
            db_.Prepare(QStringLiteral("SELECT %1 FROM Dependent ORDER BY DependentID")
                            .arg(dependentColumns.join(QLatin1Char(','))),
                        {}, error);
        if (!stmt) {
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            DependentRecord d;
            int column = ReadTexts(stmt, 1, d, DependentTextFields);
            d.birthDate = sqlite3_column_int(stmt, column++);
            d.spouse = sqlite3_column_int(stmt, column++) == 1;
            order_.emplace_back(sqlite3_column_int64(stmt, 0), dependents_.size());
            dependents_.push_back(std::move(d));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            *error = db_.LastError(rc);
            return false;
        }
        // by person, each person's in DependentID order
        std::sort(order_.begin(), order_.end());

        const QStringList personColumns =
            Columns(PersonTextFields, {QStringLiteral("ID")}) + PhoneColumns() +
            QStringList{QStringLiteral("BirthDate"), QStringLiteral("AddressList")};
        persons_ = db_.Prepare(QStringLiteral("SELECT %1 FROM Person ORDER BY ID")
                                   .arg(personColumns.join(QLatin1Char(','))),
                               {}, error);
        const QStringList businessColumns = Columns(BusinessTextFields, {}) + PhoneColumns() +
                                            QStringList{QStringLiteral("AddressList")};
        businesses_ =
            persons_ ? db_.Prepare(QStringLiteral("SELECT %1 FROM Business ORDER BY BusinessID")
                                       .arg(businessColumns.join(QLatin1Char(','))),
                                   {}, error)
                     : nullptr;
        return businesses_ != nullptr;
    }

    // The next person and its dependents into p; false after the last or on an error.
    bool NextPerson(PersonRecord& p) {
        if (!Step(persons_, personsEnded_)) {
            return false;
        }
        int column = ReadTexts(persons_, 1, p, PersonTextFields);
        column = ReadPhones(persons_, column, p.phones);
        p.birthDate = sqlite3_column_int(persons_, column++);
        p.addressList = sqlite3_column_int(persons_, column++) == 1;
        const qint64 id = sqlite3_column_int64(persons_, 0);
        p.dependents.clear();
        while (nextDependent_ < order_.size() && order_[nextDependent_].first < id) {
            ++nextDependent_; // a dependent without its person
        }
        while (nextDependent_ < order_.size() && order_[nextDependent_].first == id) {
            p.dependents.push_back(dependents_[order_[nextDependent_++].second]);
        }
        return true;
    }

    // The next business into b, after the persons; false after the last or on an error.
    bool NextBusiness(BusinessRecord& b) {
        if (!Step(businesses_, businessesEnded_)) {
            return false;
        }
        int column = ReadTexts(businesses_, 0, b, BusinessTextFields);
        column = ReadPhones(businesses_, column, b.phones);
        b.addressList = sqlite3_column_int(businesses_, column) == 1;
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
    sqlite3_stmt* persons_ = nullptr;
    sqlite3_stmt* businesses_ = nullptr;
    bool personsEnded_ = false;
    bool businessesEnded_ = false;
    bool failed_ = false;
    Error error_;
    std::vector<DependentRecord> dependents_;      // in DependentID order
    std::vector<std::pair<qint64, size_t>> order_; // person ID and place in dependents_

    size_t nextDependent_ = 0;
};

QString CountText(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

void AppendList(QString& text, const QString& title, const QStringList& lines) {
    constexpr int Shown = 15;
    if (lines.isEmpty()) {
        return;
    }
    text += QStringLiteral("\n\n") + title;
    for (int i = 0; i < lines.size() && i < Shown; ++i) {
        text += QStringLiteral("\n  ") + lines.at(i);
    }
    if (lines.size() > Shown) {
        text += QStringLiteral("\n  ... and %1 more").arg(lines.size() - Shown);
    }
}

} // namespace

QString ImportReport::Summary() const {
    QString text =
        QStringLiteral("Imported from %1:\n%2, %3 and %4 added.")
            .arg(QFileInfo(file).fileName(), CountText(personsAdded, "person", "persons"),
                 CountText(businessesAdded, "business", "businesses"),
                 CountText(dependentsAdded, "dependent", "dependents"));
    if (personsRefused > 0) {
        text += QStringLiteral("\n\nThe address book holds at most %1 persons: %2 not added.")
                    .arg(MaxRecordId)
                    .arg(CountText(personsRefused, "person was", "persons were"));
    }
    if (businessesRefused > 0) {
        text += QStringLiteral("\n\nThe address book holds at most %1 businesses: %2 not added.")
                    .arg(MaxRecordId)
                    .arg(CountText(businessesRefused, "business was", "businesses were"));
    }
    if (skipped > 0) {
        AppendList(text, CountText(skipped, "entry skipped:", "entries skipped:"), skippedNotes);
    } else {
        AppendList(text, QStringLiteral("Left out:"), skippedNotes);
    }
    AppendList(text, QStringLiteral("Cut to the entry limits:"), cutNotes);
    if (!ignoredColumns.isEmpty()) {
        text += QStringLiteral("\n\nColumns ignored: ") + ignoredColumns.join(QStringLiteral(", "));
    }
    return text;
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
    BookRows rows(db);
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
    report->skipped += records.skipped;
    report->skippedNotes += records.notes;
    report->ignoredColumns += records.ignored;

    std::vector<qint64> personIds, businessIds, dependentIds;
    if (!UsedIds(db, QStringLiteral("SELECT ID FROM Person"), &personIds, error) ||
        !UsedIds(db, QStringLiteral("SELECT BusinessID FROM Business"), &businessIds, error) ||
        !UsedIds(db, QStringLiteral("SELECT DependentID FROM Dependent"), &dependentIds, error)) {
        return false;
    }
    IdAllocator nextPerson(std::move(personIds), MaxRecordId);
    IdAllocator nextBusiness(std::move(businessIds), MaxRecordId);
    IdAllocator nextDependent(std::move(dependentIds), std::numeric_limits<qint32>::max());

    Transaction transaction(db);
    if (!transaction.Begin(error)) {
        return false;
    }
    Inserter persons(db, QStringLiteral("Person"),
                     Columns(PersonTextFields, {QStringLiteral("ID")}) + PhoneColumns() +
                         QStringList{QStringLiteral("BirthDate"), QStringLiteral("AddressList")});
    Inserter dependents(
        db, QStringLiteral("Dependent"),
        Columns(DependentTextFields, {QStringLiteral("DependentID"), QStringLiteral("PersonID")}) +
            QStringList{QStringLiteral("BirthDate"), QStringLiteral("Spouse")});
    Inserter businesses(db, QStringLiteral("Business"),
                        Columns(BusinessTextFields, {QStringLiteral("BusinessID")}) +
                            PhoneColumns() + QStringList{QStringLiteral("AddressList")});
    int personsAdded = 0, businessesAdded = 0, dependentsAdded = 0;
    int number = 0;
    for (PersonRecord& p : records.book.persons) {
        ++number;
        const qint64 id = nextPerson.Next();
        if (id == 0) {
            report->personsRefused = static_cast<int>(records.book.persons.size()) - number + 1;
            break;
        }
        const QString first = p.firstName, middle = p.middleName, last = p.lastName;
        QStringList cuts;
        ApplyEntryLimits(p, QStringLiteral("\x01"), &cuts);
        if (!cuts.isEmpty()) {
            // named by the values as they were in the file
            const QString where =
                QStringLiteral("Person %1 (%2)").arg(number).arg(DisplayName(first, middle, last));
            for (QString& cut : cuts) {
                report->cutNotes << cut.replace(QStringLiteral("\x01"), where);
            }
        }
        if (!persons.Begin(error)) {
            return false;
        }
        persons.Int(id);
        persons.Texts(p, PersonTextFields);
        persons.Phones(p.phones);
        persons.Day(p.birthDate);
        persons.Int(p.addressList ? 1 : 0);
        if (!persons.Insert(error)) {
            return false;
        }
        ++personsAdded;
        for (const DependentRecord& d : p.dependents) {
            if (!dependents.Begin(error)) {
                return false;
            }
            dependents.Int(nextDependent.Next());
            dependents.Int(id);
            dependents.Texts(d, DependentTextFields);
            dependents.Day(d.birthDate);
            dependents.Int(d.spouse ? 1 : 0);
            if (!dependents.Insert(error)) {
                return false;
            }
            ++dependentsAdded;
        }
    }
    number = 0;
    for (BusinessRecord& b : records.book.businesses) {
        ++number;
        const qint64 id = nextBusiness.Next();
        if (id == 0) {
            report->businessesRefused =
                static_cast<int>(records.book.businesses.size()) - number + 1;
            break;
        }
        const QString name = b.businessName;
        QStringList cuts;
        ApplyEntryLimits(b, QStringLiteral("\x01"), &cuts);
        for (QString& cut : cuts) {
            report->cutNotes << cut.replace(
                QStringLiteral("\x01"), QStringLiteral("Business %1 (%2)").arg(number).arg(name));
        }
        if (!businesses.Begin(error)) {
            return false;
        }
        businesses.Int(id);
        businesses.Texts(b, BusinessTextFields);
        businesses.Phones(b.phones);
        businesses.Int(b.addressList ? 1 : 0);
        if (!businesses.Insert(error)) {
            return false;
        }
        ++businessesAdded;
    }
    if (!transaction.Commit(error)) {
        return false;
    }
    report->personsAdded += personsAdded;
    report->businessesAdded += businessesAdded;
    report->dependentsAdded += dependentsAdded;
    return true;
}

bool ReadRecordsFile(const QString& file, ReadResult* records, QString* error) {
    const FileFormat format = FormatOf(file);
    if (format == FileFormat::Unknown) {
        *error = QStringLiteral("%1: not a vCard (.vcf) or CSV (.csv) file").arg(file);
        return false;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(file, in.errorString());
        return false;
    }
    const QByteArray data = in.readAll();
    *records = format == FileFormat::VCard ? ReadVCards(data) : ReadCsv(data);
    return true;
}

bool ImportFile(const QString& dbPath, const QString& file, ImportReport* report, QString* error) {
    report->file = file;
    ReadResult records;
    if (!ReadRecordsFile(file, &records, error)) {
        return false;
    }
    Database db;
    Error dbError;
    if (!db.Open(dbPath, &dbError) || !ImportRecords(db, std::move(records), report, &dbError)) {
        *error = QStringLiteral("Error %1: %2").arg(dbError.Message, dbError.Description);
        return false;
    }
    return true;
}

namespace {

struct ExportCounts {
    int persons = 0;
    int businesses = 0;
    int dependents = 0;
};

// Writes the book's records into out through writer, a chunk at a time; false when a write
// failed.
template <class Writer>
bool WriteRecords(BookRows& rows, Writer& writer, QSaveFile& out, ExportCounts* counts) {
    constexpr qsizetype Chunk = 1 << 20;
    Utf8Sink& sink = writer.Out();
    auto flush = [&](qsizetype least) {
        if (sink.Size() < least) {
            return true;
        }
        const bool ok = out.write(sink.Data(), sink.Size()) == sink.Size();
        sink.Truncate(0);
        return ok;
    };
    PersonRecord p;
    while (rows.NextPerson(p)) {
        writer.Person(p);
        ++counts->persons;
        counts->dependents += static_cast<int>(p.dependents.size());
        if (!flush(Chunk)) {
            return false;
        }
    }
    BusinessRecord b;
    while (rows.NextBusiness(b)) {
        writer.Business(b);
        ++counts->businesses;
        if (!flush(Chunk)) {
            return false;
        }
    }
    return flush(1);
}

} // namespace

bool ExportFile(const QString& dbPath, const QString& file, QString* message) {
    const FileFormat format = FormatOf(file);
    if (format == FileFormat::Unknown) {
        *message = QStringLiteral("%1: name a .vcf or a .csv file").arg(file);
        return false;
    }
    Database db;
    Error dbError;
    BookRows rows(db);
    if (!db.OpenForReading(dbPath, &dbError) || !rows.Start(&dbError)) {
        *message = QStringLiteral("Error %1: %2").arg(dbError.Message, dbError.Description);
        return false;
    }
    QSaveFile out(file);
    ExportCounts counts;
    bool written = out.open(QIODevice::WriteOnly);
    if (written && format == FileFormat::VCard) {
        VCardWriter writer(2 << 20);
        written = WriteRecords(rows, writer, out, &counts);
    } else if (written) {
        CsvWriter writer(2 << 20);
        written = WriteRecords(rows, writer, out, &counts);
    }
    if (written && !rows.Finish(&dbError)) {
        out.cancelWriting();
        *message = QStringLiteral("Error %1: %2").arg(dbError.Message, dbError.Description);
        return false;
    }
    if (!written || !out.commit()) {
        *message = QStringLiteral("%1: %2").arg(file, out.errorString());
        return false;
    }
    *message = QStringLiteral("Exported to %1:\n%2, %3 and %4.")
                   .arg(QFileInfo(file).fileName(), CountText(counts.persons, "person", "persons"),
                        CountText(counts.businesses, "business", "businesses"),
                        CountText(counts.dependents, "dependent", "dependents"));
    return true;
}

} // namespace zuk::exchange
