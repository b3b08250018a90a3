/*
 * Composes names, address lines and letter tabs from stored fields, and builds the SQL conditions
 * and order that select the address records. SpouseLookup is filled first; what its Find returns
 * goes into the name functions, where nullopt means no spouse row. Null inputs are mostly turned
 * into empty texts before use, so that a null QString is not handed on.
 */
#include "reports/Compositions.h"

#include "data/TextRules.h"

namespace zuk {

QString CityStateZipCountry(const QString& city, const QString& state, const QString& zipCode,
                            const QString& country) {
    // Without this a null city with no other parts would come back as a null QString. The
    // separators belong to the parts that follow, so an empty city with state OH gives ", OH".
    QString line = city.isNull() ? QStringLiteral("") : city;
    if (!state.isEmpty()) {
        line += QStringLiteral(", ") + state;
    }
    if (!zipCode.isEmpty()) {
        line += QStringLiteral("  ") + zipCode;
    }
    if (!country.isEmpty()) {
        line += QStringLiteral("  ") + country;
    }
    return line;
}

QString PhoneTypeTag(const QString& phoneType) {
    if (phoneType.isEmpty()) {
        return QStringLiteral("");
    }
    // A character outside the basic plane takes two code units; never split it.
    const int length = phoneType.at(0).isHighSurrogate() && phoneType.size() > 1 ? 2 : 1;
    return QLatin1Char('(') + phoneType.left(length) + QLatin1Char(')');
}

void SpouseLookup::Add(qint64 personId, const QString& spouseFirstName) {
    // QHash::insert would replace an existing value, so the test is what keeps the first row.
    if (!firstNames_.contains(personId)) {
        firstNames_.insert(personId,
                           spouseFirstName.isNull() ? QStringLiteral("") : spouseFirstName);
    }
}

std::optional<QString> SpouseLookup::Find(qint64 personId) const {
    const auto it = firstNames_.constFind(personId);
    if (it == firstNames_.constEnd()) {
        return std::nullopt;
    }
    return it.value();
}

QString HouseholdName(const QString& firstName, const QString& lastName,
                      const std::optional<QString>& spouseFirstName) {
    QString name = firstName.isNull() ? QStringLiteral("") : firstName;
    // A spouse row with an empty name counts as no spouse here, unlike in AddressRowNames. The
    // space before the last name stays even when a name is missing.
    if (spouseFirstName && !spouseFirstName->isEmpty()) {
        name += QStringLiteral(" & ") + *spouseFirstName;
    }
    return name + QLatin1Char(' ') + lastName;
}

AddressNames AddressRowNames(const QString& firstName, const QString& lastName,
                             const std::optional<QString>& spouseFirstName) {
    const QString first = firstName.isNull() ? QStringLiteral("") : firstName;
    const QString last = lastName.isNull() ? QStringLiteral("") : lastName;
    // Only the presence of a spouse row decides, so an empty spouse name still gives "Ann &", "",
    // "Lee". Without a row the last name moves up into the SpouseName field: "Ann", "Lee", "". The
    // braces fill AddressNames in its declared order.
    if (spouseFirstName) {
        return {first + QStringLiteral(" &"),
                spouseFirstName->isNull() ? QStringLiteral("") : *spouseFirstName, last};
    }
    return {first, last, QStringLiteral("")};
}

QString SimpleName(const QString& firstName, const QString& lastName) {
    return firstName + QLatin1Char(' ') + lastName;
}

QString SortedName(const QString& firstName, const QString& lastName) {
    if (lastName.isEmpty()) {
        return firstName.isNull() ? QStringLiteral("") : firstName;
    }
    // A missing first name leaves the comma and space: "Lee, ".
    return lastName + QStringLiteral(", ") + firstName;
}

SideLetters SideLettersFor(const QString& letters, bool leftSide) {
    const QString group = letters.isNull() ? QStringLiteral("") : letters;
    if (leftSide) {
        // Filled by position, LLetters before RLetters; reordering the struct would swap the tabs.
        return {QStringLiteral(""), group};
    }
    return {group, QStringLiteral("")};
}

QString AddressRecordsWhere(bool person, int group) {
    // The leading space lets the text follow the table name directly. Group 0 is a real letter
    // group, so only negative values drop the letter condition.
    QString where = QStringLiteral(" Where AddressList = 1");
    if (group >= 0) {
        where +=
            QStringLiteral(" AND ") +
            (person ? LetterGroupSql(PersonFilingSql(), QStringLiteral("LastName"), group)
                    : LetterGroupSql(BusinessFilingSql(), QStringLiteral("BusinessName"), group));
    }
    return where;
}

QString AddressRecordsOrder(bool person) {
    return QStringLiteral(" ORDER BY ") + (person ? PersonOrderSql() : BusinessOrderSql());
}

QString SimpleNameSql() {
    // In SQL, joining a Null with || makes the whole result Null, so both names are replaced by ''
    // first.
    return QStringLiteral("ifnull(FirstName, '') || ' ' || ifnull(LastName, '')");
}

} // namespace zuk
