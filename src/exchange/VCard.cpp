/*
 * Turns vCard bytes into person, business and dependent records, and writes such records back as
 * version 3.0 cards. Reading goes in stages that share one State: Feed cuts the bytes into
 * physical lines, Physical joins folded ones, Logical parses the joined line and tracks the
 * nesting of cards, Apply collects properties in a CardData, and EndCard sorts that into a record
 * for the sink. A stage answers false when the sink wants no more, and that answer travels back up
 * to Feed. Finish must follow the last Feed, because the last line is still held back then. The
 * writer puts fields that have no standard property into X-QUORVANE- properties, which Apply
 * understands.
 */
#include "exchange/VCard.h"

#include "exchange/ImportInput.h"
#include "exchange/Utf8Out.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QStringDecoder>
#include <array>
#include <optional>
#include <string>

namespace zuk::exchange {

namespace {

// Compared with names that ParseLine has already put in upper case, so it has to be upper case
// too.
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
    QByteArray group;   // the group before the name ("ITEM1" of item1.TEL), upper case
    QString value;      // decoded, still escaped
};

// Works on bytes, not characters: "J=C3=BCrgen" gives the two bytes C3 BC, which become one letter
// when SetValue decodes the result. An '=' without two hex digits after it is kept as it stands.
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
    // Without a backslash there is nothing to unescape, and a plain split gives the same parts. A
    // null separator means the value is not to be split. Either way the list has at least one
    // part, even for an empty value.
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
        // Handling the backslash before the separator is what protects an escaped one: with ';'
        // the text "a\;b;c" gives "a;b" and "c". \n and \N become a line break, any other escaped
        // character stands for itself, and a lone backslash at the very end is kept.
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
    // The last part has no separator after it, so it is added here, empty or not.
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
    // Only `text` is folded. An `upper` holding small letters would not match them.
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
    // An unknown type, such as VOICE or PREF, gives 0, so callers can OR the result in without a
    // check.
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
    // Fills only the fields that a parameter names, so ParseLine must have reset prop first. For
    // TYPE="WORK,FAX";X-QUORVANE-SLOT=3 the quotes are dropped, types becomes 16 | 1 = 17 and slot
    // becomes "3".
    qsizetype start = 0;
    // The bound is <= because a part may be empty and start at the very end. After the last part,
    // start is size + 1, which ends the loop. An empty part has an empty key and adds no type.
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
            // Kept in the case the file uses; ParseLine upper-cases it before comparing.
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
    // Follows the same rules as ReadAsciiParameters. A parameter added to one must be added to the
    // other, or its effect would depend on whether some parameter of the line holds a character
    // outside ASCII.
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

// Sets text to bytes as UTF-8 (or Windows-1252 when they are not UTF-8), keeping text's buffer
// for ASCII.
void SetText(QString& text, const char* bytes, qsizetype n) {
    // Each ASCII byte is one UTF-16 unit, so n units are enough. resize() and data() detach the
    // string, so a value that Apply has already shared into the card is not overwritten by the
    // next line.
    text.resize(n);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            // Starts again from the first byte: whether the bytes are UTF-8 can be told only from
            // the whole text, and the units copied so far are replaced.
            text = DecodeText(QByteArrayView(bytes, n));
            return;
        }
        out[i] = c;
    }
}

// The value in the CHARSET given, else UTF-8 (or Windows-1252 when it is not UTF-8).
void SetValue(Property& prop, const char* raw, qsizetype n) {
    // A charset that Qt has no decoder for is treated like none at all, so the value is still
    // read. UTF-8 named outright takes the quick path below as well.
    if (!prop.charset.isEmpty() &&
        prop.charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(qPrintable(prop.charset));
        const QByteArrayView bytes(raw, n);
        prop.value = decoder.isValid() ? QString(decoder.decode(bytes)) : DecodeText(bytes);
    } else {
        SetText(prop.value, raw, n);
    }
}

void ClearText(QString& text) {
    if (!text.isEmpty()) {
        text.clear();
    }
}

// Reads one logical line into prop; false when it is not a content line.
bool ParseLine(QByteArrayView line, Property& prop) {
    // Fills every field of prop before returning true, since one Property serves all lines. For
    // "item1.TEL;TYPE=WORK:555" the first ';' is at 9 and the colon at 19, which gives group
    // ITEM1, name TEL, the nine characters of TYPE=WORK as parameters and the value "555".
    const char* b = line.data();
    const qsizetype size = line.size();
    qsizetype colon = -1;
    bool quoted = false;
    // A colon inside a quoted parameter value does not end the parameters, so quotes are counted
    // on the way. Quotes after the colon belong to the value and are not reached.
    for (qsizetype i = 0; i < size; ++i) {
        const char c = b[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    // Covers both a line without a colon and one with nothing before it.
    if (colon <= 0) {
        return false;
    }
    // the name without its group, upper case
    qsizetype nameEnd = line.indexOf(';');
    // In "N:Lee;Ann" the first ';' is part of the value, so the name ends at the colon instead.
    if (nameEnd < 0 || nameEnd > colon) {
        nameEnd = colon;
    }
    QByteArrayView name = Trimmed(QByteArrayView(b, nameEnd));
    prop.group.clear();
    // The group is kept because it ties a property to the X-ABLABEL of the same group. It is
    // upper-cased so that "item1" and "Item1" meet under one key in CardData::labels.
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) {
        prop.group = name.first(dot).toByteArray().toUpper();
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
    // Without this reset a TEL with no parameters would take over the types, charset or slot of
    // the line before it.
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
    // Checked after the parameters are read, since either form of the encoding, bare or ENCODING=,
    // ends up in prop.encoding. The line of a binary value still counts as a property, so Apply
    // can note its name.
    if (!prop.encoding.isEmpty()) {
        const QString encoding = prop.encoding.toUpper();
        if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64")) {
            ClearText(prop.value); // binary (a photo): not used
            return true;
        }
        if (encoding == QLatin1String("QUOTED-PRINTABLE")) {
            // The escapes are undone before the charset is applied, because one character may be
            // spread over several "=XX" groups. The other order would decode each group's text and
            // not the bytes it stands for.
            const QByteArray decoded = DecodeQuotedPrintable(QByteArray(raw, rawSize));
            SetValue(prop, decoded.constData(), decoded.size());
            return true;
        }
    }
    SetValue(prop, raw, rawSize);
    return true;
}

struct Birthday {
    QString month;
    int day = 0;
    QString year;
};

// BDAY forms: 1980-04-12, 19800412, --0412, --04-12, 1980, with or without a time.
std::optional<Birthday> ParseBirthday(QStringView text) {
    // "1980-04-12" leaves year "1980" and rest "04-12", whose digits without the dash are "0412":
    // April, day 12. "1980" alone gives just the year, and "--0412" a month and day with no year.
    // "198004" is refused, since two digits are neither none nor a full month and day.
    text = text.trimmed();
    if (const qsizetype t = text.indexOf(QLatin1Char('T')); t >= 0) {
        text.truncate(t);
    }
    QStringView year;
    QStringView rest;
    if (text.startsWith(QLatin1String("--"))) {
        rest = text.mid(2);
    } else if (text.size() >= 4) {
        year = text.first(4);
        rest = text.mid(4);
        if (rest.startsWith(QLatin1Char('-'))) {
            rest = rest.mid(1);
        }
    } else {
        return std::nullopt;
    }
    // the month and day without their dashes
    char16_t monthDay[4];
    qsizetype n = 0;
    for (const QChar c : rest) {
        if (c != QLatin1Char('-')) {
            // A fifth character would not fit the array and cannot belong to a month and day, so
            // the text is refused.
            if (n == 4) {
                return std::nullopt;
            }
            monthDay[n++] = c.unicode();
        }
    }
    bool ok = true;
    if (!year.isEmpty()) {
        [[maybe_unused]] const int number = year.toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    Birthday b;
    b.year = year.toString();
    if (n > 0) {
        if (n != 4) {
            return std::nullopt;
        }
        const QStringView digits(monthDay, 4);
        const int month = digits.first(2).toInt(&ok);
        // toInt overwrites ok, so the day is parsed only when the month was a number; otherwise a
        // good day would hide a bad month.
        const int day = ok ? digits.mid(2).toInt(&ok) : 0;
        if (!ok || month < 1 || month > 12 || day < 1 || day > 31) {
            return std::nullopt;
        }
        b.month = MonthName(month);
        b.day = day;
    }
    return b;
}

// The first match in `order` wins, so the kind of device beats the place: 17 (Work and Fax) gives
// "Fax", and 20 (Work and Cell) gives "Cellular". With no known bit the type stays empty.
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

// A phone, an address or another value of a card with the group it came in ("item1").
struct CardPhone {
    int slot = 0; // 1..6 when the card names it, else 0
    Phone phone;
    QByteArray group;
};
struct CardAddress {
    unsigned types = 0;
    QStringList parts;
    QByteArray group;
};

// What one card holds, before it is sorted into a person, business or dependent.
struct CardData {
    qint64 line = 0;
    QStringList n;
    QString fn, org, kind, uid, dependentOf, contact, account, ssn, plannerNotes, note;
    QStringList emails, urls;
    bool spouse = false;
    // No value means the card does not say, which EndCard takes as true.
    std::optional<bool> addressList;
    std::vector<CardAddress> addresses;
    std::vector<CardPhone> phones;
    // Kept until the card ends, because a label may come before or after the property it
    // describes.
    QHash<QByteArray, QString> labels; // X-ABLABEL of each group
    std::optional<Birthday> birthday;
    // The text of a BDAY that ParseBirthday refused, kept so that the summary can quote it.
    QString badBirthday;
    QStringList ignored; // names of the properties with no place in the book
    int badLines = 0;
};

// The last word is the last name: "Mary Ann Lee" gives "Mary Ann" and "Lee". A single word becomes
// the first name, and `last` keeps what the caller had in it. No middle name is worked out.
void SplitFullName(const QString& fn, QString& first, QString& last) {
    const QString name = fn.simplified();
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    if (space < 0) {
        first = name;
    } else {
        first = name.left(space);
        last = name.mid(space + 1);
    }
}

// The components of a structured value, still escaped: split at each ';' that no backslash
// escapes.
QStringList RawComponents(const QString& value) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\')) {
            // Steps over the escaped character, so the ';' of "\;" is not seen as a separator. The
            // escapes stay in the parts for the caller to undo.
            ++i;
        } else if (value.at(i) == QLatin1Char(';')) {
            parts << value.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << value.mid(start);
    return parts;
}

// The components of N, each unescaped; a component of several values ("Karl,Heinz") has
// them joined by blanks.
QStringList NameComponents(const QString& value) {
    // With neither a backslash nor a comma a plain split is enough, and parts without outer blanks
    // are left uncopied.
    if (!value.contains(QLatin1Char('\\')) && !value.contains(QLatin1Char(','))) {
        QStringList out = value.split(QLatin1Char(';'));
        for (QString& part : out) {
            if (!part.isEmpty() && (part.front().isSpace() || part.back().isSpace())) {
                part = part.trimmed();
            }
        }
        return out;
    }
    QStringList out;
    // The value is split at ';' first with its escapes intact, so that SplitValue can still tell a
    // listing comma from an escaped one. "Lee;Karl,Heinz;;;" gives "Lee", "Karl Heinz" and three
    // empty parts, while "Lee\, Jr." stays one value with its comma.
    for (const QString& raw : RawComponents(value)) {
        QStringList values = SplitValue(raw, QLatin1Char(','));
        values.removeAll(QString());
        out << values.join(QLatin1Char(' ')).trimmed();
    }
    return out;
}

// Index 0 is the family name, 1 the given name, 2 additional names, 3 the prefix and 4 the suffix.
// A missing component reads as empty, so a short N needs no check by the caller.
QString NamePart(const QStringList& n, int i) {
    return n.value(i).trimmed();
}

// Properties about the card rather than the contact: nothing of the contact is lost with them.
bool IsBookkeeping(const QString& name) {
    // BEGIN and END get here when their value is not VCARD; Logical handles the others itself.
    static const QStringList names = {
        QStringLiteral("VERSION"),      QStringLiteral("PRODID"),  QStringLiteral("REV"),
        QStringLiteral("CLIENTPIDMAP"), QStringLiteral("BEGIN"),   QStringLiteral("END"),
        QStringLiteral("X-ABUID"),      QStringLiteral("X-ABADR"), QStringLiteral("SORT-STRING")};
    return names.contains(name);
}

// Takes one property of a card into what the card holds.
void Apply(CardData& d, const Property& p) {
    // Called once for each property, in file order. A repeated N, FN, ORG, UID or kind replaces
    // the earlier one, addresses, phones, e-mails and URLs are collected, and notes are joined. A
    // name that no branch knows goes to `ignored`, unless it is bookkeeping.
    const QString& name = p.name;
    if (name == QLatin1String("N")) {
        d.n = NameComponents(p.value);
    } else if (name == QLatin1String("FN")) {
        d.fn = Unescape(p.value);
    } else if (name == QLatin1String("ORG")) {
        // Only the first unit has a field. "Acme;Sales" sets org to "Acme" and adds one entry to
        // `ignored` for "Sales".
        const QStringList units = SplitValue(p.value, QLatin1Char(';'));
        d.org = units.value(0);
        for (qsizetype i = 1; i < units.size(); ++i) {
            if (!units.at(i).trimmed().isEmpty()) {
                d.ignored << QCoreApplication::translate("VCard", "unit of ORG");
            }
        }
    } else if (name == QLatin1String("KIND") || name == QLatin1String("X-ADDRESSBOOKSERVER-KIND") ||
               name == QLatin1String("X-QUORVANE-KIND")) {
        d.kind = Unescape(p.value).trimmed().toLower();
    } else if (name == QLatin1String("ADR")) {
        d.addresses.push_back({p.types, SplitValue(p.value, QLatin1Char(';')), p.group});
    } else if (name == QLatin1String("TEL")) {
        QString number = Unescape(p.value).trimmed();
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
            number = number.mid(4);
        }
        // A TEL without a number is kept when it names a slot, since Phones writes such a line for
        // a phone that has only a type. A missing or unreadable slot turns into 0, which means any
        // slot.
        if (!number.isEmpty() || !p.slot.isEmpty()) {
            d.phones.push_back({p.slot.toInt(), Phone{number, PhoneType(p.types)}, p.group});
        }
    } else if (name == QLatin1String("EMAIL")) {
        const QString email = Unescape(p.value).trimmed();
        if (!email.isEmpty()) {
            d.emails << email;
        }
    } else if (name == QLatin1String("URL")) {
        const QString url = Unescape(p.value).trimmed();
        if (!url.isEmpty()) {
            d.urls << url;
        }
    } else if (name == QLatin1String("BDAY")) {
        const QString text = Unescape(p.value);
        d.birthday = ParseBirthday(text);
        // An empty BDAY is taken as not given and is not reported.
        if (!d.birthday && !text.trimmed().isEmpty()) {
            d.badBirthday = text.trimmed();
        }
    } else if (name == QLatin1String("NOTE")) {
        d.note =
            d.note.isEmpty() ? Unescape(p.value) : d.note + QLatin1Char('\n') + Unescape(p.value);
    } else if (name == QLatin1String("UID")) {
        d.uid = Unescape(p.value).trimmed();
    } else if (name == QLatin1String("X-ABLABEL")) {
        d.labels.insert(p.group, Unescape(p.value).trimmed());
    } else if (name.startsWith(Prefix)) {
        // X-QUORVANE-KIND starts with the prefix too, but a branch above has taken it already. If
        // this branch came first, the kind would land in `ignored` and the card would lose it.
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
            // Split from the raw value, not from the unescaped one, so an escaped ';' in a field
            // does not shift the others. "July;;1980" gives month July, day 0 for not given, and
            // year 1980. This is the form Birth writes when the fields are no full date.
            const QStringList parts = SplitValue(p.value, QLatin1Char(';'));
            Birthday b;
            b.month = parts.value(0);
            b.day = parts.value(1).toInt();
            b.year = parts.value(2);
            d.birthday = b;
        } else {
            d.ignored << name;
        }
    } else if (name == QLatin1String("X-ABSHOWAS")) {
        if (Unescape(p.value).trimmed().compare(QLatin1String("COMPANY"), Qt::CaseInsensitive) ==
            0) {
            d.kind = QStringLiteral("org");
        }
    } else if (!IsBookkeeping(name)) {
        d.ignored << name; // PHOTO, TITLE, ANNIVERSARY, CATEGORIES, NICKNAME, ...
    }
}

// The address a record takes: for a person the first home address, for a business the first
// work address, else the first of no type, else the first; the others are noted.
const CardAddress* ChooseAddress(const CardData& d, bool business, const QString& where,
                                 ImportNotes& notes) {
    // The result points into d.addresses, so it holds as long as d lives and that vector is
    // unchanged. It is null when no address has any text.
    auto nonEmpty = [](const CardAddress& a) {
        return std::any_of(a.parts.begin(), a.parts.end(),
                           [](const QString& s) { return !s.trimmed().isEmpty(); });
    };
    // A label adds to the types of the ADR line and does not replace them. It is searched for the
    // word, so a label with other characters around "home" counts too.
    auto typeOf = [&d](const CardAddress& a) {
        unsigned types = a.types;
        const QString label = d.labels.value(a.group).toLower();
        if (label.contains(QLatin1String("home"))) {
            types |= Home;
        } else if (label.contains(QLatin1String("work"))) {
            types |= Work;
        }
        return types;
    };
    const unsigned wanted = business ? Work : Home;
    const CardAddress* chosen = nullptr;
    // Pass 0 looks for the wanted type, pass 1 for an address that is neither home nor work, and
    // pass 2 takes whatever comes first. A person with a work address followed by an untyped one
    // gets the untyped one in pass 1; a business with just a home address gets that in pass 2.
    for (int pass = 0; pass < 3 && !chosen; ++pass) {
        for (const CardAddress& a : d.addresses) {
            const unsigned t = typeOf(a) & (Home | Work);
            const bool fits = pass == 0 ? (t & wanted) != 0 : pass == 1 ? t == 0 : true;
            if (fits && nonEmpty(a)) {
                chosen = &a;
                break;
            }
        }
    }
    // Compared by address and not by content, so a second ADR with the same text is still noted.
    // Empty ones are passed over, as nothing is lost with them.
    for (const CardAddress& a : d.addresses) {
        if (&a != chosen && nonEmpty(a)) {
            QStringList parts;
            for (const QString& part : a.parts) {
                if (!part.trimmed().isEmpty()) {
                    parts << part.trimmed();
                }
            }
            notes.Add(ImportNotes::Kind::NotImported, QStringLiteral("ADR"),
                      QCoreApplication::translate("VCard", "left out: the book keeps one address"),
                      QStringLiteral("%1: %2").arg(where, parts.join(QStringLiteral(", "))));
        }
    }
    return chosen;
}

template <class R> void ReadAddress(const CardAddress* a, R& r) {
    if (!a) {
        return;
    }
    // The parts are box, extended address, street, city, state, zip code and country, and value()
    // gives an empty text for those a short ADR lacks. Street "1 Main St\nApt 4" with "Floor 2" as
    // extended address and "PO Box 9" as box gives "1 Main St" and "PO Box 9, Floor 2, Apt 4".
    const QString street = a->parts.value(2);
    const qsizetype nl = street.indexOf(QLatin1Char('\n'));
    r.addressOne = nl < 0 ? street : street.left(nl);
    QString two =
        nl < 0 ? QString() : street.mid(nl + 1).replace(QLatin1Char('\n'), QLatin1String(", "));
    const QString extended = a->parts.value(1).trimmed();
    if (two.isEmpty()) {
        two = extended;
    } else if (!extended.isEmpty()) {
        two = extended + QStringLiteral(", ") + two;
    }
    r.addressTwo = two;
    r.city = a->parts.value(3);
    r.state = a->parts.value(4);
    r.zipCode = a->parts.value(5);
    r.country = a->parts.value(6);
    if (!a->parts.value(0).trimmed().isEmpty()) {
        // a post office box, before the street
        r.addressTwo = r.addressTwo.isEmpty()
                           ? a->parts.value(0).trimmed()
                           : a->parts.value(0).trimmed() + QStringLiteral(", ") + r.addressTwo;
    }
}

template <class R> void TakeBirthday(const std::optional<Birthday>& birthday, R& r) {
    // Without a birthday the record keeps its own defaults: empty texts and day 0.
    if (birthday) {
        r.birthMonth = birthday->month;
        r.birthDate = birthday->day;
        r.birthYear = birthday->year;
    }
}

// The card's phones with the types their groups' labels give them.
std::vector<std::pair<int, Phone>> CardPhones(const CardData& d) {
    // Runs when the card is complete, because the label of a phone may follow its TEL line. A
    // label that PhoneTypeFromText recognises beats the TYPE parameter; any other leaves the type
    // as it was.
    std::vector<std::pair<int, Phone>> out;
    for (const CardPhone& p : d.phones) {
        Phone phone = p.phone;
        if (!p.group.isEmpty()) {
            const QString type = PhoneTypeFromText(d.labels.value(p.group));
            if (!type.isEmpty()) {
                phone.type = type;
            }
        }
        out.push_back({p.slot, phone});
    }
    return out;
}

// The first of several values; the others are noted.
QString FirstOf(const QStringList& values, const char* property, const QString& why,
                const QString& where, ImportNotes& notes) {
    // Starts at the second value, so nothing is noted for a list of none or one, and an empty list
    // returns an empty text.
    for (qsizetype i = 1; i < values.size(); ++i) {
        notes.Add(ImportNotes::Kind::NotImported, QLatin1String(property), why,
                  QStringLiteral("%1: %2").arg(where, values.at(i)));
    }
    return values.value(0);
}

} // namespace

struct VCardReader::State {
    explicit State(RecordSink& s) : sink(s), notes(s.Notes()) {}

    // Both are references to what the caller passed in, so the sink and its notes must outlive the
    // reader.
    RecordSink& sink;
    ImportNotes& notes;
    // Set once the sink has refused a record; from then on Feed and Finish do nothing but return
    // false.
    bool stopped = false;
    int records = 0;
    int cards = 0;

    // the logical line being put together from physical lines
    QByteArray pending; // bytes not yet split into lines
    QByteArray folded;  // the logical line when it is not one piece of `pending`
    // Borrowed, not owned: it points into the buffer being cut into lines, so that an unfolded
    // line needs no copy. Own() has to be called before that buffer changes or goes away.
    const char* view = nullptr;
    qsizetype viewLength = 0;
    // True while a logical line waits to be handed on. It is false after an empty line, which ends
    // the line before it and starts none.
    bool haveLine = false;
    bool tooLong = false; // the logical line grew past MaxLineBytes and is being skipped
    qint64 physical = 0;  // physical lines seen
    qint64 lineOfLogical = 0;

    // the card being read
    Property prop;
    // Holds a value from the outermost BEGIN:VCARD until the matching END.
    std::optional<CardData> card;
    // Counts the BEGIN:VCARD lines still open. Properties are taken at depth 1 alone, so those of
    // an inner card do not mix with the outer one.
    int depth = 0;

    static constexpr qsizetype MaxLineBytes = 16 * 1024 * 1024;

    // The borrowed piece counts as long as nothing has been put into `folded`; Own() clears
    // `view`, after which `folded` is the line.
    QByteArrayView Current() const {
        return folded.isEmpty() && view ? QByteArrayView(view, viewLength) : QByteArrayView(folded);
    }
    void Own() {
        if (haveLine && view) {
            folded = QByteArray(view, viewLength);
            view = nullptr;
        }
    }
    void Append(QByteArrayView part) {
        Own();
        // Checked before the bytes are added, so `folded` stays within the limit. What was
        // collected is dropped, and Physical skips further continuations until a new line starts.
        if (folded.size() + part.size() > MaxLineBytes) {
            tooLong = true;
            folded.clear();
            return;
        }
        folded.append(part.data(), part.size());
    }
    bool Physical(const char* line, qsizetype length);
    bool Logical();
    bool EndCard();
};

bool VCardReader::State::Physical(const char* line, qsizetype length) {
    // Whether a logical line is complete shows only at the next physical line, so each call
    // completes the line before it and keeps its own for later. The result is false only when
    // Logical returned false.
    ++physical;
    if (length > 0 && line[length - 1] == '\r') {
        --length;
    }
    if (haveLine && length > 0 && (line[0] == ' ' || line[0] == '\t')) {
        if (!tooLong) {
            // Exactly one blank is dropped, as it belongs to the fold: "NOTE:Hel" and " lo" make
            // "NOTE:Hello", while a second blank would be text.
            Append(QByteArrayView(line + 1, length - 1));
        }
        return true;
    }
    if (haveLine && !tooLong) {
        // The whole line is searched for the encoding's name, since its parameters are not parsed
        // until the line is complete.
        const QByteArrayView last = Current();
        if (last.endsWith('=') && QByteArray::fromRawData(last.data(), last.size())
                                      .toUpper()
                                      .contains("QUOTED-PRINTABLE")) {
            // a quoted-printable value ending in '=' goes on in the next line (vCard 2.1)
            Own();
            // The '=' marks the break and is not data. The next line is added in full, without
            // dropping a first blank as for a fold.
            folded.chop(1);
            Append(QByteArrayView(line, length));
            return true;
        }
    }
    if (haveLine && !Logical()) {
        return false;
    }
    // Done after Logical, which still reads the old line through these fields. `folded` must be
    // empty here, or Current() would return it instead of the new piece.
    folded.clear();
    tooLong = false;
    haveLine = length > 0;
    view = line;
    viewLength = length;
    lineOfLogical = physical;
    return true;
}

bool VCardReader::State::Logical() {
    // Cleared first, so that the line is not handed on a second time, whichever return is taken.
    // The result is false only when EndCard passes on a refusal by the sink.
    haveLine = false;
    if (tooLong) {
        notes.Add(ImportNotes::Kind::NotImported, QCoreApplication::translate("VCard", "lines"),
                  QCoreApplication::translate("VCard", "left out: longer than 16 MB"),
                  QCoreApplication::translate("VCard", "Line %1").arg(lineOfLogical));
        return true;
    }
    if (!ParseLine(Current(), prop)) {
        // Text between cards, or in an inner card, is passed over without a note.
        if (card && depth == 1) {
            ++card->badLines;
        }
        return true;
    }
    if (prop.name == QLatin1String("BEGIN") &&
        prop.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
        // The test sees the depth from before the step: 0 opens a new card. The other branch sees
        // it afterwards, so 2 means a card directly inside another, which is noted once; one
        // nested deeper still goes with it unmentioned.
        if (depth++ == 0) {
            card.emplace();
            card->line = lineOfLogical;
        } else if (depth == 2) {
            notes.Skip(QCoreApplication::translate("VCard", "Line %1").arg(lineOfLogical),
                       QCoreApplication::translate(
                           "VCard", "a card inside the card that begins on line %1, left out")
                           .arg(card ? card->line : 0));
        }
        return true;
    }
    if (prop.name == QLatin1String("END") &&
        prop.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
        // An END with no open card changes nothing, as the depth must not fall below 0. An inner
        // END just brings 2 back to 1, and the outer card goes on.
        if (depth > 0 && --depth == 0 && card) {
            return EndCard();
        }
        return true;
    }
    if (card && depth == 1) {
        Apply(*card, prop);
    }
    return true;
}

bool VCardReader::State::EndCard() {
    // The card is moved out and reset before anything else, so the state is ready for the next
    // BEGIN whichever return is taken below. The result is false only when the sink refuses the
    // record; a card left out returns true so that reading goes on.
    CardData d = std::move(*card);
    card.reset();
    ++cards;
    // Prefix and suffix do not count as a name, so an N with "Dr." alone is treated like an empty
    // one.
    const bool hasPersonName =
        !NamePart(d.n, 0).isEmpty() || !NamePart(d.n, 1).isEmpty() || !NamePart(d.n, 2).isEmpty();
    const bool isGroup = d.kind == QLatin1String("group");
    // A stated kind decides by itself. Otherwise a card with an ORG, no name in N and an FN that
    // is empty or the same as ORG is a business: FN "Acme" with ORG "Acme" is one, while FN "Ann
    // Lee" with ORG "Acme" is a person working there.
    const bool isBusiness =
        d.kind == QLatin1String("org") || d.kind == QLatin1String("business") ||
        d.kind == QLatin1String("organization") || d.kind == QLatin1String("location") ||
        (!isGroup && !d.org.isEmpty() && !hasPersonName && (d.fn.isEmpty() || d.fn == d.org));
    QString first, middle, last;
    if (hasPersonName) {
        last = NamePart(d.n, 0);
        first = NamePart(d.n, 1);
        middle = NamePart(d.n, 2);
    } else if (!isBusiness) {
        // Without a usable N the person's name is taken from FN.
        SplitFullName(d.fn, first, last);
    }
    const QString name =
        isBusiness ? (d.org.isEmpty() ? d.fn : d.org).trimmed() : DisplayName(first, middle, last);
    const QString where = name.isEmpty()
                              ? QCoreApplication::translate("VCard", "Line %1").arg(d.line)
                              : QCoreApplication::translate("VCard", "Line %1 (%2)")
                                    .arg(QString::number(d.line), name);
    // Comes before the notes on single properties, so a group gives one entry in the summary
    // instead of one for each property it holds.
    if (isGroup) {
        notes.Skip(where, QCoreApplication::translate(
                              "VCard", "a group of contacts, not a contact; left out"));
        return true;
    }
    // what the card holds with no place in the book
    for (const QString& property : d.ignored) {
        notes.Add(ImportNotes::Kind::Ignored, property, QString(), where);
    }
    if (hasPersonName && !isBusiness) {
        if (!NamePart(d.n, 3).isEmpty()) {
            notes.Add(ImportNotes::Kind::Ignored,
                      QCoreApplication::translate("VCard", "name prefix of N"), QString(),
                      QStringLiteral("%1: %2").arg(where, NamePart(d.n, 3)));
        }
        if (!NamePart(d.n, 4).isEmpty()) {
            notes.Add(ImportNotes::Kind::Ignored,
                      QCoreApplication::translate("VCard", "name suffix of N"), QString(),
                      QStringLiteral("%1: %2").arg(where, NamePart(d.n, 4)));
        }
    }
    // CardPhones and ChooseAddress make use of the labels of phones and addresses. A label of any
    // other group, such as that of a web address, has no effect on the record and is noted.
    for (auto it = d.labels.constBegin(); it != d.labels.constEnd(); ++it) {
        const bool labelsSomething =
            std::any_of(d.phones.begin(), d.phones.end(),
                        [&it](const CardPhone& p) { return p.group == it.key(); }) ||
            std::any_of(d.addresses.begin(), d.addresses.end(),
                        [&it](const CardAddress& a) { return a.group == it.key(); });
        if (!labelsSomething && !it.value().isEmpty()) {
            notes.Add(ImportNotes::Kind::Ignored, QStringLiteral("X-ABLABEL"), QString(),
                      QStringLiteral("%1: %2").arg(where, it.value()));
        }
    }
    if (d.badLines > 0) {
        notes.Add(ImportNotes::Kind::NotImported, QCoreApplication::translate("VCard", "lines"),
                  QCoreApplication::translate("VCard",
                                              "left out: not a vCard property (no name and colon)"),
                  where, d.badLines);
    }
    if (!d.badBirthday.isEmpty()) {
        notes.Add(ImportNotes::Kind::NotImported, QStringLiteral("BDAY"),
                  QCoreApplication::translate("VCard", "left out: not a date this program reads"),
                  QStringLiteral("%1: \"%2\"").arg(where, d.badBirthday));
    }

    // The link is enough to make the card a dependent. It is handed over with the UID of its
    // person, because that person may come earlier or later, and finding it is left to the sink.
    if (!d.dependentOf.isEmpty()) {
        DependentRecord dep;
        dep.firstName = first;
        dep.middleName = middle;
        dep.lastName = last;
        dep.spouse = d.spouse;
        TakeBirthday(d.birthday, dep);
        dep.ssn = d.ssn;
        dep.memo = d.note;
        dep.uid = d.uid;
        ++records;
        return sink.Dependent(dep, d.dependentOf, where);
    }
    const QString email =
        FirstOf(d.emails, "EMAIL",
                QCoreApplication::translate("VCard", "left out: the book keeps one e-mail address"),
                where, notes);
    const QString url =
        FirstOf(d.urls, "URL",
                QCoreApplication::translate("VCard", "left out: the book keeps one web address"),
                where, notes);
    const CardAddress* address = ChooseAddress(d, isBusiness, where, notes);
    if (isBusiness) {
        BusinessRecord b;
        b.businessName = d.org.isEmpty() ? d.fn : d.org;
        b.contactPerson = d.contact;
        b.accountNumber = d.account;
        ReadAddress(address, b);
        b.addressList = d.addressList.value_or(true);
        // The memo is set before PlacePhones, which gets it by reference and adds the phones that
        // find no slot. Setting it afterwards would wipe those lines out. The person branch below
        // keeps the same order.
        b.memo = d.note;
        PlacePhones(CardPhones(d), b.phones, b.memo, where, notes);
        b.email = email;
        b.internet = url;
        b.plannerNotes = d.plannerNotes;
        b.uid = d.uid;
        if (d.birthday || !d.ssn.isEmpty()) {
            notes.Add(
                ImportNotes::Kind::NotImported, QStringLiteral("BDAY, SSN"),
                QCoreApplication::translate("VCard", "left out: no such field for a business"),
                where);
        }
        // A card left out here is not counted in `records`, which goes up just before a record is
        // handed to the sink.
        if (b.businessName.trimmed().isEmpty()) {
            notes.Skip(where, QCoreApplication::translate("VCard", "no name, card left out"));
            return true;
        }
        ++records;
        return sink.Business(b, where);
    }
    PersonRecord p;
    p.firstName = first;
    p.middleName = middle;
    p.lastName = last;
    // Reached when both N and FN give no name; an e-mail address or a company does not stand in
    // for one.
    if (p.firstName.isEmpty() && p.lastName.isEmpty() && p.middleName.isEmpty()) {
        notes.Skip(where, QCoreApplication::translate("VCard", "no name, card left out"));
        return true;
    }
    ReadAddress(address, p);
    p.addressList = d.addressList.value_or(true);
    p.memo = d.note;
    PlacePhones(CardPhones(d), p.phones, p.memo, where, notes);
    p.company = d.org;
    TakeBirthday(d.birthday, p);
    p.ssn = d.ssn;
    p.email = email;
    p.internet = url;
    p.plannerNotes = d.plannerNotes;
    p.uid = d.uid;
    if (!d.contact.isEmpty() || !d.account.isEmpty()) {
        notes.Add(ImportNotes::Kind::NotImported, QStringLiteral("X-QUORVANE-CONTACT, ACCOUNT"),
                  QCoreApplication::translate("VCard", "left out: no such field for a person"),
                  where);
    }
    ++records;
    return sink.Person(p, where);
}

VCardReader::VCardReader(RecordSink& sink) : d_(std::make_unique<State>(sink)) {}

VCardReader::~VCardReader() = default;

bool VCardReader::Feed(QByteArrayView bytes) {
    State& s = *d_;
    if (s.stopped) {
        return false;
    }
    // Appending may move the buffer to another place, so a line still borrowed from it has to be
    // copied first.
    s.Own();
    s.pending.append(bytes.data(), bytes.size());
    // Stays good for the whole loop, as nothing in it changes `pending`. The pieces given to
    // Physical are borrowed from here.
    const char* p = s.pending.constData();
    const qsizetype n = s.pending.size();
    qsizetype start = 0;
    while (start < n) {
        const void* nl = std::memchr(p + start, '\n', static_cast<size_t>(n - start));
        if (!nl) {
            // The rest is a line not yet complete and waits for more bytes. Fed "FN:An" and then
            // "n\r\n", the first call hands on nothing and the second sees "FN:Ann".
            break;
        }
        const qsizetype end = static_cast<const char*>(nl) - p;
        if (!s.Physical(p + start, end - start)) {
            s.stopped = true;
            return false;
        }
        start = end + 1;
    }
    // Removing the used bytes shifts the rest to the front, so the last line must be copied out of
    // the buffer before that.
    s.Own();
    s.pending.remove(0, start);
    if (s.pending.size() > State::MaxLineBytes) {
        // one line without an end: what has come of it is left out
        s.notes.Add(ImportNotes::Kind::NotImported, QCoreApplication::translate("VCard", "lines"),
                    QCoreApplication::translate("VCard", "left out: longer than 16 MB"),
                    QCoreApplication::translate("VCard", "Line %1").arg(s.physical + 1));
        s.pending.clear();
    }
    return true;
}

bool VCardReader::Finish() {
    State& s = *d_;
    if (s.stopped) {
        return false;
    }
    // The file does not end in a newline. The rest is moved to a local buffer, which Physical
    // borrows from, and the Own() below copies the line before that buffer is gone.
    if (!s.pending.isEmpty()) {
        s.Own();
        const QByteArray last = std::move(s.pending);
        s.pending = QByteArray();
        if (!s.Physical(last.constData(), last.size())) {
            return false;
        }
        s.Own();
    }
    // No further line comes to complete the last one, so it is handed on here. In a well-formed
    // file that is END:VCARD, and without this step the last card would be lost.
    if (s.haveLine && !s.Logical()) {
        return false;
    }
    if (s.card) {
        s.notes.Skip(QCoreApplication::translate("VCard", "Line %1").arg(s.card->line),
                     QCoreApplication::translate("VCard", "a card without END:VCARD, left out"));
        s.card.reset();
    }
    return true;
}

int VCardReader::Records() const {
    // Persons, businesses and dependents each count as one, including a record that the sink
    // refused.
    return d_->records;
}

qint64 VCardReader::Line() const {
    return d_->physical;
}

ReadResult ReadVCards(const QByteArray& data) {
    return ReadWhole<VCardReader>(data);
}

namespace {

// One card file being written as UTF-8: a content line at a time, folded at 75 octets.
class CardWriter {
public:
    explicit CardWriter(Utf8Sink& sink) : out(sink) {}

    // Starts a content line with its name; parameters may follow.
    void Open(std::string_view name) {
        // Marks where the line begins for End(), which measures and folds from here. A content
        // line that is to be folded must therefore begin with Open or Start.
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
        // Writes at most two bytes per byte read, which is the room Utf8 sets aside. Leaving out
        // '\r' makes one break of a CR LF pair: "a;b" followed by CR LF comes out as "a\;b\n",
        // with a backslash and an n at the end.
        out.Utf8(value, [](char* p, char c) {
            const auto u = static_cast<unsigned char>(c);
            // Bytes from 0x80 up are parts of longer UTF-8 sequences and lie outside the table, so
            // they pass unchanged.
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
        // Expects 0 to 99; 7 comes out as "07".
        out.Byte(static_cast<char>('0' + n / 10));
        out.Byte(static_cast<char>('0' + n % 10));
    }
    // Ends the line, folding it without splitting a UTF-8 sequence.
    void End() {
        if (out.Size() - start_ > 75) {
            // The line is copied out because the folded text is written over the same place and is
            // longer than the original.
            const std::string line(out.Data() + start_, static_cast<size_t>(out.Size() - start_));
            out.Truncate(start_);
            size_t begin = 0;
            size_t width = 75;
            // Later pieces are 74 bytes since the blank before them counts towards the 75. A line
            // of 200 ASCII bytes becomes pieces of 75, 74 and 51. When read back, Physical drops
            // that one blank, which restores the line.
            while (line.size() - begin > width) {
                size_t cut = begin + width;
                // A byte of the form 10xxxxxx continues a character, so the cut moves back to the
                // byte that starts it, and the whole character goes to the next piece.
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
    // An empty text gets no line at all, and the reader leaves the field empty when the property
    // is missing.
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
    // Written for both states, unlike the texts: a card without ADDRESSLIST is read as true, so
    // false has to be stated.
    w.Start("X-QUORVANE-", key);
    w.Ascii(on ? "1" : "0");
    w.End();
}

// N: family;given;additional;;
void Name(CardWriter& w, const QString& first, const QString& middle, const QString& last) {
    // The separators go out through Ascii, as Value would escape them, while a ';' within a name
    // is escaped. Last name "Lee" and first name "Ann" give "N:Lee;Ann;;;", with all five
    // components in place.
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
    // Leaves the box and the extended address empty, so the street is the third component, where
    // ReadAddress looks for it.
    w.Ascii(";;");
    w.Value(one);
    if (!two.isEmpty()) {
        // A backslash and an n, which SplitValue turns back into a line break. ReadAddress cuts
        // the street there, so both address lines return to their own fields, even when the first
        // is empty.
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
    // Stands in the same order as PhoneTypes, whose index picks the entry. A change to one list
    // must be made in the other.
    static constexpr std::string_view params[] = {"HOME", "WORK", "FAX", "PAGER", "MODEM", "CELL"};
    const qsizetype i = PhoneTypes.indexOf(type);
    return i < 0 ? std::string_view() : params[i];
}

void Phones(CardWriter& w, const std::array<Phone, PhoneCount>& phones) {
    for (int i = 0; i < PhoneCount; ++i) {
        const Phone& phone = phones[static_cast<size_t>(i)];
        // A gap is left out, but the slots after it keep their numbers: a fax in the third place
        // is written as "TEL;TYPE=FAX;X-QUORVANE-SLOT=3:" and returns to the third place. A phone
        // with just a type is written too.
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
    // BDAY is used for a full and real date alone, with a year of four characters, as
    // ParseBirthday takes the first four. July, 4 and "1980" give "1980-07-04". An unknown month
    // is 0 and makes the date invalid.
    if (yearOk && year.size() == 4 && QDate(y, m, day).isValid()) {
        w.Start("BDAY");
        w.Plain(year);
        w.Ascii("-");
        w.TwoDigits(m);
        w.Ascii("-");
        w.TwoDigits(day);
        w.End();
    } else if (!month.isEmpty() || day > 0 || !year.isEmpty()) {
        // Keeps the fields as they were entered when they make no full date, so nothing is lost:
        // July without a day in 1980 becomes "July;;1980".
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
    // Goes up for each person, with or without a UID, and is used again for the dependents below.
    const int number = ++personNumber_;
    // Goes straight to the output with its own line ends. These lines are short and fixed, so they
    // need neither escaping nor folding.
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
        // Called with the same arguments as for the person's own UID, so both lines hold the same
        // text even when that UID is made up here. The reader's sink gets this text to find the
        // person by.
        Uid("X-QUORVANE-DEPENDENT-OF", p.uid, "person", number, 0);
        Uid("UID", d.uid, "person", number, ++depNumber);
        w.Ascii("END:VCARD\r\n");
    }
}

void VCardWriter::Business(const BusinessRecord& b) {
    CardWriter w(out_);
    const int number = ++businessNumber_;
    w.Ascii("BEGIN:VCARD\r\nVERSION:3.0\r\n");
    // An N with no name in it keeps the reader from seeing a person here, and the kind below makes
    // it a business whatever FN and ORG hold.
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
    // The numbers are guesses of bytes per person, dependent and business, in that order: 100
    // persons with 50 dependents in all and 20 businesses reserve 45000 + 12500 + 8000 = 65500
    // bytes. A guess too low costs a larger buffer later, not data.
    return WriteBook<VCardWriter>(book, 450, 250, 400);
}

} // namespace zuk::exchange
