#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace zuk::exchange {

inline constexpr int PhoneCount = 6;
// The allocator of person and business IDs counts in 16 bits.
inline constexpr int MaxRecordId = 32767;

struct Phone {
    QString number;
    QString type; // "Home", "Work", "Fax", "Pager", "Modem", "Cellular" or empty
    bool operator==(const Phone&) const = default;
};

struct DependentRecord {
    QString firstName, middleName, lastName;
    bool spouse = false;
    QString birthMonth; // English month name or empty
    int birthDate = 0;  // day of the month, 0 when not given
    QString birthYear, ssn, memo;
    QString uid; // the record's lasting identity; empty for one not yet stored
    bool operator==(const DependentRecord&) const = default;
};

struct PersonRecord {
    QString firstName, middleName, lastName;
    QString addressOne, addressTwo, city, state, zipCode, country;
    bool addressList = true;
    std::array<Phone, PhoneCount> phones;
    QString company, birthMonth;
    int birthDate = 0;
    QString birthYear, ssn, email, internet, plannerNotes, memo;
    QString uid;
    std::vector<DependentRecord> dependents;
    bool operator==(const PersonRecord&) const = default;
};

struct BusinessRecord {
    QString businessName, contactPerson, accountNumber;
    QString addressOne, addressTwo, city, state, zipCode, country;
    bool addressList = true;
    std::array<Phone, PhoneCount> phones;
    QString email, internet, plannerNotes, memo;
    QString uid;
    bool operator==(const BusinessRecord&) const = default;
};

struct AddressBook {
    std::vector<PersonRecord> persons;
    std::vector<BusinessRecord> businesses;
};

// The whole book through a record writer: each person (with its dependents), then each
// business; the output is reserved once from a guess of each kind's bytes.
template <class Writer>
QByteArray WriteBook(const AddressBook& book, qsizetype perPerson, qsizetype perDependent,
                     qsizetype perBusiness) {
    size_t dependents = 0;
    for (const PersonRecord& p : book.persons) {
        dependents += p.dependents.size();
    }
    Writer writer(static_cast<qsizetype>(book.persons.size()) * perPerson +
                  static_cast<qsizetype>(dependents) * perDependent +
                  static_cast<qsizetype>(book.businesses.size()) * perBusiness);
    for (const PersonRecord& p : book.persons) {
        writer.Person(p);
    }
    for (const BusinessRecord& b : book.businesses) {
        writer.Business(b);
    }
    return writer.Out().Take();
}

// What a file reader found: the records and why anything was left out.
struct ReadResult {
    AddressBook book;
    int skipped = 0;
    QStringList notes;   // one line per skipped card or row, with the reason
    QStringList ignored; // CSV columns that map to no field
};

// A text field with its column and entry limit (0 = none).
template <class R> struct TextField {
    const char* column;
    QString R::*member;
    int limit;
};

// Every text column of a table, Uid last.
extern const std::array<TextField<PersonRecord>, 18> PersonTextFields;
extern const std::array<TextField<BusinessRecord>, 14> BusinessTextFields;
extern const std::array<TextField<DependentRecord>, 8> DependentTextFields;

inline constexpr int PhoneNumberLimit = 14;
inline const QStringList PhoneTypes = {QStringLiteral("Home"),  QStringLiteral("Work"),
                                       QStringLiteral("Fax"),   QStringLiteral("Pager"),
                                       QStringLiteral("Modem"), QStringLiteral("Cellular")};

// The English month name of 1..12, or empty.
QString MonthName(int month);
// 1..12 for an English month name (any case), else 0.
int MonthNumber(const QString& name);

// Cuts every value to the screens' entry limits; *notes gets one line per cut value, named by
// `where` (the card or row) and the field.
void ApplyEntryLimits(PersonRecord& person, const QString& where, QStringList* notes);
void ApplyEntryLimits(BusinessRecord& business, const QString& where, QStringList* notes);

// "First Middle Last" without empty parts.
QString DisplayName(const QString& first, const QString& middle, const QString& last);

} // namespace zuk::exchange
