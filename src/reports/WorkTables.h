#pragma once

// The writers of the report work tables: address pages, birthday pages and the
// miscellaneous information. Each fill writes its table as one unit, committed before it
// returns; a fill that fails shows the error box and leaves the table as it was.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace zuk {

class AppFrame;
class Database;
struct Error;
class Recordset;
class SpouseLookup;

// The index of a letter group ("A/B" 0 ... "X/Y/Z" 11); for any other text an index past the
// last, which no record is filed under.
int LetterGroupIndex(const QString& group);

// The persons ("Person") or businesses ("Business") of a letter group such as "C/D" whose
// AddressList is 1, into TempDayPlannerPerson or TempDayPlannerBusiness. True when the page
// table holds the group's rows and the report may run.
bool FillAddressData(AppFrame& app, const QString& group, const QString& printTable, bool leftSide);
// Appends one address row to the open page table: the source's current record ("Person" or
// "Business"), or for "NoRecords" the letters alone. side is "Left" or "Right". Without a
// spouse lookup it reads the spouse rows itself.
bool AddAddressPageRow(AppFrame& app, Recordset& source, Recordset& page, const QString& kind,
                       const QString& side, const QString& letters,
                       const SpouseLookup* spouses = nullptr);
// The fields and values of the row AddAddressPageRow appends, for a caller that writes the
// page table itself.
bool AddressPageRowValues(const Recordset& source, const QString& kind, const QString& side,
                          const QString& letters, const SpouseLookup& spouses, QStringList* fields,
                          QVariantList* values, Error* error);

// The address rows of batch pages, written as AddAddressPageRow writes them but from the
// records' IDs: each record read where it lies and bound to a kept INSERT.
class AddressPageRows {
public:
    AddressPageRows(Database& db, const QString& printTable, const QString& pageTable);
    ~AddressPageRows();
    AddressPageRows(const AddressPageRows&) = delete;
    AddressPageRows& operator=(const AddressPageRows&) = delete;

    // Reads the spouse rows of the persons.
    bool Prepare(Error* error);
    // The row of the record with this ID ("ID" or "BusinessID"; Null counts as 0) for the
    // side ("Left" or "Right") and letter group; the letters alone when there is no record.
    bool Add(const QVariant& id, const QString& side, const QString& letters, Error* error);

private:
    struct State;
    std::unique_ptr<State> d_;
};

// Reads every person's first spouse row, for AddAddressPageRow. Shows the error box when it
// fails.
bool LoadSpouses(AppFrame& app, SpouseLookup* spouses);

// The persons and then the dependents born in the month ("January" ...), into
// TempDayPlannerPerson.
bool FillBirthdayData(AppFrame& app, const QString& month);
bool WriteBirthdayRows(AppFrame& app, Recordset& persons, Recordset& dependents,
                       const QString& month);

// Every memo of a person, business or dependent, sorted by name into TempDayPlannerNotes,
// gathered through TempDayPlannerBusiness.
bool FillMemoData(AppFrame& app);

} // namespace zuk
