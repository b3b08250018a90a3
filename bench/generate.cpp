// Writes a deterministic address book into a new directory, and the same persons as CSV and
// vCard 3.0 files. Usage: zuk-generate DIR [--persons N] [--businesses N] [--dependents N]
#include "data/Database.h"
#include "data/NewBook.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTextStream>
#include <cstdint>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// A small fixed generator, so every machine writes the same book.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    // A SplitMix64 step: the state only moves by a fixed amount, wrapping at 64 bits, and the
    // shifts and multiplications scramble a copy of it. The sequence therefore depends on nothing
    // but the seed and the number of calls made so far.
    uint64_t Next() {
        s_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be above zero, since the remainder by zero is undefined.
    int Below(int n) { return int(Next() % uint64_t(n)); }
    // The list's length comes from its array type, so a longer or shorter list needs no change
    // here. It does change what the same seed picks, as does reordering a list.
    template <size_t N> const char* Pick(const char* const (&list)[N]) { return list[Below(N)]; }

private:
    uint64_t s_;
};

const char* const FirstNames[] = {
    "James",   "Mary",    "Robert",    "Patricia", "John",     "Jennifer", "Michael",
    "Linda",   "David",   "Elizabeth", "William",  "Barbara",  "Richard",  "Susan",
    "Joseph",  "Jessica", "Thomas",    "Sarah",    "Charles",  "Karen",    "Christopher",
    "Lisa",    "Daniel",  "Nancy",     "Matthew",  "Betty",    "Anthony",  "Margaret",
    "Mark",    "Sandra",  "Donald",    "Ashley",   "Steven",   "Kimberly", "Paul",
    "Emily",   "Andrew",  "Donna",     "Joshua",   "Michelle", "Kenneth",  "Carol",
    "Kevin",   "Amanda",  "Brian",     "Dorothy",  "George",   "Melissa",  "Timothy",
    "Deborah", "Ronald",  "Stephanie", "Edward",   "Rebecca",  "Jason",    "Sharon",
    "Jeffrey", "Laura",   "Ryan",      "Cynthia",  "Jacob",    "Kathleen", "Gary",
    "Amy"};
const char* const LastNames[] = {
    "Abernathy", "Adams",     "Baker",      "Bennett",    "Castellano", "Campbell", "Carter",
    "Dalton",    "Davis",     "Edwards",    "Evans",      "Fitzgerald", "Foster",   "Garcia",
    "Gonzalez",  "Harrison",  "Hughes",     "Ingram",     "Irwin",      "Jackson",  "Jenkins",
    "Kowalski",  "Kennedy",   "Lambert",    "Lopez",      "Martinez",   "Mitchell", "Nakamura",
    "Nelson",    "O'Brien",   "Ortiz",      "Patterson",  "Peterson",   "Quinn",    "Quintero",
    "Robinson",  "Rodriguez", "Sanders",    "Schneider",  "Thompson",   "Turner",   "Underwood",
    "Usher",     "Vasquez",   "Vaughn",     "Washington", "Williams",   "Xavier",   "Young",
    "Yamamoto",  "Zimmerman", "Zhang",      "Brennan",    "Delacroix",  "Hoffmann", "Lindqvist",
    "MacKenzie", "Novak",     "Pellegrino", "Rasmussen",  "Sullivan",   "Tanaka",   "Whitfield"};
const char* const Streets[] = {"Orchard Lane",    "Harbor View Rd", "Maple Avenue",   "Elm Street",
                               "Oak Ridge Drive", "Cedar Court",    "Willow Way",     "Pine Street",
                               "Lakeshore Blvd",  "Hillcrest Road", "Sunset Terrace", "Main St"};
const char* const Cities[] = {"Springfield", "Portland",   "Madison",   "Georgetown", "Franklin",
                              "Greenville",  "Bristol",    "Clinton",   "Fairview",   "Salem",
                              "Ashland",     "Burlington", "Riverside", "Milford",    "Oxford"};
const char* const States[] = {"IL", "ME", "WI", "TX", "TN", "SC", "CT", "MA",
                              "OR", "NH", "OH", "VT", "CA", "NY", "PA", "WA"};
// "Home" must stay first: MakePerson gives it to the first number and draws later types from
// positions 1 to 5. The CSV and vCard code compares these exact words.
const char* const PhoneTypes[] = {"Home", "Work", "Cellular", "Fax", "Pager", "Other"};
// Calendar order matters here, because MonthNumber turns a position into a month number.
const char* const Months[] = {"January",   "February", "March",    "April",
                              "May",       "June",     "July",     "August",
                              "September", "October",  "November", "December"};
const char* const Companies[] = {"Brightwell Insurance",  "Castellano Boats",    "Northgate Supply",
                                 "Summit Dental Group",   "Riverbend Bakery",    "Apex Logistics",
                                 "Greenleaf Landscaping", "Harbor Light Realty", ""};
const char* const BusinessWords[] = {"Acme",     "Pioneer",   "Keystone",   "Liberty",
                                     "Heritage", "Evergreen", "Blue Ridge", "Silverline",
                                     "Crescent", "Union"};
const char* const BusinessKinds[] = {
    "Hardware", "Plumbing", "Dental Care", "Auto Repair",       "Insurance Agency",
    "Pharmacy", "Bakery",   "Law Office",  "Veterinary Clinic", "Electric Co."};
// Some of these hold commas or semicolons, so Csv has to quote them and Vc has to escape them.
const char* const Memos[] = {
    "Prefers calls after 6 pm. Sends a card every December; remember to write back.",
    "Met at the neighbourhood association picnic. Likes gardening and old films.",
    "Allergic to peanuts. Birthday dinner usually at the Italian place on Main.",
    "Moved here from out of state last spring. Two dogs, both very friendly.",
    "Owes us a casserole dish. Book club on Tuesdays, choir on Thursdays.",
    "Retired teacher; volunteers at the library. Ask about the grandchildren."};

// One generated person, filled once by MakePerson and then written three times: as a database row,
// a CSV line and a vCard. phone[k] and type[k] belong together, and unused slots stay empty.
struct Person {
    int id;
    std::string first, middle, last, addr1, addr2, city, state, zip, country;
    int addressList;
    std::string phone[6], type[6];
    std::string company, month;
    int day;
    std::string year, ssn, email, internet, notes, memo;
};

// Returns text, not a number, so leading zeros survive, as in the zip code "00417". Each digit
// takes one draw.
std::string Digits(Rng& r, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += char('0' + r.Below(10));
    }
    return s;
}
// The area code runs from 200 to 999, so a result such as "(312) 555-0199" is always 14 characters
// and fits the buffer.
std::string Phone(Rng& r) {
    const int area = 200 + r.Below(800);
    char text[32];
    std::snprintf(text, sizeof text, "(%d) 555-%s", area, Digits(r, 4).c_str());
    return text;
}
std::string Lower(std::string s) {
    for (char& c : s) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast to unsigned char first.
        c = char(std::tolower(static_cast<unsigned char>(c)));
        // Apostrophes and spaces would not suit the mail and web addresses built from names:
        // "O'Brien" becomes "o.brien".
        if (c == '\'' || c == ' ') {
            c = '.';
        }
    }
    return s;
}

// Draws every field from the shared generator in a fixed order. Some branches draw more numbers
// than others, so adding, removing or moving a draw changes all the fields and persons that
// follow.
Person MakePerson(Rng& r, int id) {
    Person p;
    p.id = id;
    p.first = r.Pick(FirstNames);
    // Two persons in three get an initial from A to Z, which costs a second draw.
    p.middle = r.Below(3) == 0 ? "" : std::string(1, char('A' + r.Below(26)));
    p.last = r.Pick(LastNames);
    p.addr1 = std::to_string(1 + r.Below(9999)) + " " + r.Pick(Streets);
    p.addr2 =
        r.Below(5) == 0 ? "Apt " + std::to_string(1 + r.Below(40)) + char('A' + r.Below(6)) : "";
    p.city = r.Pick(Cities);
    p.state = r.Pick(States);
    p.zip = Digits(r, 5);
    p.country = r.Below(20) == 0 ? "Canada" : "";
    // About one person in ten is left out of the address list with 0; the others get 1.
    p.addressList = r.Below(10) == 0 ? 0 : 1;
    const int phones = 1 + r.Below(3);
    // One to three numbers. The first is always Home and the later ones never are, but two later
    // ones can share a type, such as Work twice.
    for (int k = 0; k < phones; ++k) {
        p.phone[k] = Phone(r);
        p.type[k] = PhoneTypes[k == 0 ? 0 : 1 + r.Below(5)];
    }
    p.company = r.Pick(Companies);
    p.month = r.Pick(Months);
    // Stops at 28 so that the day exists in whichever month was drawn, February included.
    p.day = 1 + r.Below(28);
    p.year = std::to_string(1930 + r.Below(75));
    p.ssn = Digits(r, 9); // the book keeps the nine digits
    p.email = Lower(p.first) + "." + Lower(p.last) + std::to_string(id) + "@example.org";
    p.internet =
        r.Below(4) == 0 ? "www." + Lower(p.last) + std::to_string(id) + ".example.com" : "";
    p.notes = r.Below(4) == 0 ? "Call about the reunion" : "";
    // Depends on the id, not on a draw, so exactly the ids divisible by 3 have a memo, and only
    // they use up a number for Pick.
    p.memo = id % 3 == 0 ? r.Pick(Memos) : "";
    return p;
}

QVariant Text(const std::string& s) {
    return QString::fromStdString(s);
}

// Runs one prepared INSERT with a new set of values, matched to the question marks by position. On
// failure it prints SQLite's message and returns false, upon which main exits before its Commit.
bool Run(zuk::Database& db, sqlite3_stmt* stmt, const QVariantList& values) {
    zuk::Error error;
    // SQLite refuses to bind to a statement that has been stepped and not reset, so this must come
    // before Bind. On the first row it does nothing.
    sqlite3_reset(stmt);
    if (!zuk::Database::Bind(stmt, values, &error) || sqlite3_step(stmt) != SQLITE_DONE) {
        std::fprintf(stderr, "zuk-generate: %s\n", sqlite3_errmsg(db.Handle()));
        return false;
    }
    return true;
}

// Quotes a field only if it holds a comma, a quote or a newline, and doubles the quotes inside: 5"
// pipe, new becomes "5"" pipe, new".
std::string Csv(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) {
        return s;
    }
    std::string out = "\"";
    for (char c : s) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}
// Puts a backslash before commas, semicolons and backslashes. In a vCard a bare semicolon
// separates the parts of N and ADR, so an unescaped one would shift the parts after it.
std::string Vc(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ',' || c == ';' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// Position in Months plus one: "March" is at index 2 and gives 3. A name not in the list gives 1,
// but MakePerson takes its months from that same list.
int MonthNumber(const std::string& m) {
    for (int i = 0; i < 12; ++i) {
        if (m == Months[i]) {
            return i + 1;
        }
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zuk-generate DIR [--persons N] [--businesses N] "
                             "[--dependents N]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    int persons = 32767, businesses = 32767, dependents = 50000;
    // Options are read as name and value pairs, hence the step of two. An unknown name exits with
    // 2 before anything is created on disk.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (opt == "--persons") {
            persons = value;
        } else if (opt == "--businesses") {
            businesses = value;
        } else if (opt == "--dependents") {
            dependents = value;
        } else {
            std::fprintf(stderr, "zuk-generate: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    QString message;
    // Has to come before Open, which expects the book's file in this directory.
    if (!zuk::CreateNewBook(dir, &message)) {
        std::fprintf(stderr, "zuk-generate: %s\n", qPrintable(message));
        return 1;
    }
    zuk::Database db;
    zuk::Error error;
    // A single transaction holds all the inserts. Without it SQLite would commit each row by
    // itself, which is far slower, and an early exit would leave the rows written so far in the
    // book.
    if (!db.Open(QDir(dir).filePath(QStringLiteral("ZUK.mdb")), &error) ||
        !db.BeginTransaction(&error)) {
        std::fprintf(stderr, "zuk-generate: %s\n", qPrintable(error.Description));
        return 1;
    }
    // One stream serves persons, then businesses, then dependents. Asking for a different number
    // of persons therefore changes the businesses and dependents too, while equal counts repeat
    // the same draws.
    Rng rng(20240614);

    // The order here must match the order of the values in v below, because binding goes by
    // position: 11 columns, then 12 for the phones, then 9 more, 32 in all.
    QStringList personCols{"ID",         "FirstName",  "MiddleName", "LastName",
                           "AddressOne", "AddressTwo", "City",       "State",
                           "ZipCode",    "Country",    "AddressList"};
    // Column names count from 1 and the arrays in Person from 0, so PhoneNumber1 receives
    // phone[0].
    for (int k = 1; k <= 6; ++k) {
        personCols << QStringLiteral("PhoneNumber%1").arg(k)
                   << QStringLiteral("PhoneType%1").arg(k);
    }
    personCols << "Company"
               << "BirthMonth"
               << "BirthDate"
               << "BirthYear"
               << "SSN"
               << "Email"
               << "Internet"
               << "PlannerNotes"
               << "Memo";
    // Makes one question mark per column, so the two lists cannot differ in length: columns A and
    // B of table T give "INSERT INTO T (A,B) VALUES (?,?)".
    auto insertSql = [](const QString& table, const QStringList& cols) {
        QStringList marks(cols.size(), QStringLiteral("?"));
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, cols.join(','), marks.join(','));
    };
    // Prepared once without values and reused for every person; Run binds each row.
    sqlite3_stmt* ps = db.Prepare(insertSql("Person", personCols), {}, &error);
    if (!ps) {
        std::fprintf(stderr, "zuk-generate: %s\n", qPrintable(error.Description));
        return 1;
    }

    QFile csvFile(QDir(dir).filePath("people.csv"));
    QFile vcfFile(QDir(dir).filePath("people.vcf"));
    // Opened before any person is made, so a directory that cannot be written stops the run early.
    // Text mode is not asked for, which keeps the vCard line ends as they are written.
    if (!csvFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !vcfFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "zuk-generate: cannot write the CSV or vCard file\n");
        return 1;
    }
    // These 18 headings and the fields appended for each person below must stay in the same order.
    std::string csv = "Name,First Name,Middle Name,Last Name,Address 1,Address 2,City,State,Zip,"
                      "Country,Home Phone,Work Phone,Mobile Phone,Company,Birthday,E-mail,Web Page,"
                      "Notes\n";
    std::string vcf;
    // Indexed by person id. Ids start at 1, so slot 0 goes unused and the size is one more than
    // the count. The dependents take their last names from here.
    std::vector<std::string> lastNames(size_t(persons) + 1);
    for (int id = 1; id <= persons; ++id) {
        const Person p = MakePerson(rng, id);
        lastNames[size_t(id)] = p.last;
        QVariantList v{p.id,          Text(p.first),   Text(p.middle), Text(p.last),
                       Text(p.addr1), Text(p.addr2),   Text(p.city),   Text(p.state),
                       Text(p.zip),   Text(p.country), p.addressList};
        for (int k = 0; k < 6; ++k) {
            v << Text(p.phone[k]) << Text(p.type[k]);
        }
        v << Text(p.company) << Text(p.month) << p.day << Text(p.year) << Text(p.ssn)
          << Text(p.email) << Text(p.internet) << Text(p.notes) << Text(p.memo);
        if (!Run(db, ps, v)) {
            return 1;
        }
        const std::string full = p.first + " " + p.last;
        char bday[16];
        // Both files use year-month-day with padded zeros: March 9, 1987 becomes "1987-03-09".
        std::snprintf(bday, sizeof bday, "%s-%02d-%02d", p.year.c_str(), MonthNumber(p.month),
                      p.day);
        std::string phoneOf[3];
        for (int k = 0; k < 6; ++k) {
            // The CSV has columns for three types only; Fax, Pager and Other give -1 and are left
            // out.
            const int slot = p.type[k] == "Home"       ? 0
                             : p.type[k] == "Work"     ? 1
                             : p.type[k] == "Cellular" ? 2
                                                       : -1;
            // The first number of a type wins. With two Work numbers, the second reaches the
            // database and the vCard but not the CSV.
            if (slot >= 0 && phoneOf[slot].empty()) {
                phoneOf[slot] = p.phone[k];
            }
        }
        // The Notes column carries the memo. The planner notes and the SSN go to the database
        // alone.
        csv += Csv(full) + "," + Csv(p.first) + "," + Csv(p.middle) + "," + Csv(p.last) + "," +
               Csv(p.addr1) + "," + Csv(p.addr2) + "," + Csv(p.city) + "," + Csv(p.state) + "," +
               Csv(p.zip) + "," + Csv(p.country) + "," + Csv(phoneOf[0]) + "," + Csv(phoneOf[1]) +
               "," + Csv(phoneOf[2]) + "," + Csv(p.company) + "," + bday + "," + Csv(p.email) +
               "," + Csv(p.internet) + "," + Csv(p.memo) + "\n";
        // vCard fixes the order of these parts: N is last, first, middle, then two blanks; ADR
        // starts with a blank post office box, then the apartment, then the street. Lines must end
        // in CR LF.
        vcf += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + Vc(full) + "\r\nN:" + Vc(p.last) + ";" +
               Vc(p.first) + ";" + Vc(p.middle) + ";;\r\nADR;TYPE=HOME:;" + Vc(p.addr2) + ";" +
               Vc(p.addr1) + ";" + Vc(p.city) + ";" + Vc(p.state) + ";" + p.zip + ";" +
               Vc(p.country) + "\r\n";
        // Unlike the CSV, this writes every filled slot, repeated types included. A type without
        // its own label here, such as Other, becomes VOICE.
        for (int k = 0; k < 6; ++k) {
            if (!p.phone[k].empty()) {
                const char* type = p.type[k] == "Home"       ? "HOME"
                                   : p.type[k] == "Work"     ? "WORK"
                                   : p.type[k] == "Cellular" ? "CELL"
                                   : p.type[k] == "Fax"      ? "FAX"
                                   : p.type[k] == "Pager"    ? "PAGER"
                                                             : "VOICE";
                vcf += std::string("TEL;TYPE=") + type + ":" + p.phone[k] + "\r\n";
            }
        }
        vcf += "EMAIL;TYPE=INTERNET:" + p.email + "\r\n";
        if (!p.company.empty()) {
            vcf += "ORG:" + Vc(p.company) + "\r\n";
        }
        vcf += std::string("BDAY:") + bday + "\r\n";
        if (!p.internet.empty()) {
            vcf += "URL:http://" + p.internet + "\r\n";
        }
        if (!p.memo.empty()) {
            vcf += "NOTE:" + Vc(p.memo) + "\r\n";
        }
        vcf += "END:VCARD\r\n";
    }
    sqlite3_finalize(ps);
    // Each file was gathered whole in memory and is written in one go, so memory use grows with
    // the number of persons.
    csvFile.write(csv.data(), qint64(csv.size()));
    vcfFile.write(vcf.data(), qint64(vcf.size()));

    QStringList businessCols{"BusinessID", "BusinessName", "ContactPerson", "AccountNumber",
                             "AddressOne", "AddressTwo",   "City",          "State",
                             "ZipCode",    "Country",      "AddressList",   "PhoneNumber1",
                             "PhoneType1", "PhoneNumber2", "PhoneType2",    "Email",
                             "Internet",   "PlannerNotes", "Memo"};
    sqlite3_stmt* bs = db.Prepare(insertSql("Business", businessCols), {}, &error);
    for (int id = 1; bs && id <= businesses; ++id) {
        // The id at the end keeps names distinct although the word lists give only 100 pairs:
        // "Acme Bakery 12".
        const std::string name = std::string(rng.Pick(BusinessWords)) + " " +
                                 rng.Pick(BusinessKinds) + " " + std::to_string(id);
        // Follows businessCols position by position, 19 values in all. A braced list is evaluated
        // from left to right, so moving an entry changes the order of the draws as well as the
        // column it lands in.
        const QVariantList v{
            id,
            Text(name),
            Text(std::string(rng.Pick(FirstNames)) + " " + rng.Pick(LastNames)),
            Text("AC-" + Digits(rng, 8)),
            Text(std::to_string(1 + rng.Below(9999)) + " " + rng.Pick(Streets)),
            Text(rng.Below(4) == 0 ? "Suite " + std::to_string(100 + rng.Below(900)) : ""),
            Text(rng.Pick(Cities)),
            Text(rng.Pick(States)),
            Text(Digits(rng, 5)),
            Text(""),
            rng.Below(10) == 0 ? 0 : 1,
            Text(Phone(rng)),
            Text("Work"),
            Text(rng.Below(2) ? Phone(rng) : ""),
            Text("Fax"),
            Text("office" + std::to_string(id) + "@example.com"),
            Text("www.business" + std::to_string(id) + ".example.com"),
            Text(""),
            Text(id % 3 == 0 ? rng.Pick(Memos) : "")};
        if (!Run(db, bs, v)) {
            return 1;
        }
    }
    sqlite3_finalize(bs);

    const QStringList dependentCols{"DependentID", "PersonID", "FirstName",  "MiddleName",
                                    "LastName",    "Spouse",   "BirthMonth", "BirthDate",
                                    "BirthYear",   "SSN",      "Memo"};
    sqlite3_stmt* ds = db.Prepare(insertSql("Dependent", dependentCols), {}, &error);
    // Remembers by person id who already has a spouse, so that no person gets two.
    std::vector<bool> hasSpouse(size_t(persons) + 1, false);
    // Dependents need a person to belong to. With zero persons the loop is skipped, which also
    // keeps Below from dividing by zero.
    for (int id = 1; ds && persons > 0 && id <= dependents; ++id) {
        // From 1 to persons, exactly the ids inserted above.
        const int person = 1 + rng.Below(persons);
        // The draw happens only while the person has no spouse yet; after that each further
        // dependent is a plain one and uses no number here.
        const bool spouse = !hasSpouse[size_t(person)] && rng.Below(2) == 0;
        // Written out in full because the elements of vector<bool> are proxies without an |=
        // operator.
        hasSpouse[size_t(person)] = hasSpouse[size_t(person)] || spouse;
        // Shares the person's last name. Birth years run from 1930 to 2019, later than the 2004
        // limit for persons, and every fifth dependent has a memo.
        const QVariantList v{id,
                             person,
                             Text(rng.Pick(FirstNames)),
                             Text(""),
                             Text(lastNames[size_t(person)]),
                             spouse ? 1 : 0,
                             Text(rng.Pick(Months)),
                             1 + rng.Below(28),
                             Text(std::to_string(1930 + rng.Below(90))),
                             Text(""),
                             Text(id % 5 == 0 ? rng.Pick(Memos) : "")};
        if (!Run(db, ds, v)) {
            return 1;
        }
    }
    sqlite3_finalize(ds);
    // Makes the rows of all three tables permanent together. The CSV and vCard files lie outside
    // the transaction and have been written by now, whatever happens here.
    if (!db.Commit(&error)) {
        std::fprintf(stderr, "zuk-generate: %s\n", qPrintable(error.Description));
        return 1;
    }
    std::printf("%s: %d persons, %d businesses, %d dependents; people.csv, people.vcf\n",
                qPrintable(dir), persons, businesses, dependents);
    return 0;
}
