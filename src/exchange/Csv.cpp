#include "exchange/Csv.h"

#include "exchange/Utf8Out.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <optional>

namespace zuk::exchange {

namespace {

enum class Target {
    Ignore,
    Kind,
    First,
    Middle,
    Last,
    FullName,
    Company,
    BusinessName,
    Contact,
    Account,
    One,
    Two,
    City,
    State,
    Zip,
    Country,
    AddressList,
    PhoneSlot,
    PhoneSlotType,
    TypedPhone,
    Email,
    Internet,
    Birthday,
    BirthMonth,
    BirthYear,
    Ssn,
    PlannerNotes,
    Spouse,
    Memo,
    Uid
};

struct Column {
    Target target = Target::Ignore;
    int slot = 0;      // 1..6 for PhoneSlot and PhoneSlotType
    QString phoneType; // for TypedPhone
};

QString Normalize(const QString& header) {
    QString key;
    for (const QChar c : header) {
        if (c.isLetterOrNumber()) {
            key += c.toLower();
        }
    }
    return key;
}

const QHash<QString, Target>& Names() {
    static const QHash<QString, Target> names = [] {
        QHash<QString, Target> n;
        auto add = [&n](Target t, std::initializer_list<const char*> keys) {
            for (const char* key : keys) {
                n.insert(QLatin1String(key), t);
            }
        };
        add(Target::Kind, {"kind"});
        add(Target::First, {"firstname", "givenname", "first", "forename"});
        add(Target::Middle, {"middlename", "additionalname", "middle", "othernames"});
        add(Target::Last, {"lastname", "surname", "familyname", "last"});
        add(Target::FullName, {"name", "fullname", "displayname"});
        add(Target::Company, {"company", "companyname", "organization", "organisation",
                              "organizationname", "organization1name", "org"});
        add(Target::BusinessName, {"businessname"});
        add(Target::Contact, {"contactperson", "contact"});
        add(Target::Account, {"accountnumber", "account"});
        add(Target::One, {"address1", "addressline1", "address", "street", "streetaddress",
                          "street1", "homestreet", "homeaddress", "address1street",
                          "businessstreet", "workaddress", "homeaddressstreet"});
        add(Target::Two, {"address2", "addressline2", "street2", "homestreet2", "businessstreet2",
                          "address1extendedaddress", "extendedaddress"});
        add(Target::City, {"city", "town", "locality", "homecity", "businesscity", "address1city"});
        add(Target::State, {"state", "region", "province", "stateprovince", "homestate",
                            "businessstate", "address1region"});
        add(Target::Zip, {"postalcode", "postcode", "zip", "zipcode", "homepostalcode",
                          "businesspostalcode", "address1postalcode"});
        add(Target::Country, {"country", "countryregion", "homecountry", "homecountryregion",
                              "businesscountry", "businesscountryregion", "address1country"});
        add(Target::AddressList, {"includeinaddressreport"});
        add(Target::Email, {"email", "emailaddress", "email1", "email1value", "primaryemail",
                            "emailaddress1", "mail"});
        add(Target::Internet, {"webpage", "website", "web", "url", "homepage", "internet",
                               "website1value", "personalwebpage", "businesswebpage"});
        add(Target::Birthday, {"birthday", "birthdate", "dateofbirth", "bday", "birthdayday"});
        add(Target::BirthMonth, {"birthmonth"});
        add(Target::BirthYear, {"birthyear"});
        add(Target::Ssn, {"ssn", "socialsecuritynumber"});
        add(Target::PlannerNotes, {"plannernotes"});
        add(Target::Spouse, {"spouse"});
        add(Target::Memo, {"notes", "note", "memo", "comments"});
        add(Target::Uid, {"uid"});
        return n;
    }();
    return names;
}

const QHash<QString, QString>& TypedPhones() {
    static const QHash<QString, QString> phones = {
        {QStringLiteral("homephone"), QStringLiteral("Home")},
        {QStringLiteral("homephone2"), QStringLiteral("Home")},
        {QStringLiteral("home"), QStringLiteral("Home")},
        {QStringLiteral("businessphone"), QStringLiteral("Work")},
        {QStringLiteral("businessphone2"), QStringLiteral("Work")},
        {QStringLiteral("workphone"), QStringLiteral("Work")},
        {QStringLiteral("officephone"), QStringLiteral("Work")},
        {QStringLiteral("work"), QStringLiteral("Work")},
        {QStringLiteral("mobilephone"), QStringLiteral("Cellular")},
        {QStringLiteral("mobile"), QStringLiteral("Cellular")},
        {QStringLiteral("cellphone"), QStringLiteral("Cellular")},
        {QStringLiteral("cell"), QStringLiteral("Cellular")},
        {QStringLiteral("cellular"), QStringLiteral("Cellular")},
        {QStringLiteral("fax"), QStringLiteral("Fax")},
        {QStringLiteral("homefax"), QStringLiteral("Fax")},
        {QStringLiteral("businessfax"), QStringLiteral("Fax")},
        {QStringLiteral("workfax"), QStringLiteral("Fax")},
        {QStringLiteral("pager"), QStringLiteral("Pager")},
        {QStringLiteral("modem"), QStringLiteral("Modem")},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("telephone"), QString()},
        {QStringLiteral("phonenumber"), QString()},
        {QStringLiteral("primaryphone"), QString()},
        {QStringLiteral("otherphone"), QString()}};
    return phones;
}

Column MapHeader(const QString& header) {
    const QString key = Normalize(header);
    static const QRegularExpression slot(QStringLiteral("^phone([1-6])(value|number)?$"));
    static const QRegularExpression slotType(QStringLiteral("^phone([1-6])type$"));
    if (const auto m = slot.match(key); m.hasMatch()) {
        return {Target::PhoneSlot, m.captured(1).toInt(), {}};
    }
    if (const auto m = slotType.match(key); m.hasMatch()) {
        return {Target::PhoneSlotType, m.captured(1).toInt(), {}};
    }
    if (const auto it = TypedPhones().constFind(key); it != TypedPhones().constEnd()) {
        return {Target::TypedPhone, 0, *it};
    }
    return {Names().value(key, Target::Ignore), 0, {}};
}

// A phone type as another address book writes it ("Mobile", "Work Fax") as one of the six.
QString PhoneTypeFromText(const QString& text) {
    const QString t = text.toLower();
    if (t.isEmpty()) {
        return {};
    }
    if (const int i = PhoneTypes.indexOf(text.trimmed(), Qt::CaseInsensitive); i >= 0) {
        return PhoneTypes.at(i);
    }
    if (t.contains(QLatin1String("fax"))) {
        return QStringLiteral("Fax");
    }
    if (t.contains(QLatin1String("pager"))) {
        return QStringLiteral("Pager");
    }
    if (t.contains(QLatin1String("mobile")) || t.contains(QLatin1String("cell"))) {
        return QStringLiteral("Cellular");
    }
    if (t.contains(QLatin1String("modem"))) {
        return QStringLiteral("Modem");
    }
    if (t.contains(QLatin1String("work")) || t.contains(QLatin1String("business")) ||
        t.contains(QLatin1String("office"))) {
        return QStringLiteral("Work");
    }
    if (t.contains(QLatin1String("home"))) {
        return QStringLiteral("Home");
    }
    return {};
}

struct Birth {
    QString month;
    int day = 0;
    QString year;
};

// A birthday column: a day (1 or 2 digits) or a date as 1980-04-12, --04-12, 4/12/1980 or
// 12.04.1980.
// The day and ISO forms of ParseBirth for text in ASCII, without the regular expressions:
// false when the text is in neither form.
bool ParseAsciiBirth(QStringView v, std::optional<Birth>* birth) {
    auto digit = [&](qsizetype i) {
        return i < v.size() && v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9');
    };
    auto digits = [&](qsizetype from) { // 1 or 2 digits at from: how many, 0 for none
        return !digit(from) ? 0 : digit(from + 1) ? 2 : 1;
    };
    if (const int d = digits(0); d > 0 && d == v.size()) {
        Birth b;
        b.day = v.toInt();
        *birth = b;
        return true;
    }
    // ^(\d{4}|-)-(\d{1,2})-(\d{1,2})
    qsizetype at = 0;
    if (digit(0) && digit(1) && digit(2) && digit(3) && v.size() > 4 && v[4] == QLatin1Char('-')) {
        at = 5;
    } else if (v.size() > 1 && v[0] == QLatin1Char('-') && v[1] == QLatin1Char('-')) {
        at = 2;
    } else {
        return false;
    }
    const int monthDigits = digits(at);
    const qsizetype dash = at + monthDigits;
    if (monthDigits == 0 || dash >= v.size() || v[dash] != QLatin1Char('-')) {
        return false;
    }
    const int dayDigits = digits(dash + 1);
    if (dayDigits == 0) {
        return false;
    }
    Birth b;
    b.year = at == 5 ? v.first(4).toString() : QString();
    const int month = v.sliced(at, monthDigits).toInt();
    b.day = v.sliced(dash + 1, dayDigits).toInt();
    if (month < 1 || month > 12 || b.day < 1 || b.day > 31) {
        *birth = std::nullopt;
        return true;
    }
    b.month = MonthName(month);
    *birth = b;
    return true;
}

std::optional<Birth> ParseBirth(const QString& value) {
    const QString v = value.trimmed();
    if (v.isEmpty()) {
        return std::nullopt;
    }
    bool ascii = true;
    for (const QChar c : v) {
        ascii = ascii && c.unicode() < 0x80;
    }
    if (std::optional<Birth> b; ascii && ParseAsciiBirth(v, &b)) {
        return b;
    }
    static const QRegularExpression day(QStringLiteral("^\\d{1,2}$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4}|-)-(\\d{1,2})-(\\d{1,2})"));
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2,4})$"));
    static const QRegularExpression eu(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    Birth b;
    int month = 0;
    if (day.match(v).hasMatch()) {
        b.day = v.toInt();
        return b;
    }
    if (const auto m = iso.match(v); m.hasMatch()) {
        b.year = m.captured(1) == QLatin1String("-") ? QString() : m.captured(1);
        month = m.captured(2).toInt();
        b.day = m.captured(3).toInt();
    } else if (const auto m2 = us.match(v); m2.hasMatch()) {
        month = m2.captured(1).toInt();
        b.day = m2.captured(2).toInt();
        b.year = m2.captured(3).size() == 4 ? m2.captured(3) : QString();
    } else if (const auto m3 = eu.match(v); m3.hasMatch()) {
        b.day = m3.captured(1).toInt();
        month = m3.captured(2).toInt();
        b.year = m3.captured(3);
    } else {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || b.day < 1 || b.day > 31) {
        return std::nullopt; // also Outlook's 0/0/00 for "none"
    }
    b.month = MonthName(month);
    return b;
}

bool Truthy(const QString& value) {
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("yes") || v == QLatin1String("true") ||
           v == QLatin1String("y") || v == QLatin1String("x");
}

struct RowData {
    QString kind, first, middle, last, full, company, businessName, contact, account;
    QString one, two, city, state, zip, country, email, internet, month, year, ssn, planner, memo;
    QString uid;
    std::optional<bool> addressList;
    bool spouse = false;
    int day = 0;
    std::array<Phone, PhoneCount> slotPhones;
    std::array<bool, PhoneCount> slotUsed{};
    std::vector<Phone> typed;
};

void PlacePhones(RowData& row, std::array<Phone, PhoneCount>& phones, const QString& where,
                 QStringList* notes) {
    phones = row.slotPhones;
    size_t next = 0;
    for (const Phone& phone : row.typed) {
        while (next < phones.size() && (row.slotUsed[next] || !phones[next].number.isEmpty())) {
            ++next;
        }
        if (next < phones.size()) {
            phones[next++] = phone;
        } else {
            notes->append(QStringLiteral("%1: phone %2 left out (six phones at most)")
                              .arg(where, phone.number));
        }
    }
}

} // namespace

std::vector<QStringList> ParseCsvRows(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (quoted) {
            // up to the next quote at once
            qsizetype q = i;
            while (q < n && p[q] != QLatin1Char('"')) {
                ++q;
            }
            field.append(p + i, q - i);
            if (q == n) {
                break;
            }
            if (q + 1 < n && p[q + 1] == QLatin1Char('"')) {
                field += QLatin1Char('"');
                i = q + 1;
            } else {
                quoted = false;
                i = q;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            fieldStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && p[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            if (fieldStarted || !field.isEmpty() || !row.isEmpty()) {
                row << field;
                rows.push_back(row);
            }
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            // the rest of an unquoted field: a quote in it is a plain character
            qsizetype q = i + 1;
            while (q < n && p[q] != QLatin1Char(',') && p[q] != QLatin1Char('\r') &&
                   p[q] != QLatin1Char('\n')) {
                ++q;
            }
            field.append(p + i, q - i);
            fieldStarted = true;
            i = q - 1;
        }
    }
    if (fieldStarted || !field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows.push_back(row);
    }
    return rows;
}

namespace {

// A quote, comma or line break anywhere, or white space first or last.
bool NeedsQuotes(QStringView value) {
    if (value.isEmpty()) {
        return false;
    }
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char(',') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n')) {
            return true;
        }
    }
    const char16_t first = value.front().unicode(), last = value.back().unicode();
    if (first >= 0x80 || last >= 0x80) {
        // Unicode white space as the pattern knows it
        static const QRegularExpression space(QStringLiteral("^\\s|\\s$"));
        return space.match(value.toString()).hasMatch();
    }
    auto isSpace = [](char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    return isSpace(first) || isSpace(last);
}

} // namespace

QString CsvField(const QString& value) {
    if (!NeedsQuotes(value)) {
        return value;
    }
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

ReadResult ReadCsv(const QByteArray& data) {
    ReadResult result;
    QByteArray bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    QStringDecoder probe(QStringDecoder::Utf8);
    QString text = probe.decode(bytes);
    if (probe.hasError()) {
        text = QString::fromLatin1(bytes);
    }
    const std::vector<QStringList> rows = ParseCsvRows(text);
    if (rows.empty()) {
        return result;
    }
    std::vector<Column> columns;
    for (const QString& header : rows.front()) {
        columns.push_back(MapHeader(header));
        if (columns.back().target == Target::Ignore && !header.trimmed().isEmpty()) {
            result.ignored << header.trimmed();
        }
    }
    bool lastWasPerson = false;
    for (size_t r = 1; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        const QString where = QStringLiteral("Row %1").arg(static_cast<int>(r) + 1);
        RowData row;
        for (qsizetype c = 0; c < cells.size() && c < static_cast<qsizetype>(columns.size()); ++c) {
            const Column& column = columns[static_cast<size_t>(c)];
            const QString& v = cells.at(c);
            switch (column.target) {
            case Target::Ignore:
                break;
            case Target::Kind:
                row.kind = v.trimmed().toLower();
                break;
            case Target::First:
                row.first = v.trimmed();
                break;
            case Target::Middle:
                row.middle = v.trimmed();
                break;
            case Target::Last:
                row.last = v.trimmed();
                break;
            case Target::FullName:
                row.full = v.trimmed();
                break;
            case Target::Company:
                row.company = v;
                break;
            case Target::BusinessName:
                row.businessName = v;
                break;
            case Target::Contact:
                row.contact = v;
                break;
            case Target::Account:
                row.account = v;
                break;
            case Target::One:
                row.one = v;
                break;
            case Target::Two:
                row.two = v;
                break;
            case Target::City:
                row.city = v;
                break;
            case Target::State:
                row.state = v;
                break;
            case Target::Zip:
                row.zip = v;
                break;
            case Target::Country:
                row.country = v;
                break;
            case Target::AddressList:
                if (!v.trimmed().isEmpty()) {
                    row.addressList = Truthy(v);
                }
                break;
            case Target::PhoneSlot: {
                const auto i = static_cast<size_t>(column.slot - 1);
                row.slotPhones[i].number = v.trimmed();
                row.slotUsed[i] = true;
                break;
            }
            case Target::PhoneSlotType: {
                const auto i = static_cast<size_t>(column.slot - 1);
                row.slotPhones[i].type = PhoneTypeFromText(v);
                row.slotUsed[i] = true;
                break;
            }
            case Target::TypedPhone:
                if (!v.trimmed().isEmpty()) {
                    row.typed.push_back({v.trimmed(), column.phoneType});
                }
                break;
            case Target::Email:
                if (row.email.isEmpty()) {
                    row.email = v.trimmed();
                }
                break;
            case Target::Internet:
                if (row.internet.isEmpty()) {
                    row.internet = v.trimmed();
                }
                break;
            case Target::Birthday:
                if (const auto b = ParseBirth(v)) {
                    row.day = b->day;
                    if (!b->month.isEmpty()) {
                        row.month = b->month;
                    }
                    if (!b->year.isEmpty()) {
                        row.year = b->year;
                    }
                } else if (!v.trimmed().isEmpty()) {
                    result.notes << QStringLiteral("%1: birthday \"%2\" not understood, left out")
                                        .arg(where, v);
                }
                break;
            case Target::BirthMonth:
                row.month = v.trimmed();
                break;
            case Target::BirthYear:
                row.year = v.trimmed();
                break;
            case Target::Ssn:
                row.ssn = v.trimmed();
                break;
            case Target::PlannerNotes:
                row.planner = v;
                break;
            case Target::Spouse:
                row.spouse = Truthy(v);
                break;
            case Target::Memo:
                row.memo = v;
                break;
            case Target::Uid:
                row.uid = v.trimmed();
                break;
            }
        }
        if (row.first.isEmpty() && row.last.isEmpty() && row.middle.isEmpty() &&
            !row.full.isEmpty()) {
            const int space = row.full.lastIndexOf(QLatin1Char(' '));
            row.first = space < 0 ? row.full : row.full.left(space).trimmed();
            row.last = space < 0 ? QString() : row.full.mid(space + 1);
        }
        const bool hasName = !(row.first + row.middle + row.last).isEmpty();
        bool allEmpty = true;
        for (const QString& cell : cells) {
            if (!cell.trimmed().isEmpty()) {
                allEmpty = false;
                break;
            }
        }
        if (allEmpty) {
            continue;
        }
        if (row.kind == QLatin1String("dependent")) {
            if (!lastWasPerson) {
                ++result.skipped;
                result.notes << QStringLiteral("%1: dependent without a person row above it, "
                                               "skipped")
                                    .arg(where);
                continue;
            }
            DependentRecord d;
            d.firstName = row.first;
            d.middleName = row.middle;
            d.lastName = row.last;
            d.spouse = row.spouse;
            d.birthMonth = row.month;
            d.birthDate = row.day;
            d.birthYear = row.year;
            d.ssn = row.ssn;
            d.memo = row.memo;
            d.uid = row.uid;
            result.book.persons.back().dependents.push_back(std::move(d));
            continue;
        }
        const bool business =
            row.kind == QLatin1String("business") ||
            (row.kind.isEmpty() && !hasName && !(row.company + row.businessName).isEmpty());
        if (business) {
            BusinessRecord b;
            b.businessName = row.businessName.isEmpty() ? row.company : row.businessName;
            b.contactPerson = row.contact;
            b.accountNumber = row.account;
            b.addressOne = row.one;
            b.addressTwo = row.two;
            b.city = row.city;
            b.state = row.state;
            b.zipCode = row.zip;
            b.country = row.country;
            b.addressList = row.addressList.value_or(true);
            PlacePhones(row, b.phones, where, &result.notes);
            b.email = row.email;
            b.internet = row.internet;
            b.plannerNotes = row.planner;
            b.memo = row.memo;
            b.uid = row.uid;
            if (b.businessName.isEmpty()) {
                ++result.skipped;
                result.notes << QStringLiteral("%1: no name, skipped").arg(where);
                continue;
            }
            result.book.businesses.push_back(std::move(b));
            lastWasPerson = false;
            continue;
        }
        if (!hasName) {
            ++result.skipped;
            result.notes << QStringLiteral("%1: no name, skipped").arg(where);
            lastWasPerson = false;
            continue;
        }
        PersonRecord p;
        p.firstName = row.first;
        p.middleName = row.middle;
        p.lastName = row.last;
        p.addressOne = row.one;
        p.addressTwo = row.two;
        p.city = row.city;
        p.state = row.state;
        p.zipCode = row.zip;
        p.country = row.country;
        p.addressList = row.addressList.value_or(true);
        PlacePhones(row, p.phones, where, &result.notes);
        p.company = row.company;
        p.birthMonth = row.month;
        p.birthDate = row.day;
        p.birthYear = row.year;
        p.ssn = row.ssn;
        p.email = row.email;
        p.internet = row.internet;
        p.plannerNotes = row.planner;
        p.memo = row.memo;
        p.uid = row.uid;
        result.book.persons.push_back(std::move(p));
        lastWasPerson = true;
    }
    return result;
}

namespace {

QStringList Header() {
    QStringList h = {QStringLiteral("Kind"),
                     QStringLiteral("First Name"),
                     QStringLiteral("Middle Name"),
                     QStringLiteral("Last Name"),
                     QStringLiteral("Company"),
                     QStringLiteral("Business Name"),
                     QStringLiteral("Contact Person"),
                     QStringLiteral("Account Number"),
                     QStringLiteral("Address 1"),
                     QStringLiteral("Address 2"),
                     QStringLiteral("City"),
                     QStringLiteral("State"),
                     QStringLiteral("Postal Code"),
                     QStringLiteral("Country"),
                     QStringLiteral("Include in Address Report")};
    for (int i = 1; i <= PhoneCount; ++i) {
        h << QStringLiteral("Phone %1").arg(i) << QStringLiteral("Phone %1 Type").arg(i);
    }
    h << QStringLiteral("E-mail") << QStringLiteral("Web Page") << QStringLiteral("Birth Month")
      << QStringLiteral("Birth Day") << QStringLiteral("Birth Year") << QStringLiteral("SSN")
      << QStringLiteral("Planner Notes") << QStringLiteral("Spouse") << QStringLiteral("Notes")
      << QStringLiteral("UID");
    return h;
}

// Rows of fields written as UTF-8, quoted where CsvField quotes them.
class RowWriter {
public:
    explicit RowWriter(Utf8Sink& sink) : out(sink) {}
    void Cell(QStringView value) {
        if (!first_) {
            out.Byte(',');
        }
        first_ = false;
        if (!NeedsQuotes(value)) {
            out.Utf8(value);
            return;
        }
        out.Byte('"');
        out.Utf8(value, [](char* p, char c) {
            if (c == '"') {
                *p++ = '"';
            }
            *p = c;
            return p + 1;
        });
        out.Byte('"');
    }
    void Cells(std::initializer_list<QStringView> values) {
        for (const QStringView value : values) {
            Cell(value);
        }
    }
    void Empty(int count) {
        for (int i = 0; i < count; ++i) {
            Cell({});
        }
    }
    void Day(int day) {
        Cell({});
        if (day > 0) {
            out.Number(day);
        }
    }
    void Flag(bool on) { Cell(on ? u"1" : u"0"); }
    void Phones(const std::array<Phone, PhoneCount>& phones) {
        for (const Phone& phone : phones) {
            Cell(phone.number);
            Cell(phone.type);
        }
    }
    void EndRow() {
        out.Ascii("\r\n");
        first_ = true;
    }

    Utf8Sink& out;

private:
    bool first_ = true;
};

} // namespace

CsvWriter::CsvWriter(qsizetype reserve) : out_(reserve) {
    RowWriter w(out_);
    for (const QString& name : Header()) {
        w.Cell(name);
    }
    w.EndRow();
}

void CsvWriter::Person(const PersonRecord& p) {
    RowWriter w(out_);
    w.Cells({u"Person", p.firstName, p.middleName, p.lastName, p.company});
    w.Empty(3);
    w.Cells({p.addressOne, p.addressTwo, p.city, p.state, p.zipCode, p.country});
    w.Flag(p.addressList);
    w.Phones(p.phones);
    w.Cells({p.email, p.internet, p.birthMonth});
    w.Day(p.birthDate);
    w.Cells({p.birthYear, p.ssn, p.plannerNotes});
    w.Empty(1);
    w.Cells({p.memo, p.uid});
    w.EndRow();
    for (const DependentRecord& d : p.dependents) {
        w.Cells({u"Dependent", d.firstName, d.middleName, d.lastName});
        w.Empty(11 + 2 * PhoneCount + 2);
        w.Cell(d.birthMonth);
        w.Day(d.birthDate);
        w.Cells({d.birthYear, d.ssn});
        w.Empty(1);
        w.Flag(d.spouse);
        w.Cells({d.memo, d.uid});
        w.EndRow();
    }
}

void CsvWriter::Business(const BusinessRecord& b) {
    RowWriter w(out_);
    w.Cell(u"Business");
    w.Empty(4);
    w.Cells({b.businessName, b.contactPerson, b.accountNumber, b.addressOne, b.addressTwo, b.city,
             b.state, b.zipCode, b.country});
    w.Flag(b.addressList);
    w.Phones(b.phones);
    w.Cells({b.email, b.internet});
    w.Empty(4);
    w.Cell(b.plannerNotes);
    w.Empty(1);
    w.Cells({b.memo, b.uid});
    w.EndRow();
}

QByteArray WriteCsv(const AddressBook& book) {
    return WriteBook<CsvWriter>(book, 250, 80, 250);
}

} // namespace zuk::exchange
