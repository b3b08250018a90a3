// Cards to records and back for the sync, and the merge of a changed record into the
// server's card, which keeps what the book does not hold.
#include "sync/CardMapping.h"

#include <QTest>

using namespace zuk::sync;

namespace {

// Wraps the given lines in a card with the fixed UID m-1. Each line has to bring its own "\r\n",
// or the next one would run into it.
QByteArray Card(const QByteArray& lines, const QByteArray& version = "3.0") {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\nUID:m-1\r\n" + lines + "END:VCARD\r\n";
}

// The unfolded content lines of a card.
QStringList LinesOf(const QByteArray& card) {
    // Only the line break and one space are taken out, as folding adds just these. "first part\r\n
    // and" therefore becomes "first part and", keeping the second space.
    QString text = QString::fromUtf8(card);
    text.replace(QLatin1String("\r\n "), QString());
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines;
}

// Matches from the start of the line, so "N:" counts neither "FN:" nor "NOTE:", and a property
// with parameters or a group prefix is not counted by its bare name.
int Count(const QStringList& lines, const QString& start) {
    int n = 0;
    for (const QString& line : lines) {
        n += line.startsWith(start) ? 1 : 0;
    }
    return n;
}

} // namespace

// Works on card texts and records in memory alone, with neither server nor database, so a failure
// here points at the mapping itself.
class TestCardMapping : public QObject {
    Q_OBJECT

private slots:
    // A record written as a card reads back as the same record, for every kind.
    void roundTrip() {
        BookRecord person;
        person.kind = Kind::Person;
        person.person.firstName = QStringLiteral("Émile");
        person.person.lastName = QStringLiteral("Łukasz");
        person.person.city = QStringLiteral("Zürich");
        // The third place is filled while the first two stay empty, so the number's position and
        // label have to survive as well as its text.
        person.person.phones[2] = {QStringLiteral("555-0100"), QStringLiteral("Fax")};
        person.person.birthMonth = QStringLiteral("May");
        person.person.birthDate = 3;
        // Semicolon, comma, backslash and line break are the characters vCard text has to escape,
        // so this value fails if writing and reading disagree on one of them.
        person.person.memo = QStringLiteral("a; b, c\\ d\nnext");
        person.person.uid = QStringLiteral("p-1");
        BookRecord business;
        business.kind = Kind::Business;
        business.business.businessName = QStringLiteral("Café, Ltd.");
        business.business.accountNumber = QStringLiteral("42");
        business.business.addressList = false;
        business.business.uid = QStringLiteral("b-1");
        BookRecord dependent;
        dependent.kind = Kind::Dependent;
        dependent.dependent.firstName = QStringLiteral("Zoë");
        dependent.dependent.spouse = true;
        dependent.dependent.uid = QStringLiteral("d-1");
        dependent.personUid = QStringLiteral("p-1");
        for (const BookRecord& r : {person, business, dependent}) {
            const QByteArray card = WriteCard(r);
            const CardRead read = ReadCard(card);
            QVERIFY2(read.ok, qPrintable(read.why));
            QCOMPARE(read.record.kind, r.kind);
            QCOMPARE(read.record.Uid(), r.Uid());
            // The link to the person lies in the record beside the dependent's own fields, so it
            // is compared by itself.
            QCOMPARE(read.record.personUid, r.personUid);
            QCOMPARE(ContentHash(read.record), ContentHash(r));
            // A card written from a record has nothing the record lacks. If this were true for
            // such a card, the program's own cards would look as if another client had added to
            // them.
            QVERIFY(!HoldsMore(card));
        }
    }

    // The server's card with the record's change merged in.
    void merge_data() {
        // Each row gives the stored card, one change, and the lines that must and must not be
        // there afterwards. The change touches one field, so damage to another line comes from the
        // merge.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("city");        // the change made here: a city, or "email:" one
        QTest::addColumn<QStringList>("present"); // lines the merged card has, once each
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("a photo and a program's own property stay")
            << Card("N:Smith;Ann;;;\r\nFN:Ann Smith\r\nPHOTO;ENCODING=b;TYPE=JPEG:AAEC\r\n"
                    "X-OTHER-APP:yes\r\n")
            << "Oslo"
            << QStringList{QStringLiteral("PHOTO;ENCODING=b;TYPE=JPEG:AAEC"),
                           QStringLiteral("X-OTHER-APP:yes"), QStringLiteral("FN:Ann Smith")}
            << QStringList{};
        // The absent line is the form in which the merge writes a changed address. Finding it
        // would mean that an untouched e-mail had been rewritten.
        QTest::newRow("both e-mails stay as they were")
            << Card("N:Smith;Ann;;;\r\nEMAIL:a@x.org\r\nEMAIL:b@x.org\r\n") << "Oslo"
            << QStringList{QStringLiteral("EMAIL:a@x.org"), QStringLiteral("EMAIL:b@x.org")}
            << QStringList{QStringLiteral("EMAIL;TYPE=INTERNET:a@x.org")};
        QTest::newRow("the first e-mail changed here, the second stays")
            << Card("N:Smith;Ann;;;\r\nEMAIL:a@x.org\r\nEMAIL:b@x.org\r\n") << "email:c@x.org"
            << QStringList{QStringLiteral("EMAIL;TYPE=INTERNET:c@x.org"),
                           QStringLiteral("EMAIL:b@x.org")}
            << QStringList{QStringLiteral("EMAIL:a@x.org")};
        // Only the city changes, and only TEL:7 is checked by its line; the six before it are
        // covered by the comparison of records at the end.
        QTest::newRow("a seventh number stays")
            << Card("N:Smith;Ann;;;\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\nTEL:5\r\nTEL:6\r\n"
                    "TEL:7\r\n")
            << "Oslo" << QStringList{QStringLiteral("TEL:7")} << QStringList{};
        // The prefix "item1." ties the label to the URL, so both have to keep it for the label to
        // go on describing that line.
        QTest::newRow("a label stays with its unchanged line")
            << Card("N:Smith;Ann;;;\r\nitem1.URL:https://x.org/\r\nitem1.X-ABLABEL:Blog\r\n")
            << "Oslo"
            << QStringList{QStringLiteral("item1.URL:https://x.org/"),
                           QStringLiteral("item1.X-ABLABEL:Blog")}
            << QStringList{};
        // The new ADR line has no group, so a label left behind would belong to nothing.
        QTest::newRow("a label goes with its changed line")
            << Card("N:Smith;Ann;;;\r\nitem1.ADR:;;;Bergen;;;\r\nitem1.X-ABLABEL:Cabin\r\n")
            << "Oslo" << QStringList{QStringLiteral("ADR:;;;Oslo;;;")}
            << QStringList{QStringLiteral("item1.X-ABLABEL:Cabin"),
                           QStringLiteral("item1.ADR:;;;Bergen;;;")};
        QTest::newRow("vCard 4.0 stays 4.0")
            << Card("N:Smith;Ann;;;\r\nPHOTO:data:image/png;base64,AAEC\r\n", "4.0") << "Oslo"
            << QStringList{QStringLiteral("VERSION:4.0"),
                           QStringLiteral("PHOTO:data:image/png;base64,AAEC")}
            << QStringList{QStringLiteral("VERSION:3.0")};
        // The break falls inside a word: "abc" and "def" have to join without a space, and no half
        // of the line may be lost.
        QTest::newRow("a folded line is kept whole")
            << Card("N:Smith;Ann;;;\r\nNOTE:first part\r\n  and the rest\r\nX-LONG:abc\r\n def\r\n")
            << "Oslo" << QStringList{QStringLiteral("X-LONG:abcdef")} << QStringList{};
    }
    void merge() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, city);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        CardRead read = ReadCard(stored);
        QVERIFY2(read.ok, qPrintable(read.why));
        BookRecord record = read.record;
        // The limits are applied before the change, so the record is what the book would hold, and
        // MergeCard has to tell a value that was merely cut from one that was edited.
        ApplyLimits(record);
        if (city.startsWith(QLatin1String("email:"))) {
            record.person.email = city.mid(6);
        } else {
            record.person.city = city;
        }
        const QByteArray merged = MergeCard(stored, record);
        const QStringList lines = LinesOf(merged);
        for (const QString& line : present) {
            // Exactly one is asked for, which catches a line written twice as well as one that was
            // lost.
            QVERIFY2(lines.count(line) == 1,
                     qPrintable(line + QStringLiteral(" in\n") + lines.join(QLatin1Char('\n'))));
        }
        for (const QString& line : absent) {
            QVERIFY2(!lines.contains(line), qPrintable(line));
        }
        // These lines have to be there once whatever the row. Several stored cards have no FN, so
        // the merge has to supply it, and must not double it where it exists.
        QCOMPARE(Count(lines, QStringLiteral("BEGIN:")), 1);
        QCOMPARE(Count(lines, QStringLiteral("VERSION:")), 1);
        QCOMPARE(Count(lines, QStringLiteral("UID:")), 1);
        QCOMPARE(Count(lines, QStringLiteral("N:")), 1);
        QCOMPARE(Count(lines, QStringLiteral("FN:")), 1);
        // and it reads as the record
        const CardRead back = ReadCard(merged);
        QVERIFY(back.ok);
        BookRecord cut = back.record;
        // The merged card can hold values longer than the book's limits, so what was read back is
        // cut the same way before the hashes are compared.
        ApplyLimits(cut);
        QCOMPARE(ContentHash(cut), ContentHash(record));
    }

    // A value the book holds cut stays whole on the server until it is changed here.
    void cutValuesStayWhole() {
        const QByteArray stored = Card("N:Wolfeschlegelsteinhausen;Hubert Blaine;;;\r\n");
        BookRecord record = ReadCard(stored).record;
        // The result is true because something was cut: the last name goes from 24 characters to
        // its first 15.
        QVERIFY(ApplyLimits(record));
        QCOMPARE(record.person.lastName, QStringLiteral("Wolfeschlegelst"));
        // Another field changes while the last name stays in its cut form, so the merge has to see
        // it as unchanged and keep the 24 characters.
        record.person.city = QStringLiteral("Bonn");
        QByteArray merged = MergeCard(stored, record);
        QVERIFY(LinesOf(merged).contains(
            QStringLiteral("N:Wolfeschlegelsteinhausen;Hubert Blaine;;;")));
        // Now the name differs from the cut form too, so it is a real edit and replaces the long
        // one. The merge starts from the stored card again, not from the first result.
        record.person.lastName = QStringLiteral("Wolf");
        merged = MergeCard(stored, record);
        QVERIFY(LinesOf(merged).contains(QStringLiteral("N:Wolf;Hubert Blaine;;;")));
    }

    // Each row has to be refused with a reason, since a card taken for a record by mistake would
    // go into the book.
    void unreadableCards_data() {
        QTest::addColumn<QByteArray>("card");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no card") << QByteArray("hello\r\n");
        // Both cards are valid alone; together in one text they leave it open which one the record
        // should be.
        QTest::newRow("two cards") << Card("N:A;B;;;\r\n") + Card("N:C;D;;;\r\n");
        // The frame and UID are in order here, so the missing name is what makes the card
        // unusable.
        QTest::newRow("no name") << Card("NOTE:nothing else\r\n");
    }
    void unreadableCards() {
        QFETCH(QByteArray, card);
        const CardRead read = ReadCard(card);
        QVERIFY(!read.ok);
        QVERIFY(!read.why.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCardMapping)
#include "tst_cardmapping.moc"
