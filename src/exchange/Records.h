#pragma once

#include "exchange/ImportNotes.h"

#include <QByteArrayView>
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

// Where a file reader hands each record as soon as it has read it. `where` names the record
// for the summary: "Line 12 (Ann Lee)". A false return stops the reading.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    // A person with the dependents that came with it.
    virtual bool Person(PersonRecord& person, const QString& where) = 0;
    virtual bool Business(BusinessRecord& business, const QString& where) = 0;
    // A dependent of its own card: of the person whose UID is personUid, in the file or the
    // book, before or after it.
    virtual bool Dependent(DependentRecord& dependent, const QString& personUid,
                           const QString& where) = 0;
    // Whatever the reader could not take, for the summary.
    virtual ImportNotes& Notes() = 0;
};

// A reader of one file format: fed the file's bytes a piece at a time, it hands each record to
// its sink as soon as it has read it.
class RecordReader {
public:
    virtual ~RecordReader() = default;
    // False once the sink stopped the reading.
    virtual bool Feed(QByteArrayView bytes) = 0;
    // The end of the file: the last record is handed over.
    virtual bool Finish() = 0;
    // Records handed over.
    virtual int Records() const = 0;
    // The line being read.
    virtual qint64 Line() const = 0;
};

// What a file reader found, all at once: the records and what was left out.
struct ReadResult {
    AddressBook book;
    std::vector<QString> personPlaces, businessPlaces; // `where` of each record
    ImportNotes notes;
};

// Collects what a reader hands over into a ReadResult; a dependent of its own card goes to
// its person in the file, or is left out when the file has no such person.
class ResultSink : public RecordSink {
public:
    explicit ResultSink(ReadResult* result) : result_(result) {}
    ~ResultSink() override;
    bool Person(PersonRecord& person, const QString& where) override;
    bool Business(BusinessRecord& business, const QString& where) override;
    bool Dependent(DependentRecord& dependent, const QString& personUid,
                   const QString& where) override;
    ImportNotes& Notes() override { return result_->notes; }
    // Places the dependents whose person came after them.
    void Finish();

private:
    ReadResult* result_;
    std::vector<std::pair<QString, std::pair<DependentRecord, QString>>> waiting_;
    bool finished_ = false;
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
// 1..12 for a month as a number ("7", "07") or an English name or its abbreviation, in any
// case ("July", "jul", "Jul."); else 0.
int MonthNumber(const QString& name);

// A phone number as it fits the 14-character box: as it is when it fits, else without spaces
// and punctuation, keeping a leading "+", the digits and an extension as "x" and its digits.
// Empty when even that does not fit, or the number holds more than those (letters).
QString FittingPhone(const QString& number);
// A phone type as other address books name it ("Mobile", "Work Fax", "_$!<HomeFAX>!$_") as one
// of the six, or empty.
QString PhoneTypeFromText(const QString& text);
// The memo line that keeps a phone number with its type: "Work phone: +1 555 555 0100".
QString PhoneMemoLine(const Phone& phone);
// Appends a line to a memo.
void AppendMemoLine(QString& memo, const QString& line);

// The phones of a record as a file has them, each with the slot it names (1 to 6, or 0 for
// any): into the six slots, the named ones first; a phone past the sixth is kept in the memo
// and noted.
void PlacePhones(const std::vector<std::pair<int, Phone>>& phones,
                 std::array<Phone, PhoneCount>& places, QString& memo, const QString& where,
                 ImportNotes& notes);

// Brings every value within the screens' entry limits: a phone number too long is written
// shorter or kept whole in the memo, other texts are cut, a month or day that is none is left
// out; each is noted for `where` (the card or row) and the field.
void ApplyEntryLimits(PersonRecord& person, const QString& where, ImportNotes& notes);
void ApplyEntryLimits(BusinessRecord& business, const QString& where, ImportNotes& notes);
void ApplyEntryLimits(DependentRecord& dependent, const QString& where, ImportNotes& notes);

// A new random UID (a version 4 UUID in lower case), as the book gives a record it makes.
QString NewUid();

// "First Middle Last" without empty parts.
QString DisplayName(const QString& first, const QString& middle, const QString& last);

} // namespace zuk::exchange
