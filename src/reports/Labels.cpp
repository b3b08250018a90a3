/*
 * Builds the query that selects the records for labels and writes a label row for each selected
 * record into the work table. The query's columns are those the row composer reads by name, so the
 * two must change together. Emptying and refilling happen inside one scope, which is committed
 * only after the last row.
 */
#include "reports/Labels.h"

#include "app/AppFrame.h"
#include "reports/Compositions.h"
#include "reports/LabelRows.h"
#include "reports/WorkTableWriter.h"
#include "reports/WorkTables.h"

namespace zuk {

QString LabelSelectionSql(const QString& printTable, bool allGroups, const QString& group,
                          QVariantList* bounds) {
    const bool persons = printTable == QLatin1String("Person");
    // The list comes back empty because the letter group enters the SQL through its index, not as
    // a bound value. A negative index lifts the letter filter.
    bounds->clear();
    // Every letter group, or the one given, in the order of the address pages; the fields a
    // label and the list are made of.
    return (persons ? QStringLiteral("Select ID, FirstName, LastName, AddressOne, AddressTwo, "
                                     "City, State, ZipCode, Country from Person")
                    : QStringLiteral("Select BusinessID, BusinessName, AddressOne, AddressTwo, "
                                     "City, State, ZipCode, Country from Business")) +
           AddressRecordsWhere(persons, allGroups ? -1 : LetterGroupIndex(group)) +
           AddressRecordsOrder(persons);
}

bool WriteAllLabelRows(AppFrame& app, const QString& printTable, Recordset& selection,
                       const SpouseLookup& spouses) {
    const QString table = LabelTable(printTable);
    Error error;
    // Begun before the table is emptied, so that the emptying belongs to the same unit as the
    // inserts; each early return leaves without Commit.
    FillScope scope(app.Db);
    if (!scope.Begin(&error) || !EmptyWorkTable(app.Db, table, &error)) {
        app.ShowError(error);
        return false;
    }
    RowWriter writer(app.Db, table, LabelRowFields(printTable));
    if (!writer.Prepare(&error)) {
        app.ShowError(error);
        return false;
    }
    QVariantList values;
    for (selection.MoveFirst(); !selection.IsEOF(); selection.MoveNext()) {
        // Every person row gets the ID 1, which sets it apart from blank-cell rows with ID 0;
        // business rows ignore the number. The inserted values match the field list given to the
        // writer by position.
        if (!LabelRowValues(selection, printTable, spouses, 1, &values, &error) ||
            !writer.Insert(values, &error)) {
            app.ShowError(error); // the table stays as it was
            return false;
        }
    }
    // A selection without records also gets here and commits the emptied table.
    if (!scope.Commit(&error)) {
        app.ShowError(error);
        return false;
    }
    return true;
}

} // namespace zuk
