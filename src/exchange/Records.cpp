/*
 * Holds the rules that records must meet before they enter the book, and the helpers that bring
 * imported values into that shape. The field tables drive ApplyEntryLimits, which cuts long texts,
 * checks months and days and makes phone numbers fit, with every loss written to ImportNotes.
 * PlacePhones spreads phones over the slots and, like LimitPhones, moves a number that cannot be
 * kept there into the memo. ResultSink collects finished records and joins dependents to their
 * persons only in Finish, once all persons are known.
 */
#include "exchange/Records.h"

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <cstdint>
#include <random>

namespace zuk::exchange {

using P = PersonRecord;
using B = BusinessRecord;
using D = DependentRecord;

// The number is the limit that Cut applies, in UTF-16 units; 0 means no cut. BirthMonth has 0
// because CheckChoices replaces or clears it instead, and Memo has 0 so that lines moved there are
// not lost. The column name is also the name under which a cut appears in the notes.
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

// What is cut off is not moved to the memo; only the note tells of it. The limit is part of the
// reason, so cuts of one column to different limits would be listed separately.
void Cut(QString& value, int limit, const QString& where, const char* column, ImportNotes& notes) {
    if (limit > 0 && value.size() > limit) {
        value.truncate(limit);
        notes.Add(ImportNotes::Kind::Cut, QLatin1String(column),
                  QCoreApplication::translate("Records", "cut to %1 characters").arg(limit), where);
    }
}

// Fields that have a fixed set of values: anything else is left out with a note.
void CheckChoices(QString& month, int& day, const QString& where, ImportNotes& notes) {
    if (!month.isEmpty()) {
        // Whatever MonthNumber understands is rewritten as the full English name: "sept", "9" and
        // "09" all become "September".
        const int number = MonthNumber(month);
        if (number == 0) {
            // The rejected value goes into the place text, as the field is cleared next and would
            // otherwise be gone from the summary.
            notes.Add(ImportNotes::Kind::NotImported, QStringLiteral("BirthMonth"),
                      QCoreApplication::translate("Records", "not a month"),
                      QStringLiteral("%1: \"%2\"").arg(where, month));
            month.clear();
        } else {
            month = MonthName(number);
        }
    }
    // 0 is accepted without a note and is also what a rejected day is set to, so it stands for no
    // day.
    if (day < 0 || day > 31) {
        notes.Add(ImportNotes::Kind::NotImported, QStringLiteral("BirthDate"),
                  QCoreApplication::translate("Records", "not a day of a month"),
                  QStringLiteral("%1: %2").arg(where).arg(day));
        day = 0;
    }
}

void LimitPhones(std::array<Phone, PhoneCount>& phones, QString& memo, const QString& where,
                 ImportNotes& notes) {
    // The names follow the slot order and are indexed with i below, so a change of PhoneCount
    // needs a change here.
    static constexpr const char* columns[PhoneCount] = {"PhoneNumber1", "PhoneNumber2",
                                                        "PhoneNumber3", "PhoneNumber4",
                                                        "PhoneNumber5", "PhoneNumber6"};
    for (int i = 0; i < PhoneCount; ++i) {
        Phone& phone = phones[static_cast<size_t>(i)];
        if (!phone.type.isEmpty()) {
            // The type takes the spelling of the list, and one that is not listed becomes empty.
            // This comes before the number is looked at, so that a memo line already shows the
            // settled type.
            const int index = PhoneTypes.indexOf(phone.type, Qt::CaseInsensitive);
            phone.type = index < 0 ? QString() : PhoneTypes.at(index);
        }
        if (phone.number.size() <= PhoneNumberLimit) {
            continue;
        }
        // Only numbers over the limit get here, so an empty result can only mean that no shorter
        // form keeps the meaning.
        const QString fitting = FittingPhone(phone.number);
        if (!fitting.isEmpty()) {
            phone.number = fitting;
            continue;
        }
        AppendMemoLine(memo, PhoneMemoLine(phone));
        notes.Add(ImportNotes::Kind::Memo, QLatin1String(columns[i]),
                  QCoreApplication::translate("Records", "too long for the 14-character box"),
                  QStringLiteral("%1: %2").arg(where, phone.number));
        // The slot is emptied last, since the memo line and the note still need the number. Later
        // phones do not move up, so each stays in its own slot.
        phone = Phone{};
    }
}

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The length of an extension marker at text[i] ("ext.", "ext=", ";ext=", "extension", "x",
// "#", with the blanks after it), or 0.
qsizetype ExtensionMarker(const QString& text, qsizetype i) {
    // Longer markers stand before their own beginnings. With "ext" first, "extension 12" would
    // leave "ension 12" behind, and FittingPhone would reject the number at the "e".
    static const char* const markers[] = {";ext=", "extension", "ext.", "ext=", "ext", "x", "#"};
    for (const char* marker : markers) {
        const QLatin1StringView m(marker);
        if (QStringView(text).mid(i).startsWith(m, Qt::CaseInsensitive)) {
            qsizetype end = i + m.size();
            while (end < text.size() &&
                   (text.at(end) == QLatin1Char(' ') || text.at(end) == QLatin1Char('.'))) {
                ++end;
            }
            return end - i;
        }
    }
    return 0;
}

} // namespace

QString MonthName(int month) {
    return month >= 1 && month <= 12 ? Months.at(month - 1) : QString();
}

int MonthNumber(const QString& name) {
    QString text = name.trimmed();
    // Takes off the full stop of an abbreviation or of a German ordinal, as in "Jan." or "3.".
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    if (text.isEmpty()) {
        return 0;
    }
    bool numeric = false;
    const int number = text.toInt(&numeric);
    if (numeric) {
        // "3" and "03" give 3, while "003" and "13" give 0. A number never goes on to the
        // comparison with names.
        return text.size() <= 2 && number >= 1 && number <= 12 ? number : 0;
    }
    // English, and German as the German exports of mail programs write them
    static const QStringList german = {
        QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("M\u00e4rz"),
        QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
        QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    // Both lists are in calendar order, so the index gives the month in either language. A
    // beginning of three letters or more is enough: "Mar" finds March, "Mai" and "Dez" match only
    // the German names, and "Ju" is refused because it could be June or July.
    for (const QStringList* names : {&Months, &german}) {
        for (int i = 0; i < names->size(); ++i) {
            const QString& month = names->at(i);
            if (month.compare(text, Qt::CaseInsensitive) == 0 ||
                (text.size() >= 3 && month.startsWith(text, Qt::CaseInsensitive))) {
                return i + 1;
            }
        }
    }
    return 0;
}

// Shortens a number without changing what is dialled: "(555) 010-0123 ext. 12" has its signs
// dropped and its marker reduced to "x", which gives "5550100123x12" with 13 characters. A number
// within the limit comes back untouched, signs included. For a longer one an empty string means
// that it cannot be shortened, and the caller must keep the original elsewhere.
QString FittingPhone(const QString& number) {
    if (number.size() <= PhoneNumberLimit) {
        return number;
    }
    QString out;
    bool extension = false;
    bool extensionDigits = false;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        if (IsAsciiDigit(c)) {
            out += c;
            // Becomes true only with a digit after the marker; digits of the main number leave it
            // false.
            extensionDigits = extension;
        } else if (c == QLatin1Char('+') && out.isEmpty()) {
            out += c;
        } else if (!extension &&
                   (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
                    c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('/') ||
                    c == QChar(0x00A0))) {
            // Separators are dropped only in the main number. After an extension marker they lead
            // to the refusal, as "x12-34" may be more than one extension.
            continue;
        } else if (const qsizetype marker = ExtensionMarker(number, i);
                   !extension && marker > 0 && !out.isEmpty()) {
            out += QLatin1Char('x');
            extension = true;
            // The loop adds one more, so the next character read is the one after the marker and
            // its blanks.
            i += marker - 1;
        } else {
            return {}; // letters or signs that carry meaning
        }
    }
    // A marker with nothing behind it, as in a number ending in "ext.", is not turned into a bare
    // "x".
    if (extension && !extensionDigits) {
        return {};
    }
    return out.size() <= PhoneNumberLimit ? out : QString();
}

QString PhoneTypeFromText(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t.isEmpty()) {
        return {};
    }
    // An exact name of a type wins over the search for parts, and is returned as the list spells
    // it.
    if (const int i = PhoneTypes.indexOf(t, Qt::CaseInsensitive); i >= 0) {
        return PhoneTypes.at(i);
    }
    // The first part found decides, so the order matters: "work fax" is a Fax and "business
    // mobile" is Cellular, because the kind of device stands before the place. The parts must be
    // in lower case, as the text has been lowered.
    static const std::pair<const char*, const char*> parts[] = {
        {"fax", "Fax"},       {"pager", "Pager"},        {"mobile", "Cellular"},
        {"cell", "Cellular"}, {"iphone", "Cellular"},    {"handy", "Cellular"},
        {"modem", "Modem"},   {"work", "Work"},          {"business", "Work"},
        {"office", "Work"},   {"company", "Work"},       {"home", "Home"},
        {"privat", "Home"},   {"gesch\u00e4ft", "Work"}, {"mobil", "Cellular"}};
    for (const auto& [part, type] : parts) {
        if (t.contains(QString::fromUtf8(part))) {
            return QLatin1String(type);
        }
    }
    return {};
}

QString PhoneMemoLine(const Phone& phone) {
    return phone.type.isEmpty() ? QStringLiteral("Phone: %1").arg(phone.number)
                                : QStringLiteral("%1 phone: %2").arg(phone.type, phone.number);
}

void AppendMemoLine(QString& memo, const QString& line) {
    if (!memo.isEmpty() && !memo.endsWith(QLatin1Char('\n'))) {
        memo += QLatin1Char('\n');
    }
    memo += line;
}

// Works in two passes so that phones with a slot of their own get it wherever they stand in the
// list. With a phone A of slot 0 followed by a phone B of slot 1, B takes the first place and A
// then the second. Places already filled by the caller are respected.
void PlacePhones(const std::vector<std::pair<int, Phone>>& phones,
                 std::array<Phone, PhoneCount>& places, QString& memo, const QString& where,
                 ImportNotes& notes) {
    auto isFree = [&places](size_t i) {
        // A place that holds only a type counts as taken, so its type is not overwritten.
        return places[i].number.isEmpty() && places[i].type.isEmpty();
    };
    std::vector<std::pair<Phone, QString>> unplaced; // as in the file, and as it fits
    for (const auto& [slot, phone] : phones) {
        const auto i = static_cast<size_t>(slot - 1);
        // The range is checked before isFree, because slot 0 makes i wrap round to a huge index.
        // Of two phones that name the same slot the first gets it, and the second waits for the
        // next pass.
        if (slot >= 1 && slot <= PhoneCount && isFree(i)) {
            places[i] = phone;
            continue;
        }
        // A type without a number is worth keeping only in its own slot, so here it is dropped
        // without a note.
        if (phone.number.isEmpty()) {
            continue;
        }
        // a number that does not fit takes no slot
        const QString fitting = FittingPhone(phone.number);
        if (fitting.isEmpty()) {
            AppendMemoLine(memo, PhoneMemoLine(phone));
            notes.Add(ImportNotes::Kind::Memo,
                      QCoreApplication::translate("Records", "Phone numbers"),
                      QCoreApplication::translate("Records", "too long for the 14-character box"),
                      QStringLiteral("%1: %2").arg(where, phone.number));
            continue;
        }
        // Both forms are kept: the short one for a place, the original for the memo if no place is
        // left.
        unplaced.push_back({phone, fitting});
    }
    size_t next = 0;
    for (const auto& [phone, fitting] : unplaced) {
        // next only moves forward, which suffices because places are filled and never freed during
        // this loop.
        while (next < places.size() && !isFree(next)) {
            ++next;
        }
        if (next < places.size()) {
            places[next++] = Phone{fitting, phone.type};
            continue;
        }
        // With all places taken, the memo gets the number as the file wrote it, since the limit
        // does not apply there.
        AppendMemoLine(memo, PhoneMemoLine(phone));
        notes.Add(ImportNotes::Kind::Memo, QCoreApplication::translate("Records", "Phone numbers"),
                  QCoreApplication::translate("Records", "past the sixth"),
                  QStringLiteral("%1: %2").arg(where, phone.number));
    }
}

// Builds a random UID in the usual form of 36 characters, 8-4-4-4-12 hexadecimal digits. Each
// thread has its own generator, so calls from several threads need no lock.
QString NewUid() {
    // seeded once from the system's randomness; each UID then costs no system call
    thread_local std::mt19937_64 random = [] {
        std::seed_seq seed{
            QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate(),
            QRandomGenerator::system()->generate(), QRandomGenerator::system()->generate()};
        return std::mt19937_64(seed);
    }();
    std::uint64_t high = random(), low = random();
    // Bits 12 to 15 are the digit that opens the third group, which is therefore "4". The two top
    // bits of low are set to 10, so the fourth group opens with 8, 9, a or b.
    high = (high & ~0xF000ull) | 0x4000ull;                      // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull; // variant 1
    static constexpr char hex[] = "0123456789abcdef";
    QString uid(36, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(uid.data());
    int at = 0;
    auto put = [&](std::uint64_t bits, int from, int count) {
        for (int i = 0; i < count; ++i) {
            // Digit 0 is the topmost four bits: from + i = 0 shifts by 60, and 15 shifts by 0.
            out[at++] = static_cast<char16_t>(hex[(bits >> (60 - 4 * (from + i))) & 0xF]);
        }
    };
    put(high, 0, 8);
    out[at++] = u'-';
    put(high, 8, 4);
    out[at++] = u'-';
    put(high, 12, 4);
    out[at++] = u'-';
    put(low, 0, 4);
    out[at++] = u'-';
    put(low, 4, 12);
    return uid;
}

QString DisplayName(const QString& first, const QString& middle, const QString& last) {
    QString name;
    // The 2 is for the two blanks between three parts.
    name.reserve(first.size() + middle.size() + last.size() + 2);
    for (const QString* part : {&first, &middle, &last}) {
        if (!part->isEmpty()) {
            // A blank is added only between parts that hold text, so "Ann", "" and "Lee" give "Ann
            // Lee" with a single blank.
            if (!name.isEmpty()) {
                name += QLatin1Char(' ');
            }
            name += *part;
        }
    }
    return name;
}

void ApplyEntryLimits(PersonRecord& person, const QString& where, ImportNotes& notes) {
    for (const auto& field : PersonTextFields) {
        Cut(person.*field.member, field.limit, where, field.column, notes);
    }
    CheckChoices(person.birthMonth, person.birthDate, where, notes);
    // Runs after the texts have been cut and may add lines to the memo, which has no limit.
    LimitPhones(person.phones, person.memo, where, notes);
    for (size_t d = 0; d < person.dependents.size(); ++d) {
        // Dependents are numbered from 1 in the notes, so the second one of a record is named as
        // "dependent 2" after the place of its person.
        ApplyEntryLimits(person.dependents[d],
                         QStringLiteral("%1, dependent %2").arg(where).arg(d + 1), notes);
    }
}

void ApplyEntryLimits(DependentRecord& dependent, const QString& where, ImportNotes& notes) {
    for (const auto& field : DependentTextFields) {
        Cut(dependent.*field.member, field.limit, where, field.column, notes);
    }
    CheckChoices(dependent.birthMonth, dependent.birthDate, where, notes);
}

void ApplyEntryLimits(BusinessRecord& business, const QString& where, ImportNotes& notes) {
    for (const auto& field : BusinessTextFields) {
        Cut(business.*field.member, field.limit, where, field.column, notes);
    }
    LimitPhones(business.phones, business.memo, where, notes);
}

// Covers a caller that did not call Finish itself. The result must therefore outlive the sink.
ResultSink::~ResultSink() {
    Finish();
}

bool ResultSink::Person(PersonRecord& person, const QString& where) {
    // The record is moved out, so the caller must not count on its contents afterwards. Persons
    // and personPlaces grow together, and the same index names a person and its place.
    result_->book.persons.push_back(std::move(person));
    result_->personPlaces.push_back(where);
    return true;
}

bool ResultSink::Business(BusinessRecord& business, const QString& where) {
    result_->book.businesses.push_back(std::move(business));
    result_->businessPlaces.push_back(where);
    return true;
}

bool ResultSink::Dependent(DependentRecord& dependent, const QString& personUid,
                           const QString& where) {
    // Held back because the person may come later in the file than the dependent.
    waiting_.push_back({personUid, {std::move(dependent), where}});
    return true;
}

void ResultSink::Finish() {
    // Joining happens once; a dependent handed over after the first Finish would not reach its
    // person.
    if (finished_) {
        return;
    }
    finished_ = true;
    QHash<QString, size_t> byUid;
    for (size_t i = 0; i < result_->book.persons.size(); ++i) {
        // Persons without a UID are not entered, so a dependent with an empty person UID is
        // reported instead of joined to one of them. When two persons share a UID, the later one
        // replaces the earlier in the table and gets the dependents.
        if (!result_->book.persons[i].uid.isEmpty()) {
            byUid.insert(result_->book.persons[i].uid, i);
        }
    }
    for (auto& [uid, waiting] : waiting_) {
        const auto it = byUid.constFind(uid);
        if (it == byUid.constEnd()) {
            result_->notes.Skip(
                waiting.second,
                QCoreApplication::translate("Records", "a dependent of a person not in the file"));
            continue;
        }
        // The table holds indexes into persons, which does not change in this loop. Dependents of
        // one person keep the order in which they came.
        result_->book.persons[*it].dependents.push_back(std::move(waiting.first));
    }
    waiting_.clear();
}

} // namespace zuk::exchange
