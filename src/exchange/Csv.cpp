/*
 * Turns CSV text into address book records and back. Reading works on pieces: CsvReader::Feed
 * appends bytes to a CsvScanner, which finds rows and cells as offsets into its buffer, and
 * State::Row makes a record of each finished row for the RecordSink. The first readable row that
 * is not blank is the header, and MapHeader decides from it what each column means for all later
 * rows. A person is held back until a later row shows that its dependents are complete, so Finish
 * must follow the last piece. CsvWriter writes a fixed column order under header names that the
 * reader maps back to the same fields.
 */
#include "exchange/Csv.h"

#include "exchange/ImportInput.h"
#include "exchange/Utf8Out.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <optional>

namespace zuk::exchange {

// ---------------------------------------------------------------------------------------------
// Scanning rows

void CsvScanner::StartRow() {
    // From here until EndRow or Break the row is open, and its state lives in members rather than
    // locals, because Next may return NeedMore in the middle of a cell and go on from there in a
    // later call. The quote flags must be cleared here: a row that ends right after a closing
    // quote leaves afterQuote_ set.
    inRow_ = true;
    rowStart_ = pos_;
    cellStart_ = pos_;
    cells_.clear();
    breaks_ = 0;
    inQuotes_ = afterQuote_ = doubled_ = false;
}

// Stores offsets only, no text, so a cell costs no copy until CellBytes is asked for it. doubled_
// belongs to one cell and is reset for the next one.
void CsvScanner::PushCell(qsizetype end) {
    cells_.push_back({cellStart_, end, doubled_});
    doubled_ = false;
}

CsvScanner::Result CsvScanner::EndRow(qsizetype next, bool crEnded) {
    rowLine_ = line_;
    rowLines_ = breaks_ + 1;
    line_ += breaks_ + 1;
    pos_ = next;
    skipLf_ = crEnded;
    inRow_ = false;
    return Result::Row;
}

CsvScanner::Result CsvScanner::Break(const QString& problem) {
    problem_ = problem;
    rowLine_ = line_;
    rowLines_ = 1;
    inRow_ = false;
    cells_.clear();
    // again from the line after the row's first
    const char* b = buf_.constData();
    // Searches from the start of the row, so the buffer must still hold the whole open row.
    // Compact keeps to that by dropping nothing after rowStart_ while a row is open.
    for (qsizetype k = rowStart_; k < buf_.size(); ++k) {
        if (b[k] == '\n' || b[k] == '\r') {
            pos_ = k + 1;
            skipLf_ = b[k] == '\r';
            ++line_;
            return Result::Broken;
        }
    }
    pos_ = buf_.size();
    // line_ is not raised yet in this case; Next raises it when it finds the line feed that ends
    // the abandoned line.
    skipLine_ = true; // the line goes on in what comes next
    return Result::Broken;
}

// A resumable state machine. Each pass of the loop handles one step, in the order: between rows,
// inside quotes, after a closing quote, plain cell. It returns Row or Broken when a row is settled
// and NeedMore when the buffer runs out, with pos_ left where the next call continues. With atEnd
// set it returns End instead of NeedMore, and an unfinished last row is closed or reported as
// broken.
CsvScanner::Result CsvScanner::Next(bool atEnd) {
    while (true) {
        const char* b = buf_.constData();
        const qsizetype size = buf_.size();
        if (!inRow_) {
            // Still inside a line that Break abandoned: everything up to the line feed is thrown
            // away, over as many calls as it takes.
            if (skipLine_) {
                const void* nl = pos_ < size
                                     ? std::memchr(b + pos_, '\n', static_cast<size_t>(size - pos_))
                                     : nullptr;
                if (!nl) {
                    pos_ = size;
                    return atEnd ? Result::End : Result::NeedMore;
                }
                pos_ = static_cast<const char*>(nl) - b + 1;
                ++line_;
                skipLine_ = false;
            }
            if (skipLf_) {
                // The row before ended in a carriage return at the very end of the buffer. Without
                // waiting, a pair split between two pieces would leave its line feed to be read as
                // an empty row, and the line numbers after it would be one too high.
                if (pos_ >= size && !atEnd) {
                    return Result::NeedMore;
                }
                if (pos_ < size && b[pos_] == '\n') {
                    ++pos_;
                }
                skipLf_ = false;
            }
            if (pos_ >= size) {
                return atEnd ? Result::End : Result::NeedMore;
            }
            StartRow();
        }
        if (size - rowStart_ > MaxRowBytes) {
            return Break(QCoreApplication::translate("Csv", "a row longer than %1 MB")
                             .arg(MaxRowBytes >> 20));
        }
        if (inQuotes_) {
            const void* found = std::memchr(b + pos_, '"', static_cast<size_t>(size - pos_));
            const qsizetype q = found ? static_cast<const char*>(found) - b : size;
            // Counts just the stretch from pos_ to the quote or the end of the buffer. pos_ then
            // moves past that stretch, so a quoted cell that arrives in several pieces has each
            // line feed counted once.
            breaks_ += std::count(b + pos_, b + q, '\n');
            if (!found) {
                pos_ = size;
                if (atEnd) {
                    return Break(
                        QCoreApplication::translate("Csv", "a quote that is never closed"));
                }
                return Result::NeedMore;
            }
            // A quote as the last byte can close the cell or be the first half of a doubled one.
            // pos_ stays on it, so the next call finds the same quote again with its neighbour in
            // view. At the end of the input nothing can follow, and it is taken as the closing
            // quote.
            if (q + 1 >= size && !atEnd) {
                pos_ = q; // is it doubled?
                return Result::NeedMore;
            }
            // A doubled quote is only flagged here and both bytes stay in the buffer; CellBytes
            // makes one quote of them later.
            if (q + 1 < size && b[q + 1] == '"') {
                doubled_ = true;
                pos_ = q + 2;
                continue;
            }
            inQuotes_ = false;
            afterQuote_ = true;
            quoteEnd_ = q;
            pos_ = q + 1;
            continue;
        }
        if (afterQuote_) {
            // Blanks between the closing quote and the delimiter are skipped and do not become
            // part of the cell, which ends at quoteEnd_. A tab counts as such a blank unless it is
            // the delimiter, where skipping it would swallow the next cell's boundary.
            while (pos_ < size && (b[pos_] == ' ' || (b[pos_] == '\t' && delimiter_ != '\t'))) {
                ++pos_;
            }
            if (pos_ >= size) {
                if (!atEnd) {
                    return Result::NeedMore;
                }
                PushCell(quoteEnd_);
                return EndRow(size, false);
            }
            const char c = b[pos_];
            if (c == delimiter_) {
                PushCell(quoteEnd_);
                afterQuote_ = false;
                cellStart_ = ++pos_;
                continue;
            }
            if (c == '\r' || c == '\n') {
                PushCell(quoteEnd_);
                return EndRow(pos_ + 1, c == '\r');
            }
            return Break(QCoreApplication::translate(
                "Csv", "text after a closing quote (a quote out of place)"));
        }
        // A quote opens a quoted cell only as the cell's very first byte; in 5" pipe it is
        // ordinary text. cellStart_ moves past the quote so that the cell's range leaves it out.
        // When the buffer ends exactly at a delimiter, pos_ still equals cellStart_ on the next
        // call, so a quote at the head of the next piece is recognised too.
        if (pos_ == cellStart_ && pos_ < size && b[pos_] == '"') {
            inQuotes_ = true;
            cellStart_ = ++pos_;
            continue;
        }
        qsizetype i = pos_;
        while (i < size && b[i] != delimiter_ && b[i] != '\n' && b[i] != '\r') {
            ++i;
        }
        if (i >= size) {
            // What has been looked at holds no delimiter or line break, so the next call goes on
            // from here instead of scanning the cell again. At the end of the input the row needs
            // no line break: "a," gives two cells, the second one empty.
            pos_ = size;
            if (!atEnd) {
                return Result::NeedMore;
            }
            PushCell(size);
            return EndRow(size, false);
        }
        PushCell(i);
        if (b[i] == delimiter_) {
            cellStart_ = pos_ = i + 1;
            continue;
        }
        return EndRow(i + 1, b[i] == '\r');
    }
}

// For a cell without doubled quotes the result points straight into the buffer and owns nothing.
// It must be decoded or copied before the buffer changes, that is before the next Append or
// Compact. A cell with doubled quotes gets a copy of its own.
QByteArray CsvScanner::CellBytes(const Cell& cell) const {
    const QByteArray bytes =
        QByteArray::fromRawData(buf_.constData() + cell.begin, cell.end - cell.begin);
    if (!cell.doubled) {
        return bytes;
    }
    QByteArray out = bytes;
    out.replace("\"\"", "\"");
    return out;
}

void CsvScanner::Compact() {
    // An open row is kept from its start, because its cells still point into it and Break may have
    // to go back to its first line. Between rows everything before pos_ is finished.
    const qsizetype drop = inRow_ ? rowStart_ : pos_;
    // Moving the rest of the buffer costs time in proportion to its size, so it waits until 256 KB
    // can be dropped or the whole buffer is used up, when nothing has to move.
    if (drop == 0 || (drop < 256 * 1024 && drop < buf_.size())) {
        return; // not worth the move yet
    }
    buf_.remove(0, drop);
    pos_ -= drop;
    // Every stored offset has to shift together with the bytes, also those of the cells found so
    // far in an open row. Offsets left from a finished row may turn negative here; they are set
    // again before they are read.
    rowStart_ -= drop;
    cellStart_ -= drop;
    quoteEnd_ -= drop;
    for (Cell& cell : cells_) {
        cell.begin -= drop;
        cell.end -= drop;
    }
}

namespace {

// The delimiter the header line uses most, outside quotes: comma, semicolon or tab.
char DetectDelimiter(QByteArrayView line) {
    // Counts commas, semicolons and tabs in that order. A tie goes to the comma, and a semicolon
    // wins a tie with a tab, so a header of one column gives a comma. For Name;City;"Street, No"
    // the quoted comma is not counted, and two semicolons against none choose the semicolon. A
    // doubled quote flips the flag twice and changes nothing.
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            counts[0] += c == ',';
            counts[1] += c == ';';
            counts[2] += c == '\t';
        }
    }
    if (counts[1] > counts[0] && counts[1] >= counts[2]) {
        return ';';
    }
    if (counts[2] > counts[0] && counts[2] > counts[1]) {
        return '\t';
    }
    return ',';
}

// Characters that make a spreadsheet read a cell as a formula when they come first.
bool IsFormulaStart(QChar c) {
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// Apostrophes and then a formula start: the apostrophes one writes before such a text.
bool NeedsApostrophe(QStringView value) {
    // Leading apostrophes are looked through so that writing and reading undo each other. The text
    // '=x already looks like a protected =x, so it is written as ''=x and comes back with one
    // apostrophe. A text such as 'tis has no formula start behind the apostrophe and is left as it
    // is.
    qsizetype i = 0;
    while (i < value.size() && value[i] == QLatin1Char('\'')) {
        ++i;
    }
    return i < value.size() && IsFormulaStart(value[i]);
}

// The text a written cell stands for: one protecting apostrophe taken off.
void TakeOffApostrophe(QString& value) {
    // The test runs on the text behind the first apostrophe, which is exactly what the writer
    // would have protected: '+49 30 becomes +49 30, while 'tis keeps its apostrophe.
    if (value.startsWith(QLatin1Char('\'')) && NeedsApostrophe(QStringView(value).mid(1))) {
        value.remove(0, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Header names

enum class F : unsigned char {
    // Has to stay the first value, since a Column starts with it and a header no table knows is
    // left with it.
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
    Three,
    City,
    State,
    Zip,
    Country,
    AddressList,
    Email,
    Internet,
    Birthday,
    BirthYear,
    BirthMonth,
    BirthDay,
    Ssn,
    PlannerNotes,
    Spouse,
    SpouseName,
    Memo,
    Uid,
    PhoneSlot,
    PhoneSlotType,
    TypedPhone,
    AddressType,
    Formatted, // a whole address, one part on each line
    // Not a field: it sizes the arrays of State that are indexed by field, so new fields go before
    // it. A new field also has to be picked somewhere in Row, or its values are noted as left out.
    Count
};

// Whose address a column holds; Indexed: the address of its "Address N - Type" column.
enum class G : unsigned char { Generic, Home, Work, Other, Indexed };

struct Column {
    // The defaults describe a column nobody knows. They stay in place when MapHeader finds no
    // match, and Row then counts the column's values without decoding them.
    F field = F::Ignore;
    G group = G::Generic;
    int index = 0;     // the phone slot (PhoneSlot, PhoneSlotType) or address number (Indexed)
    QString phoneType; // TypedPhone
    QString header;
};

// The book's column a field fills, or what it is for a field of several columns (for the
// translation system: translated where it is shown).
const char* FieldName(F f) {
    switch (f) {
    case F::First:
        return "FirstName";
    case F::Middle:
        return "MiddleName";
    case F::Last:
        return "LastName";
    case F::FullName:
        return QT_TRANSLATE_NOOP("Csv", "the name");
    case F::Company:
        return "Company";
    case F::BusinessName:
        return "BusinessName";
    case F::Contact:
        return "ContactPerson";
    case F::Account:
        return "AccountNumber";
    case F::One:
        return "AddressOne";
    case F::Two:
    // The third line has no column in the book; Address joins it to the second, so notes about it
    // name that one.
    case F::Three:
        return "AddressTwo";
    case F::City:
        return "City";
    case F::State:
        return "State";
    case F::Zip:
        return "ZipCode";
    case F::Country:
        return "Country";
    case F::Email:
        return "Email";
    case F::Internet:
        return "Internet";
    case F::Birthday:
    case F::BirthYear:
    case F::BirthMonth:
    case F::BirthDay:
        return QT_TRANSLATE_NOOP("Csv", "the birthday");
    case F::Ssn:
        return "SSN";
    case F::PlannerNotes:
        return "PlannerNotes";
    case F::Memo:
        return "Memo";
    case F::Formatted:
        return QT_TRANSLATE_NOOP("Csv", "the address");
    default:
        return QT_TRANSLATE_NOOP("Csv", "the field");
    }
}

// Reduces a header to its letters and digits in lower case, so that spelling and punctuation do
// not matter: "E-mail 2 - Value" becomes email2value and "Straße (privat)" becomes straßeprivat.
// The keys of Names and TypedPhones have to be written in this form, or no header can match them.
// Accented letters are kept, which is why some words are listed with and without them.
QString Normalize(const QString& header) {
    QString key;
    for (const QChar c : header) {
        if (c.isLetterOrNumber()) {
            key += c.toLower();
        }
    }
    return key;
}

struct Name {
    F field;
    G group;
};

// Built once, on the first call. A key given twice would keep the meaning added last, because
// insert replaces. Several headers may share one field, for example email and email2; Pick then
// takes the first filled column in rank order and notes the differing rest.
const QHash<QString, Name>& Names() {
    static const QHash<QString, Name> names = [] {
        QHash<QString, Name> n;
        auto add = [&n](F f, G g, std::initializer_list<const char*> keys) {
            for (const char* key : keys) {
                n.insert(QString::fromUtf8(key), {f, g});
            }
        };
        const G gen = G::Generic, home = G::Home, work = G::Work, other = G::Other;
        add(F::Kind, gen, {"kind"});
        add(F::First, gen,
            {"firstname", "givenname", "first", "forename", "vorname", "prénom", "prenom"});
        add(F::Middle, gen,
            {"middlename", "additionalname", "middle", "othernames", "weiterevornamen"});
        add(F::Last, gen, {"lastname", "surname", "familyname", "last", "nachname", "nom"});
        add(F::FullName, gen, {"name", "fullname", "displayname", "anzeigename"});
        add(F::Company, gen,
            {"company", "companyname", "organization", "organisation", "organizationname",
             "organization1name", "org", "firma", "société", "societe"});
        add(F::BusinessName, gen, {"businessname"});
        add(F::Contact, gen, {"contactperson", "contact"});
        add(F::Account, gen, {"accountnumber"});
        add(F::One, gen,
            {"address1", "addressline1", "address", "street", "streetaddress", "street1", "straße",
             "strasse", "adresse"});
        add(F::Two, gen, {"address2", "addressline2", "street2", "extendedaddress"});
        add(F::Three, gen, {"address3", "addressline3", "street3"});
        add(F::City, gen, {"city", "town", "locality", "ort", "stadt", "ville"});
        add(F::State, gen, {"state", "region", "province", "stateprovince", "bundesland"});
        add(F::Zip, gen,
            {"postalcode", "postcode", "zip", "zipcode", "postleitzahl", "plz", "codepostal"});
        add(F::Country, gen, {"country", "countryregion", "land", "landregion", "pays"});
        add(F::One, home,
            {"homestreet", "homeaddress", "homeaddress1", "homeaddressstreet", "straßeprivat",
             "strasseprivat"});
        add(F::Two, home, {"homestreet2", "homeaddress2", "straßeprivat2", "strasseprivat2"});
        add(F::Three, home, {"homestreet3", "straßeprivat3", "strasseprivat3"});
        add(F::City, home, {"homecity", "ortprivat"});
        add(F::State, home,
            {"homestate", "homeregion", "homeprovince", "regionprivat", "bundeslandprivat"});
        add(F::Zip, home,
            {"homepostalcode", "homezipcode", "homezip", "homepostcode", "postleitzahlprivat"});
        add(F::Country, home,
            {"homecountry", "homecountryregion", "landregionprivat", "landprivat"});
        add(F::One, work,
            {"businessstreet", "workaddress", "workaddress1", "workstreet", "businessaddress",
             "officeaddress", "straßegeschäftlich", "strassegeschäftlich"});
        add(F::Two, work,
            {"businessstreet2", "workaddress2", "workstreet2", "straßegeschäftlich2",
             "strassegeschäftlich2"});
        add(F::Three, work,
            {"businessstreet3", "workaddress3", "straßegeschäftlich3", "strassegeschäftlich3"});
        add(F::City, work, {"businesscity", "workcity", "ortgeschäftlich"});
        add(F::State, work,
            {"businessstate", "workstate", "businessregion", "workregion", "regiongeschäftlich",
             "bundeslandgeschäftlich"});
        add(F::Zip, work,
            {"businesspostalcode", "workpostalcode", "workzipcode", "workzip", "businesszip",
             "businesszipcode", "postleitzahlgeschäftlich"});
        add(F::Country, work,
            {"businesscountry", "businesscountryregion", "workcountry", "landregiongeschäftlich",
             "landgeschäftlich"});
        add(F::One, other, {"otherstreet", "otheraddress", "straßeweitere"});
        add(F::Two, other, {"otherstreet2", "otheraddress2", "straßeweitere2"});
        add(F::Three, other, {"otherstreet3", "straßeweitere3"});
        add(F::City, other, {"othercity", "ortweitere"});
        add(F::State, other, {"otherstate", "otherregion", "regionweitere"});
        add(F::Zip, other, {"otherpostalcode", "otherzipcode", "otherzip", "postleitzahlweitere"});
        add(F::Country, other, {"othercountry", "othercountryregion", "landregionweitere"});
        add(F::AddressList, gen, {"includeinaddressreport"});
        add(F::Email, gen, {"email",
                            "emailaddress",
                            "email1",
                            "email1value",
                            "primaryemail",
                            "emailaddress1",
                            "mail",
                            "email2",
                            "email2address",
                            "email2value",
                            "email3",
                            "email3address",
                            "email3value",
                            "secondaryemail",
                            "alternateemail1",
                            "alternateemail2",
                            "emailadresse",
                            "email2adresse",
                            "email3adresse",
                            "courriel"});
        add(F::Internet, gen,
            {"webpage", "website", "web", "url", "homepage", "internet", "website1value",
             "website2value", "personalwebpage", "businesswebpage", "webpage1", "webpage2",
             "personalwebsite", "businesswebsite", "webseite", "persönlichewebseite"});
        // The key birthday also stands for the "Birth Day" header that CsvWriter writes, since
        // Normalize drops the blank. Such a cell holds a day number alone, and ParseBirth accepts
        // that form for this reason.
        add(F::Birthday, gen,
            {"birthday", "birthdate", "dateofbirth", "bday", "geburtstag", "birthdayday",
             "anniversaire", "datedenaissance"});
        add(F::BirthMonth, gen, {"birthmonth"});
        add(F::BirthYear, gen, {"birthyear"});
        add(F::Ssn, gen, {"ssn", "socialsecuritynumber"});
        add(F::PlannerNotes, gen, {"plannernotes"});
        add(F::Spouse, gen, {"spouse", "partner", "ehepartner"});
        add(F::SpouseName, gen, {"spousesname", "spousename"});
        add(F::Memo, gen, {"notes", "note", "memo", "comments", "notizen", "bemerkungen"});
        add(F::Uid, gen, {"uid"});
        return n;
    }();
    return names;
}

// Phone columns with a type of their own (an empty type: a phone of no type).
const QHash<QString, QString>& TypedPhones() {
    // Looked up before Names, so a bare "Home" or "Work" header means a phone number and a word
    // listed in both tables would be a phone.
    static const QHash<QString, QString> phones = [] {
        QHash<QString, QString> p;
        auto add = [&p](const char* type, std::initializer_list<const char*> keys) {
            for (const char* key : keys) {
                p.insert(QString::fromUtf8(key), QLatin1String(type));
            }
        };
        add("Home", {"homephone", "homephone2", "home", "homenumber", "telefonprivat",
                     "telefonprivat2", "homephonenumber"});
        add("Work", {"businessphone", "businessphone2", "workphone", "work", "officephone",
                     "worknumber", "companymainphone", "telefongeschäftlich",
                     "telefongeschäftlich2", "workphonenumber", "hauptnummerfirma"});
        add("Cellular", {"mobilephone", "mobile", "mobilenumber", "cellphone", "cell", "cellular",
                         "cellularnumber", "cellnumber", "mobiltelefon", "handy", "carphone",
                         "autotelefon", "mobilephonenumber"});
        add("Fax", {"fax", "homefax", "businessfax", "workfax", "faxnumber", "otherfax",
                    "faxprivat", "faxgeschäftlich", "weiteresfax"});
        add("Pager", {"pager", "pagernumber"});
        add("Modem", {"modem"});
        add("", {"phone", "telephone", "phonenumber", "primaryphone", "otherphone", "callback",
                 "assistantsphone", "radiophone", "isdn", "ttytddphone", "telex", "yahoophone",
                 "telefon", "weiterestelefon", "rückmeldung", "telefonassistent", "funkruf"});
        return p;
    }();
    return phones;
}

// Tries the numbered patterns first and the word tables after them. "Phone 2 - Type" becomes
// phone2type and gives PhoneSlotType with index 2; "Address 1 - City" gives City, Indexed, index
// 1. Plain "Address 1" has no part name behind the number, so it falls through to Names as the
// first address line. A header that matches nothing keeps the field Ignore.
Column MapHeader(const QString& header) {
    Column column;
    column.header = header.trimmed();
    const QString key = Normalize(header);
    static const QRegularExpression slot(QStringLiteral("^phone([0-9]+)(value|number)?$"));
    static const QRegularExpression slotType(QStringLiteral("^phone([0-9]+)(type|label)$"));
    static const QRegularExpression address(
        QStringLiteral("^address([0-9]+)(street|city|region|postalcode|country|"
                       "extendedaddress|type|label|formatted)$"));
    if (const auto m = slot.match(key); m.hasMatch()) {
        column.field = F::PhoneSlot;
        column.index = m.captured(1).toInt();
    } else if (const auto m2 = slotType.match(key); m2.hasMatch()) {
        column.field = F::PhoneSlotType;
        column.index = m2.captured(1).toInt();
    } else if (const auto m3 = address.match(key); m3.hasMatch()) {
        static const QHash<QString, F> parts = {
            {QStringLiteral("street"), F::One},         {QStringLiteral("extendedaddress"), F::Two},
            {QStringLiteral("city"), F::City},          {QStringLiteral("region"), F::State},
            {QStringLiteral("postalcode"), F::Zip},     {QStringLiteral("country"), F::Country},
            {QStringLiteral("type"), F::AddressType},   {QStringLiteral("label"), F::AddressType},
            {QStringLiteral("formatted"), F::Formatted}};
        column.field = parts.value(m3.captured(2));
        column.group = G::Indexed;
        column.index = m3.captured(1).toInt();
    } else if (const auto it = TypedPhones().constFind(key); it != TypedPhones().constEnd()) {
        column.field = F::TypedPhone;
        column.phoneType = *it;
    } else if (const auto n = Names().constFind(key); n != Names().constEnd()) {
        column.field = n->field;
        column.group = n->group;
    }
    return column;
}

// ---------------------------------------------------------------------------------------------
// Birthdays

struct Birth {
    // Any part may be missing: an empty month or year or a day of 0 means not given, and Birthday
    // fills month and year from their own columns.
    QString month;
    int day = 0;
    QString year;
};

// Accepts the ASCII digits only, not the digits of other scripts that QChar::isDigit also takes,
// and says false for an empty text.
bool AllDigits(QStringView v) {
    if (v.isEmpty()) {
        return false;
    }
    for (const QChar c : v) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// A birthday cell: a day alone (1 or 2 digits), 1980-04-12, --04-12, 4/12/1980 (12/4/1980
// when the first number cannot be a month), 1980/04/12, 12.04.1980, or with the month's name:
// 12 April 1980, April 12, 1980, 12-Apr-80. `empty` is set for the forms that mean no date.
std::optional<Birth> ParseBirth(const QString& value, bool* empty) {
    *empty = false;
    QString v = value.trimmed();
    // The T has to stand at position 8 or later, behind a 4-digit year, so 1980-04-12T00:00:00 and
    // 19800412T000000 are cut while a month name with a T in it is not.
    if (const qsizetype t = v.indexOf(QLatin1Char('T')); t >= 8 && AllDigits(v.first(4))) {
        v.truncate(t); // a time after an ISO date
    }
    if (v.isEmpty() || v == QLatin1String("0/0/00") || v == QLatin1String("00/00/0000") ||
        v == QLatin1String("0.0.00") || v == QLatin1String("0000-00-00")) {
        *empty = true;
        return std::nullopt;
    }
    Birth b;
    // Handled ahead of the general splitting to save its cost for long files. The result is final:
    // month 13 or day 0 fails here and is not tried in another form.
    if (v.size() == 10 && v.at(4) == QLatin1Char('-') && v.at(7) == QLatin1Char('-') &&
        AllDigits(QStringView(v).first(4)) && AllDigits(QStringView(v).sliced(5, 2)) &&
        AllDigits(QStringView(v).sliced(8, 2))) { // 1980-04-12, the commonest form
        const int month = QStringView(v).sliced(5, 2).toInt();
        b.day = QStringView(v).sliced(8, 2).toInt();
        if (month < 1 || month > 12 || b.day < 1 || b.day > 31) {
            return std::nullopt;
        }
        b.month = MonthName(month);
        b.year = v.first(4);
        return b;
    }
    // A day alone, with month and year left to their own columns. It has to come before the
    // splitting below, which refuses a single number.
    if (AllDigits(v) && v.size() <= 2) {
        b.day = v.toInt();
        return b;
    }
    if (AllDigits(v) && v.size() == 8) { // 19800412
        // Rewritten with dashes so that the three-part branch below reads it with the year first.
        v = v.first(4) + QLatin1Char('-') + v.mid(4, 2) + QLatin1Char('-') + v.mid(6);
    }
    int month = 0;
    if (v.startsWith(QLatin1String("--"))) {
        // One dash is kept as a mark that the year is missing: --04-12 becomes -04-12, which
        // splits into 04 and 12. The branch for two parts asks for that leading dash, so a bare
        // 04-12 is refused.
        v = QStringLiteral("-") + v.mid(2);
    }
    // the parts between blanks, commas, dots, slashes and dashes
    QStringList tokens;
    for (qsizetype i = 0; i < v.size();) {
        const auto separator = [&v](qsizetype k) {
            const QChar c = v.at(k);
            return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('.') ||
                   c == QLatin1Char('/') || c == QLatin1Char('-');
        };
        while (i < v.size() && separator(i)) {
            ++i;
        }
        const qsizetype start = i;
        while (i < v.size() && !separator(i)) {
            ++i;
        }
        if (i > start) {
            tokens << v.mid(start, i - start);
        }
    }
    const bool named =
        std::any_of(tokens.begin(), tokens.end(), [](const QString& t) { return !AllDigits(t); });
    // One word is allowed and it has to be a month. A number of three or more digits is the year;
    // otherwise the first number is the day and the next one the year. 12-Apr-80 gives day 12 and
    // year 80, April 1980 gives a year and no day, and a third number fails.
    if (named) {
        QStringList numbers;
        for (const QString& t : tokens) {
            if (AllDigits(t)) {
                numbers << t;
            } else if (month == 0) {
                month = MonthNumber(t);
                if (month == 0) {
                    return std::nullopt;
                }
            } else {
                return std::nullopt;
            }
        }
        for (const QString& n : numbers) {
            if (n.size() >= 3 || (b.day != 0 && b.year.isEmpty())) {
                if (!b.year.isEmpty()) {
                    return std::nullopt;
                }
                b.year = n;
            } else if (b.day == 0) {
                b.day = n.toInt();
            } else {
                return std::nullopt;
            }
        }
    } else if (v.startsWith(QLatin1Char('-')) && tokens.size() == 2) { // --04-12
        month = tokens.at(0).toInt();
        b.day = tokens.at(1).toInt();
    } else if (tokens.size() == 3) {
        const QString& a = tokens.at(0);
        const QString& m = tokens.at(1);
        const QString& c = tokens.at(2);
        // Dots mean the day comes first, so 04.12.1980 is 4 December. With slashes or dashes the
        // month comes first unless the first number is above 12: 4/12/1980 is 12 April, and
        // 25/12/1980 is 25 December.
        const bool dots = v.contains(QLatin1Char('.'));
        if (a.size() == 4) { // 1980-04-12, 1980/04/12
            b.year = a;
            month = m.toInt();
            b.day = c.toInt();
        } else if (dots || a.toInt() > 12) { // 12.04.1980, 25/12/1980
            b.day = a.toInt();
            month = m.toInt();
            b.year = c;
        } else { // 4/12/1980
            month = a.toInt();
            b.day = m.toInt();
            b.year = c;
        }
        if (b.year.size() != 2 && b.year.size() != 4) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // Day 0 is let through only with a month's name, where it means the day was not given. In the
    // forms made of numbers every part is expected. A number too long for toInt turns into 0 and
    // is refused here as a month or, in those forms, as a day.
    if (month < 1 || month > 12 || b.day < 0 || b.day > 31 || (b.day == 0 && !named)) {
        return std::nullopt;
    }
    b.month = MonthName(month);
    return b;
}

bool Truthy(const QString& value) {
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("yes") || v == QLatin1String("true") ||
           v == QLatin1String("y") || v == QLatin1String("x") || v == QLatin1String("-1");
}

// Tells the two uses of a spouse column apart: a yes or no, or an empty cell, names nobody, and
// anything else is taken as the spouse's name.
bool FlagLike(const QString& value) {
    static const QStringList flags = {QString(),
                                      QStringLiteral("0"),
                                      QStringLiteral("1"),
                                      QStringLiteral("-1"),
                                      QStringLiteral("yes"),
                                      QStringLiteral("no"),
                                      QStringLiteral("y"),
                                      QStringLiteral("n"),
                                      QStringLiteral("true"),
                                      QStringLiteral("false"),
                                      QStringLiteral("x")};
    return flags.contains(value.trimmed().toLower());
}

// The values some programs write in every row of a column that holds nothing of the contact
// ("Normal" sensitivity, "Unspecified" gender, "SMTP" e-mail type).
bool IsPlaceholder(const QByteArray& value) {
    // Compared byte for byte, with capitals, against the trimmed cell. Row asks this only for
    // columns it ignores, so that filler does not show up in the report as data that was lost.
    static const QByteArrayList placeholders = {"Normal", "Unspecified",  "False",
                                                "SMTP",   "* myContacts", "0/0/00"};
    return placeholders.contains(value);
}

// The values of a cell that holds several (" ::: " between them, or one on each line).
QStringList SplitValues(const QString& cell) {
    QStringList out;
    // Most cells hold one value and skip the regular expression. Blanks around the marks go with
    // the trimming: "a ::: b" gives a and b, and empty pieces are dropped.
    if (!cell.contains(QLatin1String(":::")) && !cell.contains(QLatin1Char('\n'))) {
        const QString v = cell.trimmed();
        if (!v.isEmpty()) {
            out << v;
        }
        return out;
    }
    static const QRegularExpression separators(QStringLiteral(":::|\\r?\\n"));
    for (const QString& part : cell.split(separators)) {
        const QString v = part.trimmed();
        if (!v.isEmpty()) {
            out << v;
        }
    }
    return out;
}

struct AddressParts {
    QString one, two, city, state, zip, country;
};

// "Street\nCity, ST 12345\nCountry" or "Street\n12345 City": the street lines, then the line
// with the postal code (the last line holding a digit, after the first), then the country.
// None when the lines cannot be told apart so.
std::optional<AddressParts> SplitFormattedAddress(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (const QString t = line.trimmed(); !t.isEmpty()) {
            lines << t;
        }
    }
    const auto hasDigit = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    };
    qsizetype at = lines.size() - 1;
    while (at > 0 && !hasDigit(lines.at(at))) {
        --at;
    }
    if (at < 1) {
        return std::nullopt;
    }
    AddressParts parts;
    const QStringList street = lines.mid(0, at);
    parts.one = street.value(0);
    parts.two = street.mid(1).join(QStringLiteral(", "));
    parts.country = lines.mid(at + 1).join(QStringLiteral(", "));
    QStringList words = lines.at(at).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto postal = [&hasDigit](const QString& w) {
        return hasDigit(w) && !w.endsWith(QLatin1Char(','));
    };
    // The size test leaves a line that is nothing but a code to the next branch, which takes it
    // and leaves the city empty. A word with a comma behind it is not a postal code, because the
    // comma belongs to the text around it.
    if (words.size() > 1 && postal(words.first())) {
        parts.zip = words.takeFirst(); // 80331 München
    } else if (!words.isEmpty() && postal(words.last())) {
        parts.zip = words.takeLast(); // Springfield, IL 62704; London SW1A 1AA
        // A code may be two words. In London SW1A 1AA the last word is taken first, and then SW1A
        // joins it, since it has a digit and is at most four characters long. The word before
        // 62704 is IL, without a digit, and stays for the state.
        if (words.size() > 1 && hasDigit(words.last()) && words.last().size() <= 4) {
            parts.zip = words.takeLast() + QLatin1Char(' ') + parts.zip;
        }
    } else {
        return std::nullopt;
    }
    QString rest = words.join(QLatin1Char(' '));
    if (const qsizetype comma = rest.lastIndexOf(QLatin1Char(',')); comma >= 0) {
        parts.city = rest.left(comma).trimmed();
        parts.state = rest.mid(comma + 1).trimmed();
    } else {
        parts.city = rest;
    }
    // With nothing before the comma the only name found has landed in the state; it is moved to
    // the city.
    if (parts.city.isEmpty() && !parts.state.isEmpty()) {
        std::swap(parts.city, parts.state);
    }
    return parts;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading records

struct CsvReader::State {
    // The reader keeps references to the sink and its notes and owns neither, so both have to
    // outlive it.
    explicit State(RecordSink& s) : sink(s), notes(s.Notes()) {}

    RecordSink& sink;
    ImportNotes& notes;
    CsvScanner scanner;
    bool delimiterKnown = false;
    bool headerRead = false;
    bool stopped = false;
    std::vector<Column> columns;
    // Column numbers by field, in the order of the file. It is filled once by Header and not
    // changed afterwards.
    std::array<std::vector<int>, static_cast<size_t>(F::Count)> byField;
    // the columns of each field in the order they are tried, for a person and a business;
    // worked out for each row where a column's address type is a cell of the row
    std::array<std::vector<int>, static_cast<size_t>(F::Count)> personOrder, businessOrder;
    // True for a field with at least one "Address N" column. The order of such a field depends on
    // cells of the current row, so Ordered has to sort it again for each row.
    std::array<bool, static_cast<size_t>(F::Count)> indexed{};
    std::vector<int> ignoredCounts;
    int extraCells = 0;
    int records = 0;

    // the row being made into a record
    std::vector<QString> values;
    std::vector<bool> used;
    QString where;
    bool business = false;

    // the last person, handed over when the next row is not one of its dependents
    std::optional<PersonRecord> person;
    QString personWhere;
    bool personMissing = false; // the rows above a dependent hold no person

    bool Pump(bool atEnd);
    bool Row();
    void Header();
    bool Flush();

    const QString& Value(int c) const { return values[static_cast<size_t>(c)]; }
    int Rank(int c) const;
    const std::vector<int>& Ordered(F f);
    QString Pick(F f, int* winner = nullptr);
    QString Joined(F f);
    QString Trimmed(F f) { return Pick(f).trimmed(); }
    QString FirstOf(F f, const QString& why);
    void NoteLeftOver(int c, const QString& why);
    std::vector<std::pair<int, Phone>> Phones();
    Birth Birthday();
    template <class R> void Address(R& r);
};

// Lower numbers are tried first. A person prefers the home address, then one of no kind, then
// work; a business prefers work, then one of no kind, then home; "other" comes last for both. A
// numbered address takes its kind from the type cell of the same number in this row, and counts as
// having no kind when that cell is empty.
int CsvReader::State::Rank(int c) const {
    const Column& column = columns[static_cast<size_t>(c)];
    G group = column.group;
    if (group == G::Indexed) {
        group = G::Generic;
        for (int t : byField[static_cast<size_t>(F::AddressType)]) {
            if (columns[static_cast<size_t>(t)].index == column.index) {
                const QString type = Value(t).toLower();
                if (type.contains(QLatin1String("home")) ||
                    type.contains(QLatin1String("privat"))) {
                    group = G::Home;
                } else if (type.contains(QLatin1String("work")) ||
                           type.contains(QLatin1String("business"))) {
                    group = G::Work;
                } else if (!type.trimmed().isEmpty()) {
                    group = G::Other;
                }
            }
        }
    }
    switch (group) {
    case G::Home:
        return business ? 2 : 0;
    case G::Work:
        return business ? 0 : 2;
    case G::Other:
        return 3;
    default:
        return 1;
    }
}

const std::vector<int>& CsvReader::State::Ordered(F f) {
    const auto i = static_cast<size_t>(f);
    // The result refers to a member that the next call for the same field may overwrite, so use it
    // up before calling again. `business` has to be right for the row by then, as it selects the
    // order.
    std::vector<int>& order = business ? businessOrder[i] : personOrder[i];
    if (!indexed[i]) {
        return order; // the same for every row
    }
    order = byField[i];
    // Stable, so that columns of equal rank keep the order of the file.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return Rank(a) < Rank(b); });
    return order;
}

void CsvReader::State::NoteLeftOver(int c, const QString& why) {
    notes.Add(ImportNotes::Kind::NotImported,
              QCoreApplication::translate("Csv", "column %1").arg(columns[size_t(c)].header), why,
              QStringLiteral("%1: \"%2\"").arg(where, Value(c).trimmed()));
}

// The first value of the field's columns, in the order of their rank; the other values that
// differ are noted.
QString CsvReader::State::Pick(F f, int* winner) {
    QString chosen;
    int chosenColumn = -1;
    for (int c : Ordered(f)) {
        // Every column of the field is marked, empty or not, because a value that is passed over
        // gets its own note here and must not be reported a second time at the end of Row.
        used[static_cast<size_t>(c)] = true;
        const QString v = Value(c).trimmed();
        if (v.isEmpty()) {
            continue;
        }
        if (chosenColumn < 0) {
            // Returned untrimmed; Trimmed is there for callers that want the blanks gone. The
            // comparison below ignores them, so a second column that merely repeats the value
            // makes no note. If all columns are empty the result is empty and the winner is -1.
            chosen = Value(c);
            chosenColumn = c;
        } else if (v != chosen.trimmed()) {
            NoteLeftOver(c,
                         QCoreApplication::translate("Csv", "left out: %1 was filled from %2 first")
                             .arg(QCoreApplication::translate("Csv", FieldName(f)),
                                  columns[size_t(chosenColumn)].header));
        }
    }
    if (winner) {
        *winner = chosenColumn;
    }
    return chosen;
}

// The first of the values in the field's chosen cell; the others are noted.
QString CsvReader::State::FirstOf(F f, const QString& why) {
    int column = -1;
    // Values in other columns have been noted by Pick already; the loop handles further values
    // inside the chosen cell. It does not run when Pick found nothing, so column is a real index
    // wherever it is used.
    const QStringList all = SplitValues(Pick(f, &column));
    for (qsizetype i = 1; i < all.size(); ++i) {
        notes.Add(
            ImportNotes::Kind::NotImported,
            QCoreApplication::translate("Csv", "column %1").arg(columns[size_t(column)].header),
            why, QStringLiteral("%1: \"%2\"").arg(where, all.at(i)));
    }
    return all.value(0);
}

// Every value of the field's columns, one on each line.
QString CsvReader::State::Joined(F f) {
    QString text;
    // Goes in file order without ranks, since every value is kept and none has to win.
    for (int c : byField[static_cast<size_t>(f)]) {
        used[static_cast<size_t>(c)] = true;
        if (!Value(c).trimmed().isEmpty()) {
            AppendMemoLine(text, Value(c));
        }
    }
    return text;
}

// Returns each number with the slot it asks for, or 0 for any free one; PlacePhones assigns them
// afterwards. A number in a typed column such as "Mobile" has no slot of its own.
std::vector<std::pair<int, Phone>> CsvReader::State::Phones() {
    std::vector<std::pair<int, Phone>> phones;
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column& column = columns[c];
        if (column.field != F::PhoneSlot && column.field != F::TypedPhone) {
            continue;
        }
        used[c] = true;
        QString type = column.phoneType;
        int slot = 0;
        if (column.field == F::PhoneSlot) {
            for (int t : byField[static_cast<size_t>(F::PhoneSlotType)]) {
                if (columns[static_cast<size_t>(t)].index == column.index) {
                    used[static_cast<size_t>(t)] = true;
                    type = PhoneTypeFromText(Value(t));
                }
            }
            // A file may number more phones than the book has slots; those ask for a free slot
            // like the typed ones.
            slot = column.index <= PhoneCount ? column.index : 0;
        }
        // With "111 ::: 222" in Phone 1, 111 asks for slot 1 and 222 for a free one, both with the
        // type of Phone 1.
        const QStringList numbers = SplitValues(values[c]);
        if (numbers.isEmpty() && slot > 0 && !type.isEmpty()) {
            phones.push_back({slot, Phone{QString(), type}}); // a type without a number
        }
        for (const QString& number : numbers) {
            phones.push_back({slot, Phone{number, type}});
            slot = 0; // more numbers of one cell go to free slots
        }
    }
    return phones;
}

// Reads the birthday cell first and lets the separate month and year columns fill what it left
// open. A row this program exported has 12 in "Birth Day", which gives the day alone, and April
// and 1980 come from their own columns.
Birth CsvReader::State::Birthday() {
    Birth birth;
    int column = -1;
    const QString text = Pick(F::Birthday, &column);
    if (column >= 0) {
        bool empty = false;
        if (const auto b = ParseBirth(text, &empty)) {
            birth = *b;
        } else if (!empty) {
            NoteLeftOver(column,
                         QCoreApplication::translate("Csv", "not a date this program reads"));
        }
    }
    // Picked even when the birthday cell has given a month, so that the column counts as used and
    // is not reported as a field without a place.
    const QString month = Trimmed(F::BirthMonth);
    if (birth.month.isEmpty()) {
        birth.month = month; // checked with the entry limits
    }
    const QString year = Trimmed(F::BirthYear);
    if (birth.year.isEmpty()) {
        birth.year = year;
    }
    return birth;
}

// Serves persons and businesses alike, as both records name these fields the same. The preference
// for home or work comes from `business`, which Row sets before it calls this.
template <class R> void CsvReader::State::Address(R& r) {
    int oneColumn = -1;
    r.addressOne = Pick(F::One, &oneColumn);
    r.addressTwo = Pick(F::Two);
    // the third street line of the first line's address joins the second
    for (int c : byField[static_cast<size_t>(F::Three)]) {
        used[static_cast<size_t>(c)] = true;
        const QString v = Value(c).trimmed();
        if (v.isEmpty()) {
            continue;
        }
        const Column& three = columns[static_cast<size_t>(c)];
        // The third line is joined only if it comes from the same address as the chosen first
        // line, by group and number. Joining the third line of a work address to a home street
        // would make up an address that does not exist.
        const bool same = oneColumn >= 0 && columns[size_t(oneColumn)].group == three.group &&
                          columns[size_t(oneColumn)].index == three.index;
        if (same) {
            r.addressTwo = r.addressTwo.isEmpty() ? v : r.addressTwo + QStringLiteral(", ") + v;
        } else {
            NoteLeftOver(
                c, QCoreApplication::translate("Csv", "left out: the address is another column's"));
        }
    }
    // a street of several lines: the first is the first address line
    if (const qsizetype nl = r.addressOne.indexOf(QLatin1Char('\n')); nl >= 0) {
        QString rest = r.addressOne.mid(nl + 1).trimmed();
        rest.replace(QRegularExpression(QStringLiteral("\\s*\\r?\\n\\s*")), QStringLiteral(", "));
        r.addressOne = r.addressOne.left(nl).trimmed();
        // The further lines of the street come before the second address column: "12 Main St" over
        // "Apt 4", with "Box 9" in the second column, gives "Apt 4, Box 9" as the second line.
        r.addressTwo = r.addressTwo.isEmpty() ? rest : rest + QStringLiteral(", ") + r.addressTwo;
    }
    r.city = Pick(F::City);
    r.state = Pick(F::State);
    r.zipCode = Trimmed(F::Zip);
    r.country = Pick(F::Country);
    for (int c : byField[static_cast<size_t>(F::AddressType)]) {
        // The type cells have served as ranks in Rank and have no place in the record; marking
        // them keeps them out of the leftovers.
        used[static_cast<size_t>(c)] = true;
    }
    // a layout with only the formatted address: its lines told apart, where they can be
    const bool none = (r.addressOne + r.addressTwo + r.city + r.state + r.zipCode + r.country)
                          .trimmed()
                          .isEmpty();
    if (!none) {
        for (int c : byField[static_cast<size_t>(F::Formatted)]) {
            used[static_cast<size_t>(c)] = true; // the same address as the columns above
        }
        return;
    }
    int formattedColumn = -1;
    const QString formatted = Pick(F::Formatted, &formattedColumn);
    if (formattedColumn < 0) {
        return;
    }
    if (const std::optional<AddressParts> parts = SplitFormattedAddress(formatted)) {
        r.addressOne = parts->one;
        r.addressTwo = parts->two;
        r.city = parts->city;
        r.state = parts->state;
        r.zipCode = parts->zip;
        r.country = parts->country;
    } else {
        notes.Add(ImportNotes::Kind::NotImported,
                  QCoreApplication::translate("Csv", "column %1")
                      .arg(columns[size_t(formattedColumn)].header),
                  QCoreApplication::translate("Csv", "left out: its street, city and postal code "
                                                     "could not be told apart"),
                  QStringLiteral("%1: \"%2\"")
                      .arg(where, formatted.trimmed().replace(
                                      QRegularExpression(QStringLiteral("\\s*\\r?\\n\\s*")),
                                      QStringLiteral(", "))));
    }
}

// Runs once and fixes the meaning of the columns for the rest of the file. A column without a name
// is given its number, counted from 1, so that notes can point to it.
void CsvReader::State::Header() {
    const std::vector<CsvScanner::Cell>& cells = scanner.Cells();
    for (const CsvScanner::Cell& cell : cells) {
        QString header = DecodeText(scanner.CellBytes(cell)).trimmed();
        if (header.isEmpty()) {
            header = QCoreApplication::translate("Csv", "number %1").arg(columns.size() + 1);
        }
        columns.push_back(MapHeader(header));
        byField[static_cast<size_t>(columns.back().field)].push_back(
            static_cast<int>(columns.size()) - 1);
    }
    // Has to come before the sorting below, because Rank reads the address type from values. The
    // empty texts make every numbered address count as one of no kind until a real row is read.
    values.assign(columns.size(), QString());
    for (size_t f = 0; f < byField.size(); ++f) {
        for (const bool forBusiness : {false, true}) {
            // Rank looks at `business`, so it is switched to work out both orders and set back
            // when the loop is done.
            business = forBusiness;
            std::vector<int>& order = forBusiness ? businessOrder[f] : personOrder[f];
            order = byField[f];
            std::stable_sort(order.begin(), order.end(),
                             [this](int a, int b) { return Rank(a) < Rank(b); });
        }
        for (int c : byField[f]) {
            indexed[f] = indexed[f] || columns[static_cast<size_t>(c)].group == G::Indexed;
        }
    }
    business = false;
    ignoredCounts.assign(columns.size(), 0);
    used.assign(columns.size(), false);
    headerRead = true;
}

// Hands the held person with its dependents to the sink. It does nothing when none is held, so it
// can be called before every row that is not a dependent. False means that the sink wants no more
// records.
bool CsvReader::State::Flush() {
    if (!person) {
        return true;
    }
    ++records;
    const bool ok = sink.Person(*person, personWhere);
    person.reset();
    return ok;
}

bool CsvReader::State::Row() {
    const std::vector<CsvScanner::Cell>& cells = scanner.Cells();
    bool any = false;
    for (const CsvScanner::Cell& cell : cells) {
        for (qsizetype i = cell.begin; i < cell.end && !any; ++i) {
            const char c = scanner.Buffer().at(i);
            any = c != ' ' && c != '\t';
        }
    }
    if (!any) {
        // Cells that are all empty count as blank too, so a row of nothing but delimiters is
        // passed over. The held person stays held, and dependents may follow below a blank line.
        // Blank lines above the header are passed over as well.
        return true; // a blank line
    }
    if (!headerRead) {
        Header();
        return true;
    }
    const qint64 line = scanner.RowLine();
    for (size_t c = 0; c < columns.size(); ++c) {
        used[c] = false;
        QString& value = values[c];
        if (c >= cells.size()) {
            // A row may have fewer cells than the header. The old text has to be cleared, or this
            // row would take over the value of the row before it.
            value.clear();
            continue;
        }
        const CsvScanner::Cell& cell = cells[c];
        if (columns[c].field == F::Ignore) {
            value.clear();
            const QByteArray bytes = scanner.CellBytes(cell).trimmed();
            if (!bytes.isEmpty() && !IsPlaceholder(bytes)) {
                ++ignoredCounts[c];
            }
            continue;
        }
        value = DecodeText(scanner.CellBytes(cell));
        TakeOffApostrophe(value);
    }
    for (size_t c = columns.size(); c < cells.size(); ++c) {
        if (cells[c].end > cells[c].begin) {
            ++extraCells;
        }
    }

    // what the row is
    const QString kind = Trimmed(F::Kind).toLower();
    // `business` still has the value of the row before at this point. That does no harm because
    // the name and company fields have no home or work columns, so their order is the same for
    // both kinds; a field with such columns must not be picked this early.
    QString first = Trimmed(F::First), middle = Trimmed(F::Middle), last = Trimmed(F::Last);
    const QString full = Trimmed(F::FullName);
    if (first.isEmpty() && middle.isEmpty() && last.isEmpty() && !full.isEmpty()) {
        // The last word becomes the last name: "Anna Maria Schmidt" gives Anna Maria and Schmidt.
        // A single word is taken as the first name. The full name is used only when none of the
        // three name columns has a value.
        const qsizetype space = full.lastIndexOf(QLatin1Char(' '));
        first = space < 0 ? full : full.left(space).trimmed();
        last = space < 0 ? QString() : full.mid(space + 1);
    }
    const QString company = Pick(F::Company);
    const QString businessName = Pick(F::BusinessName);
    const bool hasName = !first.isEmpty() || !middle.isEmpty() || !last.isEmpty();
    const QString name = DisplayName(first, middle, last).isEmpty()
                             ? (businessName.isEmpty() ? company : businessName).trimmed()
                             : DisplayName(first, middle, last);
    where =
        name.isEmpty()
            ? QCoreApplication::translate("Csv", "Line %1").arg(line)
            : QCoreApplication::translate("Csv", "Line %1 (%2)").arg(QString::number(line), name);

    const bool dependent = kind == QLatin1String("dependent");
    // Without a kind column the cells decide: a company and no personal name make a business,
    // while a name together with a company makes a person who has that company.
    business = kind == QLatin1String("business") ||
               (kind.isEmpty() && !hasName && !(company + businessName).trimmed().isEmpty());
    if (!dependent && !business && !kind.isEmpty() && kind != QLatin1String("person")) {
        notes.Skip(where, QCoreApplication::translate(
                              "Csv", "kind \"%1\" is not Person, Business or Dependent, "
                                     "row left out")
                              .arg(Trimmed(F::Kind)));
        // The person above is complete and goes out now. With personMissing set, dependents below
        // this row are left out instead of being added to that earlier person, whose family they
        // are not.
        if (!Flush()) {
            return false;
        }
        personMissing = true;
        return true;
    }
    if (dependent) {
        if (!person) {
            notes.Skip(where,
                       personMissing
                           ? QCoreApplication::translate("Csv", "a dependent whose person row was "
                                                                "left out")
                           : QCoreApplication::translate("Csv", "a dependent without a person row "
                                                                "above it"));
            return true;
        }
    } else if (!Flush()) {
        return false;
    }

    const Birth birth = Birthday();
    const QString memo = Joined(F::Memo);
    const QString uid = Trimmed(F::Uid);
    if (dependent) {
        DependentRecord d;
        d.firstName = first;
        d.middleName = middle;
        d.lastName = last;
        d.spouse = Truthy(Pick(F::Spouse));
        d.birthMonth = birth.month;
        d.birthDate = birth.day;
        d.birthYear = birth.year;
        d.ssn = Trimmed(F::Ssn);
        d.memo = memo;
        d.uid = uid;
        person->dependents.push_back(std::move(d));
    } else if (business) {
        BusinessRecord b;
        b.businessName = businessName.isEmpty() ? company : businessName;
        b.contactPerson = Pick(F::Contact);
        if (b.contactPerson.isEmpty() && hasName) {
            b.contactPerson = DisplayName(first, middle, last);
        }
        b.accountNumber = Pick(F::Account);
        Address(b);
        const QString list = Trimmed(F::AddressList);
        // An empty cell, or a file without this column, means yes; only a filled cell that is not
        // some form of yes turns it off.
        b.addressList = list.isEmpty() || Truthy(list);
        // The memo goes in before PlacePhones is handed it; an assignment afterwards would
        // overwrite whatever that call adds.
        b.memo = memo;
        PlacePhones(Phones(), b.phones, b.memo, where, notes);
        b.email = FirstOf(F::Email, QCoreApplication::translate(
                                        "Csv", "left out: the book keeps one e-mail address"));
        b.internet =
            FirstOf(F::Internet,
                    QCoreApplication::translate("Csv", "left out: the book keeps one web address"));
        b.plannerNotes = Pick(F::PlannerNotes);
        b.uid = uid;
        if (b.businessName.trimmed().isEmpty()) {
            notes.Skip(where, QCoreApplication::translate("Csv", "no name, row left out"));
            personMissing = true;
            return true;
        }
        personMissing = false;
        ++records;
        if (!sink.Business(b, where)) {
            return false;
        }
    } else {
        if (!hasName) {
            notes.Skip(where, QCoreApplication::translate("Csv", "no name, row left out"));
            personMissing = true;
            return true;
        }
        PersonRecord p;
        p.firstName = first;
        p.middleName = middle;
        p.lastName = last;
        Address(p);
        const QString list = Trimmed(F::AddressList);
        p.addressList = list.isEmpty() || Truthy(list);
        p.memo = memo;
        PlacePhones(Phones(), p.phones, p.memo, where, notes);
        p.company = company.isEmpty() ? businessName : company;
        p.birthMonth = birth.month;
        p.birthDate = birth.day;
        p.birthYear = birth.year;
        p.ssn = Trimmed(F::Ssn);
        p.email = FirstOf(F::Email, QCoreApplication::translate(
                                        "Csv", "left out: the book keeps one e-mail address"));
        p.internet =
            FirstOf(F::Internet,
                    QCoreApplication::translate("Csv", "left out: the book keeps one web address"));
        p.plannerNotes = Pick(F::PlannerNotes);
        p.uid = uid;
        // a spouse named in the row becomes the person's spouse among the dependents
        for (F f : {F::Spouse, F::SpouseName}) {
            for (int c : byField[static_cast<size_t>(f)]) {
                used[static_cast<size_t>(c)] = true;
                const QString spouse = Value(c).trimmed();
                // Passes over an empty cell or a mere yes or no and tries the next column. The
                // first real name ends the search, so a person row adds one spouse at most, ahead
                // of any dependents from the rows below.
                if (FlagLike(spouse)) {
                    continue;
                }
                DependentRecord d;
                d.spouse = true;
                const qsizetype space = spouse.lastIndexOf(QLatin1Char(' '));
                d.firstName = space < 0 ? spouse : spouse.left(space).trimmed();
                d.lastName = space < 0 ? QString() : spouse.mid(space + 1);
                p.dependents.push_back(std::move(d));
                break;
            }
            if (!p.dependents.empty()) {
                break;
            }
        }
        // Kept here instead of going to the sink, since the rows below may add dependents.
        // personWhere is kept with it because `where` changes with each row.
        person = std::move(p);
        personWhere = where;
        personMissing = false;
    }
    // what the row holds that has no place in a record of its kind
    for (size_t c = 0; c < columns.size(); ++c) {
        // The name and kind columns are left out of this check because the steps above have read
        // them to decide what the row is.
        if (!used[c] && columns[c].field != F::Ignore && !values[c].trimmed().isEmpty() &&
            columns[c].field != F::Kind && columns[c].field != F::FullName &&
            columns[c].field != F::First && columns[c].field != F::Middle &&
            columns[c].field != F::Last) {
            NoteLeftOver(
                static_cast<int>(c),
                dependent
                    ? QCoreApplication::translate("Csv", "left out: no such field for a dependent")
                : business
                    ? QCoreApplication::translate("Csv", "left out: no such field for a business")
                    : QCoreApplication::translate("Csv", "left out: no such field for a person"));
        }
    }
    return true;
}

// Runs the scanner over all that is buffered and returns when it needs more. False means the sink
// stopped the import; `stopped` keeps that answer for later calls, so nothing is handed over after
// it.
bool CsvReader::State::Pump(bool atEnd) {
    if (stopped) {
        return false;
    }
    if (!delimiterKnown) {
        const QByteArray& buf = scanner.Buffer();
        const qsizetype nl = buf.indexOf('\n');
        // The delimiter is judged on the whole first line, because half a line could give the
        // wrong count. The wait ends at 1 MB, so that input without any line feed is not collected
        // without limit just for this.
        if (nl < 0 && !atEnd && buf.size() < 1024 * 1024) {
            return true; // the header line is not all there yet
        }
        scanner.SetDelimiter(DetectDelimiter(QByteArrayView(buf).first(nl < 0 ? buf.size() : nl)));
        delimiterKnown = true;
    }
    while (true) {
        switch (scanner.Next(atEnd)) {
        case CsvScanner::Result::Row:
            if (!Row()) {
                stopped = true;
                return false;
            }
            break;
        case CsvScanner::Result::Broken:
            // what the row was is not known: the dependents below it are left out too
            notes.Skip(
                QCoreApplication::translate("Csv", "Line %1").arg(scanner.RowLine()),
                QCoreApplication::translate("Csv", "%1, row left out").arg(scanner.Problem()));
            if (!Flush()) {
                stopped = true;
                return false;
            }
            // The person above is already handed over, so the dependents below this line are
            // skipped with the reason that their person row was left out.
            personMissing = true;
            break;
        case CsvScanner::Result::NeedMore:
        case CsvScanner::Result::End:
            // Done only here, when no cell of a finished row is in use any more, because it moves
            // the bytes that the cells point to.
            scanner.Compact();
            return true;
        }
    }
}

CsvReader::CsvReader(RecordSink& sink) : d_(std::make_unique<State>(sink)) {}

// Defined here, where State is a complete type, as the unique_ptr needs that to delete it.
CsvReader::~CsvReader() = default;

bool CsvReader::Feed(QByteArrayView bytes) {
    // The bytes are appended even after a stop, but Pump then returns false without reading them.
    // Callers should end at the first false.
    d_->scanner.Append(bytes);
    return d_->Pump(false);
}

bool CsvReader::Finish() {
    // Pump(true) closes a last row that has no line break, and Flush hands over the last person,
    // for whom no further row will come. The totals below are added only when the sink took
    // everything.
    if (!d_->Pump(true) || !d_->Flush()) {
        return false;
    }
    for (size_t c = 0; c < d_->columns.size(); ++c) {
        if (d_->ignoredCounts[c] > 0) {
            d_->notes.Add(
                ImportNotes::Kind::Ignored,
                QCoreApplication::translate("Csv", "column %1").arg(d_->columns[c].header),
                QString(), QString(), d_->ignoredCounts[c]);
        }
    }
    if (d_->extraCells > 0) {
        d_->notes.Add(
            ImportNotes::Kind::NotImported,
            QCoreApplication::translate("Csv", "cells past the last column"),
            QCoreApplication::translate("Csv", "left out: the header row names no column for them"),
            QString(), d_->extraCells);
    }
    return true;
}

// Counts persons and businesses, not dependents. A person counts when it is handed over, so
// between calls the number may be one behind the rows read.
int CsvReader::Records() const {
    return d_->records;
}

qint64 CsvReader::Line() const {
    return d_->scanner.RowLine();
}

ReadResult ReadCsv(const QByteArray& data) {
    return ReadWhole<CsvReader>(data);
}

// Plain rows of text, with no header, and with the scanner's default delimiter instead of a
// detected one. All input is there at once, so NeedMore cannot come back. Broken rows are passed
// over, and protecting apostrophes stay in the text.
std::vector<QStringList> ParseCsvRows(const QString& text) {
    CsvScanner scanner;
    scanner.Append(text.toUtf8());
    std::vector<QStringList> rows;
    while (true) {
        const CsvScanner::Result r = scanner.Next(true);
        if (r == CsvScanner::Result::End) {
            break;
        }
        if (r != CsvScanner::Result::Row) {
            continue;
        }
        QStringList row;
        for (const CsvScanner::Cell& cell : scanner.Cells()) {
            row << QString::fromUtf8(scanner.CellBytes(cell));
        }
        // Unlike in the reader, a row of several empty cells is kept; just a single empty cell
        // counts as a blank line.
        if (row.size() == 1 && row.front().isEmpty()) {
            continue; // a blank line
        }
        rows.push_back(row);
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// A quote, comma or line break anywhere, or white space first or last.
bool NeedsQuotes(QStringView value) {
    // White space at either end is quoted so that it stays visibly part of the value. For plain
    // ASCII ends a quick comparison does, covering the blank and the characters from tab to
    // carriage return; the regular expression runs only if the first or last character is beyond
    // ASCII.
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

// The order has to match the cells that Person and Business write: 15 columns, two for each phone,
// then 10 more. Each name also has to be one that MapHeader knows, or the program could not read
// its own export. "Phone 1 Type", for instance, comes back as the type of slot 1.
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
    // Writes the separator before each cell except the first, so a row has no comma at its end.
    // The text goes straight to the sink without an intermediate string. Apostrophe and quotes
    // follow the same rules as in CsvField, and a change to one needs the same change in the
    // other. The apostrophe goes inside the quotes, since it is part of the cell's text.
    void Cell(QStringView value) {
        if (!first_) {
            out.Byte(',');
        }
        first_ = false;
        const bool apostrophe = !value.isEmpty() && NeedsApostrophe(value);
        if (!NeedsQuotes(value)) {
            if (apostrophe) {
                out.Byte('\'');
            }
            out.Utf8(value);
            return;
        }
        out.Byte('"');
        if (apostrophe) {
            out.Byte('\'');
        }
        // Each quote is written twice, which the scanner reads back as one: 5", long becomes "5"",
        // long".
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
        // The empty cell puts out the separator, and the digits follow directly, as a number never
        // needs quotes. Day 0 means not given and leaves the cell empty.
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
        // The same writer goes on with the next row, as Person does for the dependents, so the
        // next cell must again start without a comma.
        first_ = true;
    }

    Utf8Sink& out;

private:
    bool first_ = true;
};

} // namespace

QString CsvField(const QString& value) {
    // The quotes are decided on the value without its apostrophe. A text that starts with a tab
    // gets both, because the tab is a formula start and white space at the edge.
    const QString text = NeedsApostrophe(value) ? QLatin1Char('\'') + value : value;
    if (!NeedsQuotes(value)) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The header is written at once, so even a book without records gives a file with its column
// names.
CsvWriter::CsvWriter(qsizetype reserve) : out_(reserve) {
    RowWriter w(out_);
    for (const QString& name : Header()) {
        w.Cell(name);
    }
    w.EndRow();
}

// One row for the person and one for each dependent directly below it. The reader relies on that
// order, as it gives a dependent to the last person above it.
void CsvWriter::Person(const PersonRecord& p) {
    RowWriter w(out_);
    w.Cells({u"Person", p.firstName, p.middleName, p.lastName, p.company});
    // Business name, contact person and account number, which a person does not have. Skipped
    // columns are written as empty cells so that those after them stay under their headers.
    w.Empty(3);
    w.Cells({p.addressOne, p.addressTwo, p.city, p.state, p.zipCode, p.country});
    w.Flag(p.addressList);
    w.Phones(p.phones);
    w.Cells({p.email, p.internet, p.birthMonth});
    w.Day(p.birthDate);
    w.Cells({p.birthYear, p.ssn, p.plannerNotes});
    // The spouse column stays empty in a person row, because the spouse is written as a dependent
    // of its own; a name here would be read back as a second one.
    w.Empty(1);
    w.Cells({p.memo, p.uid});
    w.EndRow();
    for (const DependentRecord& d : p.dependents) {
        w.Cells({u"Dependent", d.firstName, d.middleName, d.lastName});
        // The 11 columns from Company to Include in Address Report, the phone columns, then e-mail
        // and web page. This count has to change with the header, or the values after it land in
        // the wrong columns.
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

// The name goes into the Business Name column and the four before it, from first name to company,
// stay empty. The Kind cell tells the reader what the row is, so it need not be guessed from the
// names.
void CsvWriter::Business(const BusinessRecord& b) {
    RowWriter w(out_);
    w.Cell(u"Business");
    w.Empty(4);
    w.Cells({b.businessName, b.contactPerson, b.accountNumber, b.addressOne, b.addressTwo, b.city,
             b.state, b.zipCode, b.country});
    w.Flag(b.addressList);
    w.Phones(b.phones);
    w.Cells({b.email, b.internet});
    // Birth month, day and year and the SSN; the single empty cell after the planner notes is the
    // spouse column. With these gaps the row has as many cells as a person's.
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
