#pragma once

// The rows of the label work table and the entries of the label selection list, composed
// from a person or business record.

#include "data/Error.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zuk {

class Recordset;
class SpouseLookup;

// The table the labels of printTable ("Person" or "Business") are written to.
QString LabelTable(const QString& printTable);
// A label row's fields: persons ConcatenatedName, ID, AddressOne, AddressTwo,
// CityStateZipCountry; businesses BusinessName, AddressOne, AddressTwo, CityStateZipCountry.
QStringList LabelRowFields(const QString& printTable);
// The label row of the source's current record, in the order of LabelRowFields; id is the
// person row's ID (unused for businesses).
bool LabelRowValues(const Recordset& source, const QString& printTable, const SpouseLookup& spouses,
                    qint32 id, QVariantList* values, Error* error);
// The field and value of a blank-cell row: ID 0 for persons, AccountNumber 0 for businesses.
QString BlankCellField(const QString& printTable);
// The list entry of the source's current record: the household name of a person, the
// business name of a business (Null listed as the empty text).
QString LabelListEntry(const Recordset& source, const QString& printTable,
                       const SpouseLookup& spouses);
// The ID of the source's current record: ID or BusinessID.
qint32 LabelRecordId(const Recordset& source, const QString& printTable);

// A beginning cell as typed: a number from 1 to 30 stays; anything else is replaced by "1".
bool BeginningCellAccepted(const QString& text);
// The blank cells before the first label for a beginning cell's text: its whole number - 1,
// none for 1 or less.
int BlankCellsBefore(const QString& beginningCell);

} // namespace zuk
