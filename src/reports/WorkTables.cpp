/*
 * Fills the day planner's work tables with address pages, birthday lists and memo notes. An
 * address row has one recipe, ComposeAddressRow, fed either from a record set into a list of
 * values or from a query's current row directly into an INSERT. The fills for a whole page empty
 * their table and write it inside a FillScope, so a failure brings the former rows back.
 * AddressPageRows instead adds single rows through statements it keeps open, and leaves
 * transactions to its caller. Functions that take the AppFrame show their own errors, while those
 * with only an Error pointer hand them back.
 */
#include "reports/WorkTables.h"

#include "app/AppFrame.h"
#include "data/TextRules.h"
#include "print/PrintRules.h"
#include "reports/Compositions.h"
#include "reports/WorkTableWriter.h"

#include <QCoreApplication>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace zuk {

namespace {

// Person and Business are also table names: FillAddressData appends the kind to its SELECT and to
// the TempDayPlanner prefix.
const QString PersonKind = QStringLiteral("Person");
const QString BusinessKind = QStringLiteral("Business");
const QString NoRecordsKind = QStringLiteral("NoRecords");
// In the order of the index on (Spouse, PersonID): a person's spouse rows by DependentID.
const QString SpouseSql = QStringLiteral(
    "Select PersonID, FirstName from Dependent where Spouse = 1 ORDER BY PersonID, DependentID");
// The same rows from the index alone.
const QString SpouseRowsSql = QStringLiteral(
    "Select PersonID, DependentID from Dependent where Spouse = 1 ORDER BY PersonID, DependentID");
const QString LLetters = QStringLiteral("LLetters");
const QString RLetters = QStringLiteral("RLetters");
const QString PersonPage = QStringLiteral("TempDayPlannerPerson");
const QString BusinessPage = QStringLiteral("TempDayPlannerBusiness");
const QString NotesTable = QStringLiteral("TempDayPlannerNotes");

// Must be asked before a kind is put into SQL text. NoRecords is not an address kind and is
// handled apart.
bool IsAddressKind(const QString& kind) {
    return kind == PersonKind || kind == BusinessKind;
}

Error UnknownKind(const QString& kind) {
    return Error(ErrorNumber::InvalidOperation,
                 QCoreApplication::translate("WorkTables", "There are no address pages for '%1'.")
                     .arg(kind));
}

// The fields of an address row, in the order ComposeAddressRow gives them; the side letters
// come after them.
QStringList AddressRowFields(const QString& kind) {
    // A person has 6 + 5 + 12 = 23 fields and a business 3 + 5 + 12 = 20, so the first side letter
    // is bound at position 23 or 20. A field added here needs its counterpart at the same place in
    // ComposeAddressRow, or every later value lands in the wrong column.
    QStringList fields;
    if (kind == PersonKind) {
        fields << QStringLiteral("FirstName") << QStringLiteral("SpouseName")
               << QStringLiteral("LastName") << QStringLiteral("Company") << QStringLiteral("SSN")
               << QStringLiteral("Internet");
    } else {
        fields << QStringLiteral("BusinessName") << QStringLiteral("AccountNumber")
               << QStringLiteral("ContactPerson");
    }
    fields << QStringLiteral("Email") << QStringLiteral("AddressOne")
           << QStringLiteral("AddressTwo") << QStringLiteral("CityStateZipCountry")
           << QStringLiteral("PlannerNotes");
    for (int n = 1; n <= 6; ++n) {
        fields << QStringLiteral("PhoneNumber%1").arg(n);
    }
    for (int n = 1; n <= 6; ++n) {
        fields << QStringLiteral("PhoneType%1").arg(n);
    }
    return fields;
}

// The stored fields an address row is made of.
enum AddressSource {
    // The order matters: everything from EmailField onward belongs to both kinds and is taken as
    // one range by AddressSources, so a field of one kind only must stand before it.
    IdField,
    FirstNameField,
    LastNameField,
    CompanyField,
    SsnField,
    InternetField,
    BusinessNameField,
    AccountNumberField,
    ContactPersonField,
    EmailField,
    AddressOneField,
    AddressTwoField,
    CityField,
    StateField,
    ZipCodeField,
    CountryField,
    PlannerNotesField,
    PhoneNumberField, // six of them
    // PhoneNumberField is 17, so the types start at 23 and the count is 29. The third number is 19
    // and its type 25.
    PhoneTypeField = PhoneNumberField + 6,
    AddressSourceCount = PhoneTypeField + 6
};

// The names are built on the first call and live as long as the program, so the reference may be
// kept. The source must lie from 0 up to, but not including, AddressSourceCount.
const QString& SourceName(int source) {
    static const std::array<QString, AddressSourceCount> names = [] {
        std::array<QString, AddressSourceCount> n;
        n[IdField] = QStringLiteral("ID");
        n[FirstNameField] = QStringLiteral("FirstName");
        n[LastNameField] = QStringLiteral("LastName");
        n[CompanyField] = QStringLiteral("Company");
        n[SsnField] = QStringLiteral("SSN");
        n[InternetField] = QStringLiteral("Internet");
        n[BusinessNameField] = QStringLiteral("BusinessName");
        n[AccountNumberField] = QStringLiteral("AccountNumber");
        n[ContactPersonField] = QStringLiteral("ContactPerson");
        n[EmailField] = QStringLiteral("Email");
        n[AddressOneField] = QStringLiteral("AddressOne");
        n[AddressTwoField] = QStringLiteral("AddressTwo");
        n[CityField] = QStringLiteral("City");
        n[StateField] = QStringLiteral("State");
        n[ZipCodeField] = QStringLiteral("ZipCode");
        n[CountryField] = QStringLiteral("Country");
        n[PlannerNotesField] = QStringLiteral("PlannerNotes");
        for (int i = 0; i < 6; ++i) {
            n[size_t(PhoneNumberField + i)] = QStringLiteral("PhoneNumber%1").arg(i + 1);
            n[size_t(PhoneTypeField + i)] = QStringLiteral("PhoneType%1").arg(i + 1);
        }
        return n;
    }();
    return names[size_t(source)];
}

// The stored fields the address row of a kind reads.
std::vector<int> AddressSources(bool person) {
    // Only listed fields get a column position from the callers. The others keep the 0 of a zeroed
    // array and would silently read the query's first column, so ComposeAddressRow must not use a
    // field that is missing here. ID is listed for persons alone, for the spouse lookup.
    std::vector<int> sources;
    if (person) {
        sources = {IdField, FirstNameField, LastNameField, CompanyField, SsnField, InternetField};
    } else {
        sources = {BusinessNameField, AccountNumberField, ContactPersonField};
    }
    for (int f = EmailField; f < AddressSourceCount; ++f) {
        sources.push_back(f);
    }
    return sources;
}

// The address row of the current record, field by field in the order of AddressRowFields:
// row.Copy(source) for a field copied as stored (Null stays Null), row.Put(text) for a
// composed one; row.Text(source) reads a stored field as text.
template <typename Row>
void ComposeAddressRow(Row& row, bool person, const std::optional<QString>& spouse) {
    // Each Copy or Put fills exactly one target field, while Text fills none. Neither row type is
    // told a field's name, so the sequence of these calls alone decides where a value goes.
    if (person) {
        const AddressNames names =
            AddressRowNames(row.Text(FirstNameField), row.Text(LastNameField), spouse);
        row.Put(names.FirstName);
        row.Put(names.SpouseName);
        row.Put(names.LastName);
        row.Copy(CompanyField);
        row.Copy(SsnField);
        row.Copy(InternetField);
    } else {
        row.Copy(BusinessNameField);
        row.Copy(AccountNumberField);
        row.Copy(ContactPersonField);
    }
    row.Copy(EmailField);
    row.Copy(AddressOneField);
    row.Copy(AddressTwoField);
    // Four stored fields become one target field here, which is why the source fields and the row
    // fields are numbered separately.
    row.Put(CityStateZipCountry(row.Text(CityField), row.Text(StateField), row.Text(ZipCodeField),
                                row.Text(CountryField)));
    row.Copy(PlannerNotesField);
    for (int n = 0; n < 6; ++n) {
        row.Copy(PhoneNumberField + n);
    }
    // A loop of its own, because the row holds all six numbers before the first type.
    for (int n = 0; n < 6; ++n) {
        row.Put(PhoneTypeTag(row.Text(PhoneTypeField + n)));
    }
}

// An address row read from a record set into a list of values.
struct RecordsetRow {
    const Recordset& source;
    QVariantList values;
    // Shared by all reads of the row, so composing runs through without a check at each field and
    // the caller looks once at the end.
    Error error;

    QString Text(int field) { return source.Text(SourceName(field), &error); }
    void Copy(int field) { values << source.Value(SourceName(field), &error); }
    void Put(const QString& text) { values << text; }
};

// The address row of the source's current record.
bool AddressRowValues(const Recordset& source, const QString& kind, const SpouseLookup& spouses,
                      QVariantList* values, Error* error) {
    RecordsetRow row{source, {}, {}};
    const bool person = kind == PersonKind;
    std::optional<QString> spouse;
    if (person) {
        const QVariant id = source.Value(SourceName(IdField), &row.error);
        // A record without an ID cannot have a spouse row, and converting Null to a number would
        // look up person 0.
        spouse = id.isNull() ? std::nullopt : spouses.Find(id.toLongLong());
    }
    ComposeAddressRow(row, person, spouse);
    if (row.error.IsSet()) {
        if (error) {
            *error = row.error;
        }
        return false;
    }
    *values = std::move(row.values);
    return true;
}

// An address row read from a query's current row and bound straight to the page's INSERT.
struct ReaderRow {
    const RowReader& source;
    // Maps an AddressSource to its column in the query; it must be filled for the fields of the
    // kind before a row is composed.
    const std::array<int, AddressSourceCount>& columns;
    RowWriter& writer;
    // The next INSERT position. It starts at 0 with each new ReaderRow, so one object serves one
    // row only.
    int field = 0;

    QString Text(int f) const { return source.Text(columns[size_t(f)]); }
    void Copy(int f) { writer.BindCopy(field++, source, columns[size_t(f)]); }
    void Put(const QString& text) { writer.BindText(field++, text); }
};

// Shows the error box and answers false, so a writer can give up in one statement.
bool Fail(AppFrame& app, const Error& error) {
    app.ShowError(error);
    return false;
}

// A memo that is not Null and does not read as an empty text. Text of four bytes or more
// always reads as some text.
bool IsMemoGiven(const RowReader& source, int column) {
    switch (source.Type(column)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // A byte-order mark alone is three bytes and reads as empty text, so short values are
        // decoded to find out. From four bytes on the size decides, which spares decoding long
        // memos.
        return source.Bytes(column).size() >= 4 || !source.Text(column).isEmpty();
    default:
        return true;
    }
}

// The person a spouse row belongs to: the same person as a find by "PersonID = " + ID would
// match; Null matches none.
std::optional<qint64> SpousePerson(const RowReader& rs, int column) {
    bool isNumber = false;
    const double personId = rs.Value(column).toDouble(&isNumber);
    // A stored 7 or 7.0 gives person 7, while 7.5 gives none. Infinity equals its own floor, so it
    // needs the separate finite test before the conversion to an integer.
    if (isNumber && std::isfinite(personId) && personId == std::floor(personId)) {
        return qint64(personId);
    }
    return std::nullopt;
}

// The first spouse row of each person, as LoadSpouses finds it, with the spouse's first name
// read only for the persons asked about.
class SpouseRows {
public:
    explicit SpouseRows(Database& db) : db_(db), names_(db) {}

    // Must run before Find, which otherwise knows no spouse for anyone. Only the two numbers are
    // kept for each person; the names stay in the database.
    bool Load(Error* error) {
        RowReader rs(db_);
        if (!rs.Open(SpouseRowsSql, {}, error)) {
            return false;
        }
        while (rs.Next()) {
            const std::optional<qint64> person = SpousePerson(rs, 0);
            // The rows arrive by DependentID within a person, so the first one seen wins. Person 7
            // with dependents 3 and 9 keeps 3; without this test the insert would replace it with
            // 9.
            if (person && !rows_.contains(*person)) {
                rows_.insert(*person, rs.Value(1).toLongLong());
            }
        }
        return rs.Done(error);
    }

    // The spouse's first name, or nullopt when the person has no spouse row.
    bool Find(qint64 personId, std::optional<QString>* spouse, Error* error) {
        spouse->reset();
        const auto it = rows_.constFind(personId);
        if (it == rows_.constEnd()) {
            return true;
        }
        // The query is opened at the first person with a spouse and only rerun after that, so it
        // is prepared once for the whole fill.
        const bool ready = names_.IsOpen()
                               ? names_.Rerun({it.value()}, error)
                               : names_.Open(QStringLiteral("Select FirstName from Dependent where "
                                                            "DependentID = ?"),
                                             {it.value()}, error);
        if (!ready) {
            return false;
        }
        if (names_.Next()) {
            // A spouse row without a name still counts as a spouse: it gives a non-null empty
            // text, whereas nullopt means there is no such row.
            const QString name = names_.Text(0);
            *spouse = name.isNull() ? QStringLiteral("") : name;
        }
        // Also true while the reader stands on the row found, so only a failed step makes the
        // lookup fail.
        return names_.Done(error);
    }

private:
    Database& db_;
    QHash<qint64, qint64> rows_; // person -> DependentID
    RowReader names_;
};

} // namespace

// Reads the first names along with the rows and passes each usable row on in query order, repeats
// for one person included.
bool LoadSpouses(AppFrame& app, SpouseLookup* spouses) {
    Error error;
    RowReader rs(app.Db);
    if (!rs.Open(SpouseSql, {}, &error)) {
        return Fail(app, error);
    }
    while (rs.Next()) {
        if (const std::optional<qint64> person = SpousePerson(rs, 0)) {
            spouses->Add(*person, rs.Text(1));
        }
    }
    if (!rs.Done(&error)) {
        return Fail(app, error);
    }
    return true;
}

int LetterGroupIndex(const QString& group) {
    const qsizetype index = LetterGroups().indexOf(group);
    // An unknown group gives LetterGroupCount instead of -1, so callers never get a negative
    // index.
    return index < 0 ? LetterGroupCount : int(index);
}

// An unknown kind gives false without an error box. Otherwise the selection is read row by row and
// written at once, with a row of letters alone standing in for an empty selection.
bool FillAddressData(AppFrame& app, const QString& group, const QString& printTable,
                     bool leftSide) {
    if (!IsAddressKind(printTable)) {
        return false;
    }
    const bool person = printTable == PersonKind;
    // A group that is not one of the twelve has no records.
    const QString sql = QStringLiteral("Select * from ") + printTable +
                        AddressRecordsWhere(person, LetterGroupIndex(group)) +
                        AddressRecordsOrder(person);
    const QString page = QStringLiteral("TempDayPlanner") + printTable;
    const SideLetters side = SideLettersFor(group, leftSide);

    Error error;
    // Declared ahead of the readers and writers, so on an early return they are destroyed first
    // and the rollback runs after their statements are finalized.
    FillScope scope(app.Db);
    RowReader source(app.Db);
    if (!scope.Begin(&error) || !source.Open(sql, {}, &error)) {
        return Fail(app, error);
    }
    app.BusyCursor();
    if (!EmptyWorkTable(app.Db, page, &error)) {
        return Fail(app, error);
    }

    // The first step is taken before the loop, to tell an empty selection from a failed one and to
    // skip loading the spouses when there is nothing to write.
    if (!source.Next()) {
        if (!source.Done(&error)) {
            return Fail(app, error);
        }
        // The page still gets one row, so its side letters are there although every address field
        // is Null.
        RowWriter lettersOnly(app.Db, page, {LLetters, RLetters});
        if (!lettersOnly.Prepare(&error) ||
            !lettersOnly.Insert({side.LLetters, side.RLetters}, &error) || !scope.Commit(&error)) {
            return Fail(app, error);
        }
        return true;
    }

    SpouseRows spouses(app.Db);
    if (person && !spouses.Load(&error)) {
        return Fail(app, error);
    }
    std::array<int, AddressSourceCount> columns{};
    for (const int f : AddressSources(person)) {
        // The positions are looked up once, since they are the same for each row. A missing field
        // ends the fill before any address row is written.
        columns[size_t(f)] = source.Column(SourceName(f), &error);
        if (columns[size_t(f)] < 0) {
            return Fail(app, error);
        }
    }
    QStringList fields = AddressRowFields(printTable);
    // Taken before the letters are appended: 23 for a person, 20 for a business. RLetters follows
    // at the next position.
    const int letterField = int(fields.size());
    fields << LLetters << RLetters;
    RowWriter writer(app.Db, page, fields);
    if (!writer.Prepare(&error)) {
        return Fail(app, error);
    }
    // The reader already stands on the first row, so the row is written before the next step; a
    // plain while loop over Next would lose it.
    do {
        // Declared inside the loop, so a person with a Null ID cannot inherit the spouse of the
        // row before.
        std::optional<QString> spouse;
        if (person && !source.IsNull(columns[IdField]) &&
            !spouses.Find(source.Value(columns[IdField]).toLongLong(), &spouse, &error)) {
            return Fail(app, error);
        }
        ReaderRow row{source, columns, writer};
        ComposeAddressRow(row, person, spouse);
        writer.BindText(letterField, side.LLetters);
        writer.BindText(letterField + 1, side.RLetters);
        // Failures of the binds above surface here as well, so they need no checks of their own.
        if (!writer.InsertBound(&error)) {
            return Fail(app, error);
        }
    } while (source.Next());
    // Next also returns false on a failure; without this test a broken read would commit a
    // shortened page.
    if (!source.Done(&error)) {
        return Fail(app, error);
    }
    source.Close();
    if (!scope.Commit(&error)) {
        return Fail(app, error);
    }
    return true;
}

bool AddressPageRowValues(const Recordset& source, const QString& kind, const QString& side,
                          const QString& letters, const SpouseLookup& spouses, QStringList* fields,
                          QVariantList* values, Error* error) {
    // A left-side row carries its letters in RLetters. Any side other than exactly "Left" is taken
    // as the right one and uses LLetters.
    const QString letterField = side == QLatin1String("Left") ? RLetters : LLetters;
    // The source is not touched for this kind, so it need not stand on a record.
    if (kind == NoRecordsKind) {
        *fields = QStringList{letterField};
        *values = QVariantList{letters};
        return true;
    }
    if (!IsAddressKind(kind)) {
        if (error) {
            *error = UnknownKind(kind);
        }
        return false;
    }
    // Done before either output list is changed, so after a failure the caller finds both as they
    // were.
    if (!AddressRowValues(source, kind, spouses, values, error)) {
        return false;
    }
    *fields = AddressRowFields(kind);
    *fields << letterField;
    *values << letters;
    return true;
}

bool AddAddressPageRow(AppFrame& app, Recordset& source, Recordset& page, const QString& kind,
                       const QString& side, const QString& letters, const SpouseLookup* spouses) {
    SpouseLookup ownSpouses;
    // Without a lookup from the caller all spouse rows are read for this single row, so a caller
    // adding many persons should load one lookup and pass it each time.
    if (kind == PersonKind && !spouses) {
        if (!LoadSpouses(app, &ownSpouses)) {
            return false;
        }
        spouses = &ownSpouses;
    }
    Error error;
    QStringList fields;
    QVariantList values;
    // For a business the empty lookup only satisfies the reference parameter; spouses are looked
    // up for persons alone.
    if (!AddressPageRowValues(source, kind, side, letters, spouses ? *spouses : ownSpouses, &fields,
                              &values, &error)) {
        return Fail(app, error);
    }
    // The values are complete before the new record is begun, so an unreadable source leaves no
    // half-made record in the page.
    if (!page.AddNew(&error)) {
        return Fail(app, error);
    }
    for (int i = 0; i < fields.size(); ++i) {
        if (!page.SetValue(fields.at(i), values.at(i), &error)) {
            // Drops the record begun by AddNew, so the page's record set is not left in the middle
            // of an edit.
            page.CancelUpdate();
            return Fail(app, error);
        }
    }
    if (!page.Update(&error)) {
        page.CancelUpdate();
        return Fail(app, error);
    }
    return true;
}

bool FillBirthdayData(AppFrame& app, const QString& month) {
    Error error;
    // Opened before the two record sets are read. WriteBirthdayRows then finds a transaction
    // running and uses a savepoint inside it, so its rows last only if the commit below succeeds
    // too.
    FillScope scope(app.Db);
    if (!scope.Begin(&error)) {
        return Fail(app, error);
    }
    Recordset persons;
    if (!app.OpenRecordSet(persons, QStringLiteral("Select * from Person Where BirthMonth = ?"),
                           {month}, QStringLiteral("Snapshot"), QStringLiteral("Print"))) {
        return false;
    }
    Recordset dependents;
    if (!app.OpenRecordSet(dependents,
                           QStringLiteral("Select * from Dependent Where BirthMonth = ?"), {month},
                           QStringLiteral("Snapshot"), QStringLiteral("Print"))) {
        return false;
    }
    // The failures inside have already shown their error box, so a second one is not raised here.
    if (!WriteBirthdayRows(app, persons, dependents, month)) {
        return false;
    }
    dependents.Close();
    persons.Close();
    if (!scope.Commit(&error)) {
        return Fail(app, error);
    }
    return true;
}

bool WriteBirthdayRows(AppFrame& app, Recordset& persons, Recordset& dependents,
                       const QString& month) {
    app.BusyCursor();
    Error error;
    // A savepoint when called from FillBirthdayData, a transaction of its own when the caller has
    // none open.
    FillScope scope(app.Db);
    if (!scope.Begin(&error) || !EmptyWorkTable(app.Db, PersonPage, &error)) {
        return Fail(app, error);
    }
    // Only when both sources are empty is a row with nothing but the month written, so the table
    // is never left without it.
    if (persons.RecordCount() == 0 && dependents.RecordCount() == 0) {
        RowWriter monthOnly(app.Db, PersonPage, {QStringLiteral("BirthMonth")});
        if (!monthOnly.Prepare(&error) || !monthOnly.Insert({month}, &error) ||
            !scope.Commit(&error)) {
            return Fail(app, error);
        }
        return true;
    }

    RowWriter writer(app.Db, PersonPage,
                     {QStringLiteral("ConcatenatedName"), QStringLiteral("BirthMonth"),
                      QStringLiteral("BirthDate"), QStringLiteral("BirthYear")});
    if (!writer.Prepare(&error)) {
        return Fail(app, error);
    }
    // Persons are written before dependents. The table gets no order beyond this one and the order
    // of the record sets.
    for (Recordset* source : {&persons, &dependents}) {
        for (source->MoveFirst(); !source->IsEOF(); source->MoveNext()) {
            const QVariantList values{SimpleName(source->Text(QStringLiteral("FirstName"), &error),
                                                 source->Text(QStringLiteral("LastName"), &error)),
                                      source->Value(QStringLiteral("BirthMonth"), &error),
                                      source->Value(QStringLiteral("BirthDate"), &error),
                                      source->Value(QStringLiteral("BirthYear"), &error)};
            // The reads above collect their failure in the same error, so a row with an unreadable
            // field is given up before it is inserted.
            if (error.IsSet() || !writer.Insert(values, &error)) {
                return Fail(app, error);
            }
        }
    }
    if (!scope.Commit(&error)) {
        return Fail(app, error);
    }
    return true;
}

// Works in two passes: the memos of all three tables are gathered in the business page table, then
// copied from there in name order to the notes table. The business page's former rows are lost,
// and the gathered ones remain in it after the commit.
bool FillMemoData(AppFrame& app) {
    Error error;
    FillScope scope(app.Db);
    if (!scope.Begin(&error)) {
        return Fail(app, error);
    }
    app.BusyCursor();
    if (!EmptyWorkTable(app.Db, BusinessPage, &error)) {
        return Fail(app, error);
    }
    // One writer serves all three queries, so its TextReadsBackUnchanged answers for every text
    // gathered.
    RowWriter scratch(app.Db, BusinessPage,
                      {QStringLiteral("BusinessName"), QStringLiteral("Memo")});
    if (!scratch.Prepare(&error)) {
        return Fail(app, error);
    }
    // The entries with a memo, in the order read: the name as sorted, then the memo.
    auto gather = [&](const QString& sql, bool isBusiness) {
        RowReader source(app.Db);
        if (!source.Open(sql, {}, &error)) {
            return false;
        }
        // The business query returns the name and the memo, so the memo is column 1. The person
        // and dependent queries return two names first, which makes it column 2.
        const int memo = isBusiness ? 1 : 2;
        while (source.Next()) {
            // The SQL filter compares stored text, so a memo holding only a byte-order mark passes
            // it; here it reads as empty and is skipped.
            if (!IsMemoGiven(source, memo)) {
                continue;
            }
            if (isBusiness) {
                scratch.BindCopy(0, source, 0);
            } else {
                scratch.BindText(0, SortedName(source.Text(0), source.Text(1)));
            }
            scratch.BindCopy(1, source, memo);
            if (!scratch.InsertBound(&error)) {
                return false;
            }
        }
        return source.Done(&error);
    };
    // Then the entries sorted by name into the notes, read back as they were written; when
    // every text reads back unchanged, SQLite copies them itself.
    auto copySorted = [&] {
        // Entries with equal sort keys fall back to rowid, the order in which they were gathered:
        // persons, businesses, dependents.
        const QString sortedSql =
            QStringLiteral("Select BusinessName, Memo from TempDayPlannerBusiness ORDER BY "
                           "zuk_sortkey(BusinessName), rowid");
        if (!EmptyWorkTable(app.Db, NotesTable, &error)) {
            return false;
        }
        // The rows need not pass through this program at all then. A text stored with two leading
        // byte-order marks loses one at each read and write, so such a text forces the slower loop
        // below, where BindCopy repeats that reading.
        if (scratch.TextReadsBackUnchanged()) {
            return app.Db.Execute(QStringLiteral("INSERT INTO TempDayPlannerNotes (Name, Memo) ") +
                                      sortedSql,
                                  &error);
        }
        RowReader sorted(app.Db);
        RowWriter notes(app.Db, NotesTable, {QStringLiteral("Name"), QStringLiteral("Memo")});
        if (!sorted.Open(sortedSql, {}, &error) || !notes.Prepare(&error)) {
            return false;
        }
        while (sorted.Next()) {
            notes.BindCopy(0, sorted, 0);
            notes.BindCopy(1, sorted, 1);
            if (!notes.InsertBound(&error)) {
                return false;
            }
        }
        return sorted.Done(&error);
    };
    // Null and the empty text are never a memo: the queries pass over them.
    if (!gather(QStringLiteral("Select FirstName, LastName, Memo from Person where Memo <> ''"),
                false) ||
        !gather(QStringLiteral("Select BusinessName, Memo from Business where Memo <> ''"), true) ||
        !gather(QStringLiteral("Select FirstName, LastName, Memo from Dependent where Memo <> ''"),
                false) ||
        !copySorted() || !scope.Commit(&error)) {
        // The steps run in sequence and stop at the first failure. All of them report into the
        // same error, which is shown once here, and the scope then undoes both tables.
        return Fail(app, error);
    }
    return true;
}

// What lasts from one Add to the next: the open record query, the spouse rows, the column
// positions and the prepared INSERTs. A batch of pages thus prepares each statement only once.
struct AddressPageRows::State {
    State(Database& db, const QString& printTable, const QString& pageTable)
        : db(db), printTable(printTable), pageTable(pageTable), person(printTable == PersonKind),
          source(db), spouses(db) {}
    Database& db;
    QString printTable;
    QString pageTable;
    bool person;
    RowReader source;
    SpouseRows spouses;
    std::array<int, AddressSourceCount> columns{};
    // Set once all positions are found, which needs a first existing record. After a missing field
    // it stays false, and the next Add looks again.
    bool columnsKnown = false;
    // The INSERTs for a left-side row, a right-side row, and the letters alone of each side.
    std::map<QString, std::unique_ptr<RowWriter>> writers;

    RowWriter* Writer(const QStringList& fields, Error* error) {
        // The joined field names are the key, so "LLetters" alone and a full row ending in
        // LLetters get separate statements. Looking up a new key creates an empty entry, which the
        // code below fills.
        std::unique_ptr<RowWriter>& writer = writers[fields.join(QLatin1Char(','))];
        if (!writer) {
            writer = std::make_unique<RowWriter>(db, pageTable, fields);
            if (!writer->Prepare(error)) {
                // The entry goes back to empty, so a later call prepares again instead of using a
                // writer without a statement.
                writer.reset();
                return nullptr;
            }
        }
        return writer.get();
    }
};

AddressPageRows::AddressPageRows(Database& db, const QString& printTable, const QString& pageTable)
    : d_(std::make_unique<State>(db, printTable, pageTable)) {}

// Defined here because the unique_ptr can destroy State only where the type is complete.
AddressPageRows::~AddressPageRows() = default;

// Must succeed before Add, which does not check the kind again and would treat anything but Person
// as a business. Without the load, persons would be written with no spouse.
bool AddressPageRows::Prepare(Error* error) {
    if (!IsAddressKind(d_->printTable)) {
        if (error) {
            *error = UnknownKind(d_->printTable);
        }
        return false;
    }
    return !d_->person || d_->spouses.Load(error);
}

// Writes one row for each successful call: the full address when the record exists, otherwise the
// letters alone. No transaction is opened here, so a caller that wants several rows as one unit
// must open it.
bool AddressPageRows::Add(const QVariant& id, const QString& side, const QString& letters,
                          Error* error) {
    State& d = *d_;
    const QString letterField = side == QLatin1String("Left") ? RLetters : LLetters;
    // A Null or non-numeric id becomes 0 and is looked up as that number.
    const QVariantList key{id.toLongLong()};
    const bool ready = d.source.IsOpen()
                           ? d.source.Rerun(key, error)
                           : d.source.Open(d.person ? QStringLiteral("Select * from Person Where "
                                                                     "ID = ?")
                                                    : QStringLiteral("Select * from Business "
                                                                     "Where BusinessID = ?"),
                                           key, error);
    if (!ready) {
        return false;
    }
    // No row may mean a missing record or a failed read; only the missing record leads to the row
    // of letters.
    if (!d.source.Next()) {
        if (!d.source.Done(error)) {
            return false;
        }
        RowWriter* writer = d.Writer({letterField}, error);
        return writer && writer->Insert({letters}, error);
    }
    for (const int f : AddressSources(d.person)) {
        if (d.columnsKnown) {
            break;
        }
        d.columns[size_t(f)] = d.source.Column(SourceName(f), error);
        if (d.columns[size_t(f)] < 0) {
            return false;
        }
    }
    d.columnsKnown = true;
    std::optional<QString> spouse;
    if (d.person && !d.source.IsNull(d.columns[IdField]) &&
        !d.spouses.Find(d.source.Value(d.columns[IdField]).toLongLong(), &spouse, error)) {
        return false;
    }
    QStringList fields = AddressRowFields(d.printTable);
    // The position of the single letter field, 23 for a person and 20 for a business. It is bound
    // separately because ComposeAddressRow stops just before it.
    const int letterIndex = int(fields.size());
    fields << letterField;
    RowWriter* writer = d.Writer(fields, error);
    if (!writer) {
        return false;
    }
    ReaderRow row{d.source, d.columns, *writer};
    ComposeAddressRow(row, d.person, spouse);
    writer->BindText(letterIndex, letters);
    // The source stays on its row afterwards; the next Add resets it through Rerun before binding
    // another key.
    return writer->InsertBound(error);
}

} // namespace zuk
