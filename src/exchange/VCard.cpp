#include "exchange/VCard.h"

#include "exchange/Utf8Out.h"

#include <QDate>
#include <QHash>
#include <QStringDecoder>
#include <array>
#include <optional>
#include <string>

namespace zuk::exchange {

namespace {

const QString Prefix = QStringLiteral("X-QUORVANE-");

// Phone kinds named by TYPE values and bare vCard 2.1 parameters.
enum TypeBit : unsigned { Fax = 1, Pager = 2, Cell = 4, Modem = 8, Work = 16, Home = 32 };

// One content line as read. Reused from line to line, so its texts keep their buffers.
struct Property {
    QString name;       // upper case, without group
    unsigned types = 0; // TypeBit values
    QString encoding;   // the ENCODING parameter (or a bare QUOTED-PRINTABLE or BASE64)
    QString charset;    // the CHARSET parameter
    QString slot;       // the X-QUORVANE-SLOT parameter
    QString value;      // decoded, still escaped
};

QByteArray DecodeQuotedPrintable(const QByteArray& in) {
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int v = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(static_cast<char>(v));
                i += 2;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// Splits on an unescaped separator and unescapes each part.
QStringList SplitValue(const QString& value, QChar separator) {
    if (!value.contains(QLatin1Char('\\'))) {
        return separator.isNull() ? QStringList{value} : value.split(separator);
    }
    QStringList parts;
    QString current;
    const QChar* p = value.constData();
    const qsizetype n = value.size();
    qsizetype run = 0; // where the characters not yet copied start
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('\\') && i + 1 < n) {
            current.append(p + run, i - run);
            const QChar next = p[++i];
            current += next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(u'\n') : next;
            run = i + 1;
        } else if (c == separator) {
            current.append(p + run, i - run);
            parts << current;
            current.clear();
            run = i + 1;
        }
    }
    current.append(p + run, n - run);
    parts << current;
    return parts;
}

// The value unescaped, as SplitValue(value, QChar(0)).join(QString()) has it.
QString Unescape(const QString& value) {
    if (!value.contains(QLatin1Char('\\'))) {
        return value;
    }
    return SplitValue(value, QChar(0)).join(QString());
}

// The unfolded logical lines, as raw bytes.
// Calls fn with each unfolded logical line. A line that was not folded is handed over without
// a copy.
template <class Fn> void ForEachLogicalLine(const QByteArray& data, Fn fn) {
    const char* p = data.constData();
    const qsizetype n = data.size();
    QByteArray folded; // a logical line made of several physical lines
    const char* view = nullptr;
    qsizetype viewLen = 0;
    bool haveLine = false;
    auto current = [&]() {
        return folded.isEmpty() ? QByteArray::fromRawData(view, viewLen) : folded;
    };
    auto flush = [&]() {
        if (haveLine) {
            fn(current());
        }
        folded.clear();
        haveLine = false;
    };
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0) {
            end = n;
        }
        qsizetype len = end - start;
        if (len > 0 && p[start + len - 1] == '\r') {
            --len;
        }
        const char* line = p + start;
        start = end + 1;
        if (haveLine && len > 0 && (line[0] == ' ' || line[0] == '\t')) {
            if (folded.isEmpty()) {
                folded = QByteArray(view, viewLen);
            }
            folded.append(line + 1, len - 1);
            continue;
        }
        if (haveLine) {
            const QByteArray last = current();
            if (last.endsWith('=') && last.toUpper().contains("QUOTED-PRINTABLE")) {
                // a quoted-printable value ending in '=' goes on in the next line (vCard 2.1)
                folded = last.chopped(1);
                folded.append(line, len);
                continue;
            }
        }
        flush();
        if (len > 0) {
            view = line;
            viewLen = len;
            haveLine = true;
        }
    }
    flush();
}

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsAscii(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Equal to `upper` (upper case) when ASCII letters are upper-cased.
bool EqualsUpper(QByteArrayView text, QByteArrayView upper) {
    if (text.size() != upper.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (AsciiUpper(text[i]) != upper[i]) {
            return false;
        }
    }
    return true;
}

unsigned TypeBitOf(QByteArrayView type) {
    static const std::pair<QByteArrayView, unsigned> bits[] = {{"FAX", Fax},   {"PAGER", Pager},
                                                               {"CELL", Cell}, {"MODEM", Modem},
                                                               {"WORK", Work}, {"HOME", Home}};
    for (const auto& [name, bit] : bits) {
        if (EqualsUpper(type, name)) {
            return bit;
        }
    }
    return 0;
}

unsigned TypeBitOf(const QString& lowerType) {
    static const std::pair<const char*, unsigned> bits[] = {{"fax", Fax},   {"pager", Pager},
                                                            {"cell", Cell}, {"modem", Modem},
                                                            {"work", Work}, {"home", Home}};
    for (const auto& [name, bit] : bits) {
        if (lowerType == QLatin1String(name)) {
            return bit;
        }
    }
    return 0;
}

QByteArrayView Trimmed(QByteArrayView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsAsciiSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsAsciiSpace(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// Parameters in ASCII, read byte by byte.
void ReadAsciiParameters(QByteArrayView params, Property& prop) {
    qsizetype start = 0;
    while (start <= params.size()) {
        qsizetype end = params.indexOf(';', start);
        if (end < 0) {
            end = params.size();
        }
        const QByteArrayView part = params.sliced(start, end - start);
        start = end + 1;
        const qsizetype eq = part.indexOf('=');
        const QByteArrayView key = Trimmed(eq < 0 ? part : part.first(eq));
        QByteArrayView val = eq < 0 ? QByteArrayView() : Trimmed(part.sliced(eq + 1));
        if (val.size() >= 2 && val.front() == '"' && val.back() == '"') {
            val = val.sliced(1, val.size() - 2);
        }
        if (eq < 0) {
            // vCard 2.1 bare parameter: a type or an encoding
            if (EqualsUpper(key, "QUOTED-PRINTABLE") || EqualsUpper(key, "BASE64")) {
                QByteArray upper = key.toByteArray();
                for (char& c : upper) {
                    c = AsciiUpper(c);
                }
                prop.encoding = QString::fromLatin1(upper);
            } else {
                prop.types |= TypeBitOf(key);
            }
        } else if (EqualsUpper(key, "TYPE")) {
            qsizetype from = 0;
            while (from <= val.size()) {
                qsizetype to = val.indexOf(',', from);
                if (to < 0) {
                    to = val.size();
                }
                if (to > from) {
                    prop.types |= TypeBitOf(Trimmed(val.sliced(from, to - from)));
                }
                from = to + 1;
            }
        } else if (EqualsUpper(key, "ENCODING")) {
            prop.encoding = QString::fromLatin1(val);
        } else if (EqualsUpper(key, "CHARSET")) {
            prop.charset = QString::fromLatin1(val);
        } else if (EqualsUpper(key, "X-QUORVANE-SLOT")) {
            prop.slot = QString::fromLatin1(val);
        }
    }
}

// Parameters with other characters, read as text (upper and lower case as Unicode has them).
void ReadTextParameters(const QString& params, Property& prop) {
    for (const QString& part : params.split(QLatin1Char(';'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? part : part.left(eq)).trimmed().toUpper();
        QString val = eq < 0 ? QString() : part.mid(eq + 1).trimmed();
        if (val.startsWith(QLatin1Char('"')) && val.endsWith(QLatin1Char('"')) && val.size() >= 2) {
            val = val.mid(1, val.size() - 2);
        }
        if (eq < 0) {
            // vCard 2.1 bare parameter: a type or an encoding
            if (key == QLatin1String("QUOTED-PRINTABLE") || key == QLatin1String("BASE64")) {
                prop.encoding = key;
            } else {
                prop.types |= TypeBitOf(key.toLower());
            }
        } else if (key == QLatin1String("TYPE")) {
            for (const QString& t : val.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                prop.types |= TypeBitOf(t.trimmed().toLower());
            }
        } else if (key == QLatin1String("ENCODING")) {
            prop.encoding = val;
        } else if (key == QLatin1String("CHARSET")) {
            prop.charset = val;
        } else if (key == QLatin1String("X-QUORVANE-SLOT")) {
            prop.slot = val;
        }
    }
}

// Sets text to bytes as UTF-8 (or Latin-1), keeping text's buffer for ASCII.
void SetText(QString& text, const char* bytes, qsizetype n, bool utf8) {
    text.resize(n);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80 && utf8) {
            text = QString::fromUtf8(bytes, n);
            return;
        }
        out[i] = c;
    }
}

// The value in the CHARSET given, else UTF-8 (or Latin-1 when the file is not UTF-8).
void SetValue(Property& prop, const char* raw, qsizetype n, bool utf8) {
    if (!prop.charset.isEmpty() &&
        prop.charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(qPrintable(prop.charset));
        const QByteArrayView bytes(raw, n);
        prop.value =
            decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
    } else {
        SetText(prop.value, raw, n, utf8);
    }
}

void ClearText(QString& text) {
    if (!text.isEmpty()) {
        text.clear();
    }
}

// Reads one logical line into prop; false when it is not a content line.
bool ParseLine(const QByteArray& line, bool utf8, Property& prop) {
    const char* b = line.constData();
    const qsizetype size = line.size();
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = b[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0) {
        return false;
    }
    // the name without its group, upper case
    qsizetype nameEnd = line.indexOf(';');
    if (nameEnd < 0 || nameEnd > colon) {
        nameEnd = colon;
    }
    QByteArrayView name = Trimmed(QByteArrayView(b, nameEnd));
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) {
        name = name.sliced(dot + 1);
    }
    if (IsAscii(name.data(), name.size())) {
        prop.name.resize(name.size());
        auto* out = reinterpret_cast<char16_t*>(prop.name.data());
        for (qsizetype i = 0; i < name.size(); ++i) {
            out[i] = static_cast<unsigned char>(AsciiUpper(name[i]));
        }
    } else {
        prop.name = QString::fromLatin1(name.toByteArray().toUpper());
    }
    prop.types = 0;
    ClearText(prop.encoding);
    ClearText(prop.charset);
    ClearText(prop.slot);
    if (nameEnd < colon) {
        const char* params = b + nameEnd + 1;
        const qsizetype length = colon - nameEnd - 1;
        if (IsAscii(params, length)) {
            ReadAsciiParameters(QByteArrayView(params, length), prop);
        } else {
            ReadTextParameters(QString::fromUtf8(params, length), prop);
        }
    }
    const char* raw = b + colon + 1;
    const qsizetype rawSize = size - colon - 1;
    if (!prop.encoding.isEmpty()) {
        const QString encoding = prop.encoding.toUpper();
        if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64")) {
            ClearText(prop.value); // binary (a photo): not used
            return true;
        }
        if (encoding == QLatin1String("QUOTED-PRINTABLE")) {
            const QByteArray decoded = DecodeQuotedPrintable(QByteArray(raw, rawSize));
            SetValue(prop, decoded.constData(), decoded.size(), utf8);
            return true;
        }
    }
    SetValue(prop, raw, rawSize, utf8);
    return true;
}

struct Birthday {
    QString month;
    int day = 0;
    QString year;
};

// BDAY forms: 1980-04-12, 19800412, --0412, --04-12, 1980, with or without a time.
std::optional<Birthday> ParseBirthday(QString text) {
    text = text.trimmed();
    if (const int t = text.indexOf(QLatin1Char('T')); t >= 0) {
        text.truncate(t);
    }
    QString year;
    QString rest;
    if (text.startsWith(QLatin1String("--"))) {
        rest = text.mid(2);
    } else if (text.size() >= 4) {
        year = text.left(4);
        rest = text.mid(4);
        if (rest.startsWith(QLatin1Char('-'))) {
            rest = rest.mid(1);
        }
    } else {
        return std::nullopt;
    }
    rest.remove(QLatin1Char('-'));
    bool ok = true;
    if (!year.isEmpty()) {
        year.toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    Birthday b;
    b.year = year;
    if (!rest.isEmpty()) {
        if (rest.size() != 4) {
            return std::nullopt;
        }
        const int month = rest.left(2).toInt(&ok);
        const int day = ok ? rest.mid(2).toInt(&ok) : 0;
        if (!ok || month < 1 || month > 12 || day < 1 || day > 31) {
            return std::nullopt;
        }
        b.month = MonthName(month);
        b.day = day;
    }
    return b;
}

QString PhoneType(unsigned types) {
    static const std::pair<unsigned, const char*> order[] = {{Fax, "Fax"},       {Pager, "Pager"},
                                                             {Cell, "Cellular"}, {Modem, "Modem"},
                                                             {Work, "Work"},     {Home, "Home"}};
    for (const auto& [bit, name] : order) {
        if (types & bit) {
            return QLatin1String(name);
        }
    }
    return {};
}

// What one card holds, before it is sorted into a person, business or dependent.
struct CardData {
    QStringList n;
    QString fn, org, kind, uid, dependentOf, contact, account, ssn, plannerNotes, note;
    QString email, url;
    bool spouse = false;
    std::optional<bool> addressList;
    QStringList adr;
    std::vector<std::pair<int, Phone>> phones; // slot 1..6 when the card names it, else 0
    std::optional<Birthday> birthday;
    int extraEmails = 0;
};

void ReadAddress(const QStringList& adr, QString& one, QString& two, QString& city, QString& state,
                 QString& zip, QString& country) {
    const QString street = adr.value(2);
    const int nl = street.indexOf(QLatin1Char('\n'));
    one = nl < 0 ? street : street.left(nl);
    two = nl < 0 ? QString() : street.mid(nl + 1).replace(QLatin1Char('\n'), QLatin1String(", "));
    if (two.isEmpty()) {
        two = adr.value(1);
    }
    city = adr.value(3);
    state = adr.value(4);
    zip = adr.value(5);
    country = adr.value(6);
}

void ReadPhones(const std::vector<std::pair<int, Phone>>& in, std::array<Phone, PhoneCount>& out,
                const QString& where, QStringList* notes) {
    std::array<bool, PhoneCount> used{};
    std::vector<const Phone*> unplaced;
    for (const auto& [slot, phone] : in) {
        if (slot >= 1 && slot <= PhoneCount && !used[static_cast<size_t>(slot - 1)]) {
            used[static_cast<size_t>(slot - 1)] = true;
            out[static_cast<size_t>(slot - 1)] = phone;
        } else {
            unplaced.push_back(&phone);
        }
    }
    size_t next = 0;
    for (const Phone* phone : unplaced) {
        while (next < used.size() && used[next]) {
            ++next;
        }
        if (next < used.size()) {
            used[next] = true;
            out[next] = *phone;
        } else {
            notes->append(QStringLiteral("%1: phone %2 left out (six phones at most)")
                              .arg(where, phone->number));
        }
    }
}

// Takes one property of a card into what the card holds.
void Apply(CardData& d, const Property& p) {
    const QString& name = p.name;
    if (name == QLatin1String("N")) {
        d.n = SplitValue(p.value, QLatin1Char(';'));
    } else if (name == QLatin1String("FN")) {
        d.fn = Unescape(p.value);
    } else if (name == QLatin1String("ORG")) {
        d.org = SplitValue(p.value, QLatin1Char(';')).value(0);
    } else if (name == QLatin1String("KIND") || name == QLatin1String("X-ADDRESSBOOKSERVER-KIND") ||
               name == QLatin1String("X-QUORVANE-KIND")) {
        d.kind = Unescape(p.value).trimmed().toLower();
    } else if (name == QLatin1String("ADR")) {
        if (d.adr.isEmpty()) {
            d.adr = SplitValue(p.value, QLatin1Char(';'));
        }
    } else if (name == QLatin1String("TEL")) {
        QString number = Unescape(p.value).trimmed();
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
            number = number.mid(4);
        }
        const int slot = p.slot.toInt();
        d.phones.push_back({slot, Phone{number, PhoneType(p.types)}});
    } else if (name == QLatin1String("EMAIL")) {
        if (d.email.isEmpty()) {
            d.email = Unescape(p.value).trimmed();
        } else {
            ++d.extraEmails;
        }
    } else if (name == QLatin1String("URL")) {
        if (d.url.isEmpty()) {
            d.url = Unescape(p.value).trimmed();
        }
    } else if (name == QLatin1String("BDAY")) {
        d.birthday = ParseBirthday(Unescape(p.value));
    } else if (name == QLatin1String("NOTE")) {
        d.note =
            d.note.isEmpty() ? Unescape(p.value) : d.note + QLatin1Char('\n') + Unescape(p.value);
    } else if (name == QLatin1String("UID")) {
        d.uid = Unescape(p.value).trimmed();
    } else if (name.startsWith(Prefix)) {
        const QStringView key = QStringView(name).mid(Prefix.size());
        const QString value = Unescape(p.value);
        if (key == QLatin1String("DEPENDENT-OF")) {
            d.dependentOf = value.trimmed();
        } else if (key == QLatin1String("SPOUSE")) {
            d.spouse = value.trimmed() == QLatin1String("1");
        } else if (key == QLatin1String("CONTACT")) {
            d.contact = value;
        } else if (key == QLatin1String("ACCOUNT")) {
            d.account = value;
        } else if (key == QLatin1String("SSN")) {
            d.ssn = value;
        } else if (key == QLatin1String("PLANNERNOTES")) {
            d.plannerNotes = value;
        } else if (key == QLatin1String("ADDRESSLIST")) {
            d.addressList = value.trimmed() != QLatin1String("0");
        } else if (key == QLatin1String("BIRTHDAY")) {
            const QStringList parts = SplitValue(p.value, QLatin1Char(';'));
            Birthday b;
            b.month = parts.value(0);
            b.day = parts.value(1).toInt();
            b.year = parts.value(2);
            d.birthday = b;
        }
    }
}

void SplitFullName(const QString& fn, QString& first, QString& last) {
    const QString name = fn.simplified();
    const int space = name.lastIndexOf(QLatin1Char(' '));
    if (space < 0) {
        first = name;
    } else {
        first = name.left(space);
        last = name.mid(space + 1);
    }
}

} // namespace

ReadResult ReadVCards(const QByteArray& data) {
    ReadResult result;
    QByteArray bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    QStringDecoder probe(QStringDecoder::Utf8);
    (void)QString(probe.decode(bytes));
    const bool isUtf8 = !probe.hasError();

    QHash<QString, size_t> personByUid;
    std::vector<std::pair<CardData, int>> dependents;
    int number = 0;
    // each card as soon as it ends, in the file's order
    auto takeCard = [&](CardData d) {
        ++number;
        const QString where = QStringLiteral("Card %1").arg(number);
        if (!d.dependentOf.isEmpty()) {
            dependents.emplace_back(std::move(d), number);
            return;
        }
        const bool hasPersonName = !d.n.value(0).trimmed().isEmpty() ||
                                   !d.n.value(1).trimmed().isEmpty() ||
                                   !d.n.value(2).trimmed().isEmpty();
        const bool isBusiness =
            d.kind == QLatin1String("org") || d.kind == QLatin1String("business") ||
            (!d.org.isEmpty() && !hasPersonName && (d.fn.isEmpty() || d.fn == d.org));
        if (d.extraEmails > 0) {
            result.notes << QStringLiteral("%1: %2 more e-mail addresses left out (one is kept)")
                                .arg(where)
                                .arg(d.extraEmails);
        }
        if (isBusiness) {
            BusinessRecord b;
            b.businessName = d.org.isEmpty() ? d.fn : d.org;
            b.contactPerson = d.contact;
            b.accountNumber = d.account;
            ReadAddress(d.adr, b.addressOne, b.addressTwo, b.city, b.state, b.zipCode, b.country);
            b.addressList = d.addressList.value_or(true);
            ReadPhones(d.phones, b.phones, where, &result.notes);
            b.email = d.email;
            b.internet = d.url;
            b.plannerNotes = d.plannerNotes;
            b.memo = d.note;
            b.uid = d.uid;
            if (b.businessName.isEmpty()) {
                ++result.skipped;
                result.notes << QStringLiteral("%1: no name, skipped").arg(where);
                return;
            }
            result.book.businesses.push_back(std::move(b));
            return;
        }
        PersonRecord p;
        if (hasPersonName) {
            p.lastName = d.n.value(0).trimmed();
            p.firstName = d.n.value(1).trimmed();
            p.middleName = d.n.value(2).trimmed();
        } else {
            SplitFullName(d.fn, p.firstName, p.lastName);
        }
        if (p.firstName.isEmpty() && p.lastName.isEmpty() && p.middleName.isEmpty()) {
            ++result.skipped;
            result.notes << QStringLiteral("%1: no name, skipped").arg(where);
            return;
        }
        ReadAddress(d.adr, p.addressOne, p.addressTwo, p.city, p.state, p.zipCode, p.country);
        p.addressList = d.addressList.value_or(true);
        ReadPhones(d.phones, p.phones, where, &result.notes);
        p.company = d.org;
        if (d.birthday) {
            p.birthMonth = d.birthday->month;
            p.birthDate = d.birthday->day;
            p.birthYear = d.birthday->year;
        }
        p.ssn = d.ssn;
        p.email = d.email;
        p.internet = d.url;
        p.plannerNotes = d.plannerNotes;
        p.memo = d.note;
        p.uid = d.uid;
        if (!d.uid.isEmpty()) {
            personByUid.insert(d.uid, result.book.persons.size());
        }
        result.book.persons.push_back(std::move(p));
    };

    Property prop;
    std::optional<CardData> current;
    int currentLine = 0;
    int lineNo = 0;
    int depth = 0;
    ForEachLogicalLine(bytes, [&](const QByteArray& line) {
        ++lineNo;
        if (!ParseLine(line, isUtf8, prop)) {
            return;
        }
        if (prop.name == QLatin1String("BEGIN") &&
            prop.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            if (depth++ == 0) {
                current.emplace();
                currentLine = lineNo;
            }
            return;
        }
        if (prop.name == QLatin1String("END") &&
            prop.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            if (depth > 0 && --depth == 0 && current) {
                takeCard(std::move(*current));
                current.reset();
            }
            return;
        }
        if (current && depth == 1) {
            Apply(*current, prop);
        }
    });
    if (current) {
        // noted before the cards' own notes
        ++result.skipped;
        result.notes.prepend(
            QStringLiteral("Card at line %1: no END:VCARD, skipped").arg(currentLine));
    }
    for (auto& [d, cardNumber] : dependents) {
        const auto it = personByUid.constFind(d.dependentOf);
        if (it == personByUid.constEnd()) {
            ++result.skipped;
            result.notes << QStringLiteral(
                                "Card %1: dependent of a person not in the file, skipped")
                                .arg(cardNumber);
            continue;
        }
        DependentRecord dep;
        dep.lastName = d.n.value(0).trimmed();
        dep.firstName = d.n.value(1).trimmed();
        dep.middleName = d.n.value(2).trimmed();
        if (dep.firstName.isEmpty() && dep.lastName.isEmpty() && dep.middleName.isEmpty()) {
            SplitFullName(d.fn, dep.firstName, dep.lastName);
        }
        dep.spouse = d.spouse;
        if (d.birthday) {
            dep.birthMonth = d.birthday->month;
            dep.birthDate = d.birthday->day;
            dep.birthYear = d.birthday->year;
        }
        dep.ssn = d.ssn;
        dep.memo = d.note;
        dep.uid = d.uid;
        result.book.persons[*it].dependents.push_back(std::move(dep));
    }
    return result;
}

namespace {

// One card file being written as UTF-8: a content line at a time, folded at 75 octets.
class CardWriter {
public:
    explicit CardWriter(Utf8Sink& sink) : out(sink) {}

    // Starts a content line with its name; parameters may follow.
    void Open(std::string_view name) {
        start_ = out.Size();
        out.Ascii(name);
    }
    // Starts a content line with its name (and parameters) and the colon.
    void Start(std::string_view name) {
        Open(name);
        out.Byte(':');
    }
    void Start(std::string_view name, std::string_view key) {
        Open(name);
        out.Ascii(key);
        out.Byte(':');
    }
    // Escaped: backslash, comma, semicolon and line breaks.
    void Value(QStringView value) {
        // for each ASCII character: 0 as it is, 1 left out, else the letter after a backslash
        static constexpr std::array<char, 128> escapes = [] {
            std::array<char, 128> e{};
            e['\\'] = '\\';
            e[','] = ',';
            e[';'] = ';';
            e['\n'] = 'n';
            e['\r'] = 1;
            return e;
        }();
        out.Utf8(value, [](char* p, char c) {
            const auto u = static_cast<unsigned char>(c);
            const char e = u < 0x80 ? escapes[u] : 0;
            if (e == 0) {
                *p = c;
                return p + 1;
            }
            if (e == 1) {
                return p;
            }
            p[0] = '\\';
            p[1] = e;
            return p + 2;
        });
    }
    void Plain(QStringView text) { out.Utf8(text); }
    void Ascii(std::string_view text) { out.Ascii(text); }
    void Number(long long n) { out.Number(n); }
    void TwoDigits(int n) {
        out.Byte(static_cast<char>('0' + n / 10));
        out.Byte(static_cast<char>('0' + n % 10));
    }
    // Ends the line, folding it without splitting a UTF-8 sequence.
    void End() {
        if (out.Size() - start_ > 75) {
            const std::string line(out.Data() + start_, static_cast<size_t>(out.Size() - start_));
            out.Truncate(start_);
            size_t begin = 0;
            size_t width = 75;
            while (line.size() - begin > width) {
                size_t cut = begin + width;
                while (cut > begin && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
                    --cut;
                }
                out.Ascii(std::string_view(line).substr(begin, cut - begin));
                out.Ascii("\r\n ");
                begin = cut;
                width = 74;
            }
            out.Ascii(std::string_view(line).substr(begin));
        }
        out.Ascii("\r\n");
    }

    Utf8Sink& out;

private:
    qsizetype start_ = 0;
};

void Text(CardWriter& w, std::string_view name, const QString& value) {
    if (!value.isEmpty()) {
        w.Start(name);
        w.Value(value);
        w.End();
    }
}

void X(CardWriter& w, std::string_view key, const QString& value) {
    if (!value.isEmpty()) {
        w.Start("X-QUORVANE-", key);
        w.Value(value);
        w.End();
    }
}

void Flag(CardWriter& w, std::string_view key, bool on) {
    w.Start("X-QUORVANE-", key);
    w.Ascii(on ? "1" : "0");
    w.End();
}

// N: family;given;additional;;
void Name(CardWriter& w, const QString& first, const QString& middle, const QString& last) {
    w.Start("N");
    w.Value(last);
    w.Ascii(";");
    w.Value(first);
    w.Ascii(";");
    w.Value(middle);
    w.Ascii(";;");
    w.End();
}

// FN: the name parts that are not empty, separated by spaces.
void FullName(CardWriter& w, const QString& first, const QString& middle, const QString& last) {
    w.Start("FN");
    bool any = false;
    for (const QString* part : {&first, &middle, &last}) {
        if (!part->isEmpty()) {
            if (any) {
                w.Ascii(" ");
            }
            w.Value(*part);
            any = true;
        }
    }
    w.End();
}

void Address(CardWriter& w, const QString& one, const QString& two, const QString& city,
             const QString& state, const QString& zip, const QString& country) {
    if (one.isEmpty() && two.isEmpty() && city.isEmpty() && state.isEmpty() && zip.isEmpty() &&
        country.isEmpty()) {
        return;
    }
    w.Start("ADR");
    w.Ascii(";;");
    w.Value(one);
    if (!two.isEmpty()) {
        w.Ascii("\\n");
        w.Value(two);
    }
    for (const QString* part : {&city, &state, &zip, &country}) {
        w.Ascii(";");
        w.Value(*part);
    }
    w.End();
}

// The TYPE parameter of one of the six phone types, or empty.
std::string_view PhoneTypeParameter(const QString& type) {
    static constexpr std::string_view params[] = {"HOME", "WORK", "FAX", "PAGER", "MODEM", "CELL"};
    const qsizetype i = PhoneTypes.indexOf(type);
    return i < 0 ? std::string_view() : params[i];
}

void Phones(CardWriter& w, const std::array<Phone, PhoneCount>& phones) {
    for (int i = 0; i < PhoneCount; ++i) {
        const Phone& phone = phones[static_cast<size_t>(i)];
        if (phone.number.isEmpty() && phone.type.isEmpty()) {
            continue;
        }
        const std::string_view type = PhoneTypeParameter(phone.type);
        w.Open("TEL");
        if (!type.empty()) {
            w.Ascii(";TYPE=");
            w.Ascii(type);
        }
        w.Ascii(";X-QUORVANE-SLOT=");
        w.Number(i + 1);
        w.Ascii(":");
        w.Value(phone.number);
        w.End();
    }
}

void Birth(CardWriter& w, const QString& month, int day, const QString& year) {
    const int m = MonthNumber(month);
    bool yearOk = false;
    const int y = year.toInt(&yearOk);
    if (yearOk && year.size() == 4 && QDate(y, m, day).isValid()) {
        w.Start("BDAY");
        w.Plain(year);
        w.Ascii("-");
        w.TwoDigits(m);
        w.Ascii("-");
        w.TwoDigits(day);
        w.End();
    } else if (!month.isEmpty() || day > 0 || !year.isEmpty()) {
        w.Start("X-QUORVANE-BIRTHDAY");
        w.Value(month);
        w.Ascii(";");
        if (day > 0) {
            w.Number(day);
        }
        w.Ascii(";");
        w.Value(year);
        w.End();
    }
}

} // namespace

VCardWriter::VCardWriter(qsizetype reserve) : out_(reserve) {}

void VCardWriter::Uid(std::string_view name, const QString& uid, std::string_view kind, int number,
                      int dependent) {
    CardWriter w(out_);
    w.Start(name);
    if (!uid.isEmpty()) {
        w.Value(uid);
    } else {
        // a record not from a book: numbered in the file
        w.Ascii("quorvane-");
        w.Ascii(kind);
        w.Ascii("-");
        w.Number(number);
        if (dependent > 0) {
            w.Ascii("-dependent-");
            w.Number(dependent);
        }
    }
    w.End();
}

void VCardWriter::Person(const PersonRecord& p) {
    CardWriter w(out_);
    const int number = ++personNumber_;
    w.Ascii("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    Name(w, p.firstName, p.middleName, p.lastName);
    FullName(w, p.firstName, p.middleName, p.lastName);
    Text(w, "ORG", p.company);
    Address(w, p.addressOne, p.addressTwo, p.city, p.state, p.zipCode, p.country);
    Phones(w, p.phones);
    Text(w, "EMAIL;TYPE=INTERNET", p.email);
    Text(w, "URL", p.internet);
    Birth(w, p.birthMonth, p.birthDate, p.birthYear);
    Text(w, "NOTE", p.memo);
    X(w, "SSN", p.ssn);
    X(w, "PLANNERNOTES", p.plannerNotes);
    Flag(w, "ADDRESSLIST", p.addressList);
    Uid("UID", p.uid, "person", number, 0);
    w.Ascii("END:VCARD\r\n");
    int depNumber = 0;
    for (const DependentRecord& d : p.dependents) {
        w.Ascii("BEGIN:VCARD\r\nVERSION:3.0\r\n");
        Name(w, d.firstName, d.middleName, d.lastName);
        FullName(w, d.firstName, d.middleName, d.lastName);
        Birth(w, d.birthMonth, d.birthDate, d.birthYear);
        Text(w, "NOTE", d.memo);
        X(w, "SSN", d.ssn);
        Flag(w, "SPOUSE", d.spouse);
        Uid("X-QUORVANE-DEPENDENT-OF", p.uid, "person", number, 0);
        Uid("UID", d.uid, "person", number, ++depNumber);
        w.Ascii("END:VCARD\r\n");
    }
}

void VCardWriter::Business(const BusinessRecord& b) {
    CardWriter w(out_);
    const int number = ++businessNumber_;
    w.Ascii("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    w.Ascii("N:;;;;\r\n");
    w.Start("FN");
    w.Value(b.businessName);
    w.End();
    w.Start("ORG");
    w.Value(b.businessName);
    w.End();
    w.Start("X-QUORVANE-KIND");
    w.Ascii("org");
    w.End();
    Address(w, b.addressOne, b.addressTwo, b.city, b.state, b.zipCode, b.country);
    Phones(w, b.phones);
    Text(w, "EMAIL;TYPE=INTERNET", b.email);
    Text(w, "URL", b.internet);
    Text(w, "NOTE", b.memo);
    X(w, "CONTACT", b.contactPerson);
    X(w, "ACCOUNT", b.accountNumber);
    X(w, "PLANNERNOTES", b.plannerNotes);
    Flag(w, "ADDRESSLIST", b.addressList);
    Uid("UID", b.uid, "business", number, 0);
    w.Ascii("END:VCARD\r\n");
}

QByteArray WriteVCards(const AddressBook& book) {
    return WriteBook<VCardWriter>(book, 450, 250, 400);
}

} // namespace zuk::exchange
