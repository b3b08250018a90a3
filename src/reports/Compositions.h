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

// The name range of a letter group such as "O/P/Q": names strictly above the lower bound (the
// first character, lower case) and strictly below the upper bound (the last character
// followed by "ZZZZZ"). Compared without regard to case.
struct LetterBounds {
    QString Lower;
    QString Upper;
};
LetterBounds LetterGroupBounds(const QString& group);

} // namespace zuk
