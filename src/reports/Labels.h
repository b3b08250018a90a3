#pragma once

// The label work of the printing options: which records are eligible for labels, and every
// eligible record written into the label work table.

#include <QString>
#include <QVariantList>

namespace zuk {

class AppFrame;
class Recordset;
class SpouseLookup;

// The query of the eligible records of printTable ("Person" or "Business"): those in the
// address list, of every letter group (allGroups) or of `group` ("A/B"); *bounds is left empty
// (the query takes no values).
QString LabelSelectionSql(const QString& printTable, bool allGroups, const QString& group,
                          QVariantList* bounds);
// Every record of the selection, in its order, into the label work table as one unit, each
// person's row with ID 1. False after the error box; the table then stays as it was.
bool WriteAllLabelRows(AppFrame& app, const QString& printTable, Recordset& selection,
                       const SpouseLookup& spouses);

} // namespace zuk
