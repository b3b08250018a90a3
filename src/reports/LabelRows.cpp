/*
 * Composes label rows and selection list entries from the current record of a recordset, and
 * interprets the beginning cell typed for a label sheet. The print table's name picks the person
 * or the business form throughout, and that choice has to agree between the field list, the row
 * values and the source's columns. Spouse names come from a lookup the caller has filled
 * beforehand.
 */
#include "reports/LabelRows.h"

#include "data/Recordset.h"
#include "print/PrintRules.h"
#include "reports/Compositions.h"

#include <optional>

namespace zuk {

namespace {

const QString PersonKind = QStringLiteral("Person");

bool IsPerson(const QString& printTable) {
    // The match is exact and case-sensitive; every other text is handled as a business.
    return printTable == PersonKind;
}

std::optional<QString> SpouseOf(const Recordset& source, const SpouseLookup& spouses) {
    const QVariant id = source.Value(QStringLiteral("ID"));
    // A Null ID would convert to 0 and be looked up as person 0, so it is answered as no spouse.
    return id.isNull() ? std::nullopt : spouses.Find(id.toLongLong());
}

} // namespace

QString LabelTable(const QString& printTable) {
    return QStringLiteral("TempDayPlanner") + printTable;
}

QStringList LabelRowFields(const QString& printTable) {
    QStringList fields;
    if (IsPerson(printTable)) {
        fields << QStringLiteral("ConcatenatedName") << QStringLiteral("ID");
    } else {
        fields << QStringLiteral("BusinessName");
    }
    fields << QStringLiteral("AddressOne") << QStringLiteral("AddressTwo")
           << QStringLiteral("CityStateZipCountry");
    return fields;
}

bool LabelRowValues(const Recordset& source, const QString& printTable, const SpouseLookup& spouses,
                    qint32 id, QVariantList* values, Error* error) {
    // One Error is shared by all the reads and tested once at the end. The row is built locally
    // and handed over only on success, so a failure leaves the caller's values untouched; error
    // may be null, values may not.
    Error e;
    QVariantList row;
    if (IsPerson(printTable)) {
        // Values go in by position and must follow LabelRowFields: the name and ID for a person,
        // the name alone for a business, then the three address fields.
        row << HouseholdName(source.Text(QStringLiteral("FirstName"), &e),
                             source.Text(QStringLiteral("LastName"), &e), SpouseOf(source, spouses))
            << id;
    } else {
        row << source.Value(QStringLiteral("BusinessName"), &e);
    }
    row << source.Value(QStringLiteral("AddressOne"), &e)
        << source.Value(QStringLiteral("AddressTwo"), &e)
        << CityStateZipCountry(source.Text(QStringLiteral("City"), &e),
                               source.Text(QStringLiteral("State"), &e),
                               source.Text(QStringLiteral("ZipCode"), &e),
                               source.Text(QStringLiteral("Country"), &e));
    if (e.IsSet()) {
        if (error) {
            *error = e;
        }
        return false;
    }
    *values = std::move(row);
    return true;
}

QString BlankCellField(const QString& printTable) {
    return IsPerson(printTable) ? QStringLiteral("ID") : QStringLiteral("AccountNumber");
}

QString LabelListEntry(const Recordset& source, const QString& printTable,
                       const SpouseLookup& spouses) {
    if (!IsPerson(printTable)) {
        return source.Text(QStringLiteral("BusinessName"));
    }
    // Built from the same parts as the name in LabelRowValues, so the list and the label show a
    // person alike.
    return HouseholdName(source.Text(QStringLiteral("FirstName")),
                         source.Text(QStringLiteral("LastName")), SpouseOf(source, spouses));
}

qint32 LabelRecordId(const Recordset& source, const QString& printTable) {
    // toInt gives 0 for a Null or unreadable ID.
    return source.Value(IsPerson(printTable) ? QStringLiteral("ID") : QStringLiteral("BusinessID"))
        .toInt();
}

bool BeginningCellAccepted(const QString& text) {
    if (!ReadsAsNumber(text)) {
        return false;
    }
    // The limits apply to the unrounded number, so 30.5 is refused.
    const double value = text.toDouble();
    return value >= 1 && value <= 30;
}

int BlankCellsBefore(const QString& beginningCell) {
    qint32 cell = 1;
    // Text that does not convert means no blank cells. Cell 5 gives 4 blanks, putting the first
    // label in the fifth cell; the upper limit of 30 is not applied here.
    if (ToWhole32(beginningCell, 1, &cell) != WholeResult::Ok) {
        return 0;
    }
    return cell > 1 ? cell - 1 : 0;
}

} // namespace zuk
