#include "exchange/Records.h"

namespace zuk::exchange {

using P = PersonRecord;
using B = BusinessRecord;
using D = DependentRecord;

const std::array<TextField<PersonRecord>, 18> PersonTextFields = {{
    {"FirstName", &P::firstName, 15},
    {"MiddleName", &P::middleName, 15},
    {"LastName", &P::lastName, 15},
    {"AddressOne", &P::addressOne, 50},
    {"AddressTwo", &P::addressTwo, 50},
    {"City", &P::city, 30},
    {"State", &P::state, 30},
    {"ZipCode", &P::zipCode, 30},
    {"Country", &P::country, 30},
    {"Company", &P::company, 50},
    {"BirthMonth", &P::birthMonth, 0},
    {"BirthYear", &P::birthYear, 4},
    {"SSN", &P::ssn, 9},
    {"Email", &P::email, 50},
    {"Internet", &P::internet, 50},
    {"PlannerNotes", &P::plannerNotes, 30},
    {"Memo", &P::memo, 0},
    {"Uid", &P::uid, 0},
}};

const std::array<TextField<BusinessRecord>, 14> BusinessTextFields = {{
    {"BusinessName", &B::businessName, 50},
    {"ContactPerson", &B::contactPerson, 50},
    {"AccountNumber", &B::accountNumber, 50},
    {"AddressOne", &B::addressOne, 50},
    {"AddressTwo", &B::addressTwo, 50},
    {"City", &B::city, 30},
    {"State", &B::state, 30},
    {"ZipCode", &B::zipCode, 30},
    {"Country", &B::country, 30},
    {"Email", &B::email, 50},
    {"Internet", &B::internet, 50},
    {"PlannerNotes", &B::plannerNotes, 30},
    {"Memo", &B::memo, 0},
    {"Uid", &B::uid, 0},
}};

const std::array<TextField<DependentRecord>, 8> DependentTextFields = {{
    {"FirstName", &D::firstName, 15},
    {"MiddleName", &D::middleName, 15},
    {"LastName", &D::lastName, 15},
    {"BirthMonth", &D::birthMonth, 0},
    {"BirthYear", &D::birthYear, 4},
    {"SSN", &D::ssn, 9},
    {"Memo", &D::memo, 0},
    {"Uid", &D::uid, 0},
}};

namespace {

const QStringList Months = {
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
    QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
    QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
    QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};

// `where` names the record in a note: a QString, or a function giving one when a note is made.
const QString& Where(const QString& where) {
    return where;
}
template <class F> QString Where(const F& where) {
    return where();
}

template <class W>
void Cut(QString& value, int limit, const W& where, const char* column, QStringList* notes) {
    if (limit > 0 && value.size() > limit) {
        value.truncate(limit);
        if (notes) {
            notes->append(QStringLiteral("%1: %2 cut to %3 characters")
                              .arg(Where(where), QLatin1String(column))
                              .arg(limit));
        }
    }
}

// Fields that have a fixed set of values: anything else is dropped with a note.
template <class W> void CheckChoices(QString& month, int& day, const W& where, QStringList* notes) {
    if (!month.isEmpty()) {
        const int number = MonthNumber(month);
        if (number == 0) {
            if (notes) {
                notes->append(QStringLiteral("%1: birth month \"%2\" is not a month, left out")
                                  .arg(Where(where), month));
            }
            month.clear();
        } else {
            month = MonthName(number);
        }
    }
    if (day < 0 || day > 31) {
        if (notes) {
            notes->append(QStringLiteral("%1: birth day %2 left out").arg(Where(where)).arg(day));
        }
        day = 0;
    }
}

void LimitPhones(std::array<Phone, PhoneCount>& phones, const QString& where, QStringList* notes) {
    static constexpr const char* columns[PhoneCount] = {"PhoneNumber1", "PhoneNumber2",
                                                        "PhoneNumber3", "PhoneNumber4",
                                                        "PhoneNumber5", "PhoneNumber6"};
    for (int i = 0; i < PhoneCount; ++i) {
        Phone& phone = phones[static_cast<size_t>(i)];
        Cut(phone.number, PhoneNumberLimit, where, columns[i], notes);
        if (!phone.type.isEmpty()) {
            const int index = PhoneTypes.indexOf(phone.type, Qt::CaseInsensitive);
            phone.type = index < 0 ? QString() : PhoneTypes.at(index);
        }
    }
}

} // namespace

QString MonthName(int month) {
    return month >= 1 && month <= 12 ? Months.at(month - 1) : QString();
}

int MonthNumber(const QString& name) {
    const int index = Months.indexOf(name.trimmed(), Qt::CaseInsensitive);
    return index < 0 ? 0 : index + 1;
}

QString DisplayName(const QString& first, const QString& middle, const QString& last) {
    QStringList parts;
    for (const QString& part : {first, middle, last}) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    return parts.join(QLatin1Char(' '));
}

void ApplyEntryLimits(PersonRecord& person, const QString& where, QStringList* notes) {
    for (const auto& field : PersonTextFields) {
        Cut(person.*field.member, field.limit, where, field.column, notes);
    }
    CheckChoices(person.birthMonth, person.birthDate, where, notes);
    LimitPhones(person.phones, where, notes);
    for (size_t d = 0; d < person.dependents.size(); ++d) {
        DependentRecord& dep = person.dependents[d];
        const auto depWhere = [&where, d] {
            return QStringLiteral("%1, dependent %2").arg(where).arg(static_cast<int>(d) + 1);
        };
        for (const auto& field : DependentTextFields) {
            Cut(dep.*field.member, field.limit, depWhere, field.column, notes);
        }
        CheckChoices(dep.birthMonth, dep.birthDate, depWhere, notes);
    }
}

void ApplyEntryLimits(BusinessRecord& business, const QString& where, QStringList* notes) {
    for (const auto& field : BusinessTextFields) {
        Cut(business.*field.member, field.limit, where, field.column, notes);
    }
    LimitPhones(business.phones, where, notes);
}

} // namespace zuk::exchange
