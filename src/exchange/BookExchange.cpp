#include "exchange/BookExchange.h"

#include "data/Database.h"
#include "exchange/Csv.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>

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

// One prepared INSERT reused for every row.
class Inserter {
public:
    Inserter(Database& db, const QString& table, const QStringList& columns) : db_(db) {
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

    bool Insert(const QVariantList& values, Error* error) {
        if (!stmt_) {
            stmt_ = db_.Prepare(sql_, {}, error);
            if (!stmt_) {
                return false;
            }
        } else {
            sqlite3_reset(stmt_);
        }
        // bound straight from the values: texts as UTF-16, whole numbers, Null
        int index = 0;
        for (const QVariant& value : values) {
            ++index;
            int rc;
            if (value.isNull()) {
                rc = sqlite3_bind_null(stmt_, index);
            } else if (value.typeId() == QMetaType::QString) {
                const QString& text = *static_cast<const QString*>(value.constData());
                rc = sqlite3_bind_text16(stmt_, index, text.utf16(),
                                         static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
            } else {
                rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            }
            if (rc != SQLITE_OK) {
                *error = db_.LastError(rc);
                return false;
            }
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

QVariant Day(int day) {
    return day > 0 ? QVariant(day) : QVariant();
}

template <class R, size_t N>
void AppendTexts(QVariantList& values, const R& record, const std::array<TextField<R>, N>& fields) {
    for (const auto& field : fields) {
        values << record.*field.member;
    }
}

void AppendPhones(QVariantList& values, const std::array<Phone, PhoneCount>& phones) {
    for (const Phone& phone : phones) {
        values << phone.number << phone.type;
    }
}

// Reads rows of a query into records; `fill` takes a statement positioned on a row.
template <class Fill> bool ForEachRow(Database& db, const QString& sql, Error* error, Fill fill) {
    sqlite3_stmt* stmt = db.Prepare(sql, {}, error);
    if (!stmt) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        fill(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *error = db.LastError(rc);
        return false;
    }
    return true;
}

QString TextAt(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

template <class R, size_t N>
int ReadTexts(sqlite3_stmt* stmt, int column, R& record,
              const std::array<TextField<R>, N>& fields) {
    for (const auto& field : fields) {
        record.*field.member = TextAt(stmt, column++);
    }
    return column;
}

int ReadPhones(sqlite3_stmt* stmt, int column, std::array<Phone, PhoneCount>& phones) {
    for (Phone& phone : phones) {
        phone.number = TextAt(stmt, column++);
        phone.type = TextAt(stmt, column++);
    }
    return column;
}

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
    const QStringList personColumns =
        Columns(PersonTextFields, {QStringLiteral("ID")}) + PhoneColumns() +
        QStringList{QStringLiteral("BirthDate"), QStringLiteral("AddressList")};
    QHash<qint64, size_t> personIndex;
    bool ok =
        ForEachRow(db,
                   QStringLiteral("SELECT %1 FROM Person ORDER BY ID")
                       .arg(personColumns.join(QLatin1Char(','))),
                   error, [&](sqlite3_stmt* stmt) {
                       PersonRecord p;
                       int column = ReadTexts(stmt, 1, p, PersonTextFields);
                       column = ReadPhones(stmt, column, p.phones);
                       p.birthDate = sqlite3_column_int(stmt, column++);
                       p.addressList = sqlite3_column_int(stmt, column++) == 1;
                       personIndex.insert(sqlite3_column_int64(stmt, 0), book->persons.size());
                       book->persons.push_back(std::move(p));
                   });
    const QStringList dependentColumns =
        Columns(DependentTextFields, {QStringLiteral("PersonID")}) +
        QStringList{QStringLiteral("BirthDate"), QStringLiteral("Spouse")};
    ok = ok && ForEachRow(db,
                          QStringLiteral("SELECT %1 FROM Dependent ORDER BY DependentID")
                              .arg(dependentColumns.join(QLatin1Char(','))),
                          error, [&](sqlite3_stmt* stmt) {
                              const auto it = personIndex.constFind(sqlite3_column_int64(stmt, 0));
                              if (it == personIndex.constEnd()) {
                                  return; // a dependent without its person
                              }
                              DependentRecord d;
                              int column = ReadTexts(stmt, 1, d, DependentTextFields);
                              d.birthDate = sqlite3_column_int(stmt, column++);
                              d.spouse = sqlite3_column_int(stmt, column++) == 1;
                              book->persons[*it].dependents.push_back(std::move(d));
                          });
    const QStringList businessColumns = Columns(BusinessTextFields, {}) + PhoneColumns() +
                                        QStringList{QStringLiteral("AddressList")};
    ok = ok && ForEachRow(db,
                          QStringLiteral("SELECT %1 FROM Business ORDER BY BusinessID")
                              .arg(businessColumns.join(QLatin1Char(','))),
                          error, [&](sqlite3_stmt* stmt) {
                              BusinessRecord b;
                              int column = ReadTexts(stmt, 0, b, BusinessTextFields);
                              column = ReadPhones(stmt, column, b.phones);
                              b.addressList = sqlite3_column_int(stmt, column) == 1;
                              book->businesses.push_back(std::move(b));
                          });
    return ok;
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
        QVariantList values{id};
        AppendTexts(values, p, PersonTextFields);
        AppendPhones(values, p.phones);
        values << Day(p.birthDate) << (p.addressList ? 1 : 0);
        if (!persons.Insert(values, error)) {
            return false;
        }
        ++personsAdded;
        for (const DependentRecord& d : p.dependents) {
            QVariantList dv{nextDependent.Next(), id};
            AppendTexts(dv, d, DependentTextFields);
            dv << Day(d.birthDate) << (d.spouse ? 1 : 0);
            if (!dependents.Insert(dv, error)) {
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
        QVariantList values{id};
        AppendTexts(values, b, BusinessTextFields);
        AppendPhones(values, b.phones);
        values << (b.addressList ? 1 : 0);
        if (!businesses.Insert(values, error)) {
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

bool ExportFile(const QString& dbPath, const QString& file, QString* message) {
    const FileFormat format = FormatOf(file);
    if (format == FileFormat::Unknown) {
        *message = QStringLiteral("%1: name a .vcf or a .csv file").arg(file);
        return false;
    }
    Database db;
    Error dbError;
    AddressBook book;
    if (!db.OpenForReading(dbPath, &dbError) || !ReadBook(db, &book, &dbError)) {
        *message = QStringLiteral("Error %1: %2").arg(dbError.Message, dbError.Description);
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(format == FileFormat::VCard ? WriteVCards(book) : WriteCsv(book)) < 0 ||
        !out.commit()) {
        *message = QStringLiteral("%1: %2").arg(file, out.errorString());
        return false;
    }
    int dependents = 0;
    for (const PersonRecord& p : book.persons) {
        dependents += static_cast<int>(p.dependents.size());
    }
    *message =
        QStringLiteral("Exported to %1:\n%2, %3 and %4.")
            .arg(QFileInfo(file).fileName(),
                 CountText(static_cast<int>(book.persons.size()), "person", "persons"),
                 CountText(static_cast<int>(book.businesses.size()), "business", "businesses"),
                 CountText(dependents, "dependent", "dependents"));
    return true;
}

} // namespace zuk::exchange
