#pragma once

// The texts that the work-table writers compose from stored fields. A null QString counts as
// an empty text throughout.

#include <QHash>
#include <QString>
#include <optional>

namespace zuk {

// City, ", " state, two spaces and the zip code, two spaces and the country; each part only
// when it is not empty, except the city, which always leads.
QString CityStateZipCountry(const QString& city, const QString& state, const QString& zipCode,
                            const QString& country);

// "(" + the first character of the phone type + ")", or the empty text for no type.
QString PhoneTypeTag(const QString& phoneType);

// The first spouse row of each person, as a find over the spouse rows in their order gives
// it: the first row added for a person wins.
class SpouseLookup {
public:
    void Add(qint64 personId, const QString& spouseFirstName);
    // The spouse's first name, or nullopt when the person has no spouse row.
    std::optional<QString> Find(qint64 personId) const;
    int Count() const { return int(firstNames_.size()); }

private:
    QHash<qint64, QString> firstNames_;
};

// The household name of a label: "First & Spouse Last", or "First Last" without a spouse or
// when the spouse's first name is empty.
QString HouseholdName(const QString& firstName, const QString& lastName,
                      const std::optional<QString>& spouseFirstName);

// The three name fields of an address row. With a spouse: "First &", the spouse's first name,
// the last name; without: the first name, the last name, the empty text.
struct AddressNames {
    QString FirstName;
    QString SpouseName;
    QString LastName;
};
AddressNames AddressRowNames(const QString& firstName, const QString& lastName,
                             const std::optional<QString>& spouseFirstName);

// First name, one space, last name.
QString SimpleName(const QString& firstName, const QString& lastName);

// "Last, First", or the first name alone when there is no last name. Businesses are sorted by
// their business name unchanged.
QString SortedName(const QString& firstName, const QString& lastName);

// The letter tab of an address page: on a left-side page the group goes into RLetters, on a
// right-side page into LLetters; the other field is the empty text.
struct SideLetters {
    QString LLetters;
    QString RLetters;
};
SideLetters SideLettersFor(const QString& letters, bool leftSide);

// The records of the address pages and labels, as SQL after "Select ... from Person" (or
// Business): those in the address list, and for a letter group (its index; -1 for every
// group) only those filed in it (a person under the last name, or the first name when there
// is none; a business under its name).
QString AddressRecordsWhere(bool person, int group);
// Their order, the same on pages, batches and labels: letter group, the name filed under, then
// first name and company (persons) or contact person (businesses), in the order of names.
QString AddressRecordsOrder(bool person);

// SimpleName as SQL over FirstName and LastName.
QString SimpleNameSql();

} // namespace zuk
