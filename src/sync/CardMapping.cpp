#include "sync/CardMapping.h"

#include "exchange/VCard.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace zuk::sync {

using exchange::DependentRecord;
using exchange::PersonRecord;

namespace {

// One content line of a card, unfolded, without its line break.
struct Line {
    QByteArray text;
    QByteArray group; // upper case, empty when none
    QByteArray name;  // upper case
    QByteArray Value() const {
        const qsizetype colon = text.indexOf(':');
        return colon < 0 ? QByteArray() : text.mid(colon + 1);
    }
};

Line ParseLine(QByteArray text) {
    Line line;
    qsizetype end = 0;
    while (end < text.size() && text[end] != ':' && text[end] != ';') {
        ++end;
    }
    QByteArray property = text.left(end).trimmed().toUpper();
    const qsizetype dot = property.indexOf('.');
    if (dot >= 0) {
        line.group = property.left(dot);
        property = property.mid(dot + 1);
    }
    line.name = property;
    line.text = std::move(text);
    return line;
}

// The content lines between BEGIN:VCARD and END:VCARD of the first card.
std::vector<Line> Lines(const QByteArray& card) {
    std::vector<QByteArray> logical;
    for (QByteArray physical : card.split('\n')) {
        if (physical.endsWith('\r')) {
            physical.chop(1);
        }
        if (!logical.empty() && !physical.isEmpty() &&
            (physical.front() == ' ' || physical.front() == '\t')) {
            logical.back() += physical.mid(1);
        } else if (!logical.empty() && logical.back().endsWith('=') &&
                   logical.back().toUpper().contains("QUOTED-PRINTABLE")) {
            // a quoted-printable value goes on after a soft line break
            logical.back().chop(1);
            logical.back() += physical;
        } else if (!physical.trimmed().isEmpty()) {
            logical.push_back(physical);
        }
    }
    std::vector<Line> lines;
    bool inside = false;
    for (QByteArray& text : logical) {
        Line line = ParseLine(std::move(text));
        if (line.name == "BEGIN" && line.Value().trimmed().toUpper() == "VCARD") {
            if (inside) {
                break; // a nested card is not ours to keep
            }
            inside = true;
            continue;
        }
        if (line.name == "END" && line.Value().trimmed().toUpper() == "VCARD") {
            break;
        }
        if (inside) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// A content line folded at 75 octets, never inside a UTF-8 sequence.
void AppendFolded(QByteArray& out, const QByteArray& line) {
    qsizetype begin = 0;
    qsizetype width = 75;
    while (line.size() - begin > width) {
        qsizetype cut = begin + width;
        while (cut > begin + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out += line.mid(begin, cut - begin);
        out += "\r\n ";
        begin = cut;
        width = 74;
    }
    out += line.mid(begin);
    out += "\r\n";
}

QByteArray CardOf(const std::vector<const Line*>& lines) {
    QByteArray out = "BEGIN:VCARD\r\n";
    for (const Line* line : lines) {
        AppendFolded(out, line->text);
    }
    out += "END:VCARD\r\n";
    return out;
}

bool SameRead(const CardRead& a, const CardRead& b) {
    return a.ok && b.ok && a.record.kind == b.record.kind && a.record.Uid() == b.record.Uid() &&
           a.record.personUid == b.record.personUid &&
           ContentHash(a.record) == ContentHash(b.record);
}

// Properties a card has once: the new card's own replaces the stored one's.
bool Single(const QByteArray& name) {
    static const QSet<QByteArray> single = {"VERSION",
                                            "PRODID",
                                            "REV",
                                            "UID",
                                            "N",
                                            "FN",
                                            "BDAY",
                                            "KIND",
                                            "GENDER",
                                            "ANNIVERSARY",
                                            "X-ADDRESSBOOKSERVER-KIND"};
    return single.contains(name) || name.startsWith("X-QUORVANE-");
}

template <class R, size_t N>
void RestoreTexts(R& out, const R& cut, const R& whole,
                  const std::array<exchange::TextField<R>, N>& fields) {
    for (const auto& field : fields) {
        if (out.*field.member == cut.*field.member) {
            out.*field.member = whole.*field.member;
        }
    }
}

void RestorePhones(std::array<exchange::Phone, exchange::PhoneCount>& out,
                   const std::array<exchange::Phone, exchange::PhoneCount>& cut,
                   const std::array<exchange::Phone, exchange::PhoneCount>& whole) {
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == cut[i]) {
            out[i] = whole[i];
        }
    }
}

template <class R> void RestoreBirth(R& out, const R& cut, const R& whole) {
    if (out.birthMonth == cut.birthMonth && out.birthDate == cut.birthDate &&
        out.birthYear == cut.birthYear) {
        out.birthMonth = whole.birthMonth;
        out.birthDate = whole.birthDate;
        out.birthYear = whole.birthYear;
    }
}

// The record with every value that is still the stored card's value cut to the entry limits
// given back whole.
BookRecord Restored(const BookRecord& record, const BookRecord& whole) {
    if (record.kind != whole.kind) {
        return record;
    }
    BookRecord cut = whole;
    ApplyLimits(cut);
    BookRecord out = record;
    switch (record.kind) {
    case Kind::Person:
        RestoreTexts(out.person, cut.person, whole.person, exchange::PersonTextFields);
        RestorePhones(out.person.phones, cut.person.phones, whole.person.phones);
        RestoreBirth(out.person, cut.person, whole.person);
        break;
    case Kind::Business:
        RestoreTexts(out.business, cut.business, whole.business, exchange::BusinessTextFields);
        RestorePhones(out.business.phones, cut.business.phones, whole.business.phones);
        break;
    case Kind::Dependent:
        RestoreTexts(out.dependent, cut.dependent, whole.dependent, exchange::DependentTextFields);
        RestoreBirth(out.dependent, cut.dependent, whole.dependent);
        break;
    }
    return out;
}

} // namespace

namespace {

// Takes the records a reader hands over; one is expected.
class OneCard : public exchange::RecordSink {
public:
    bool Person(PersonRecord& person, const QString&) override {
        record.kind = Kind::Person;
        record.person = std::move(person);
        record.person.dependents.clear();
        return ++count == 1;
    }
    bool Business(exchange::BusinessRecord& business, const QString&) override {
        record.kind = Kind::Business;
        record.business = std::move(business);
        return ++count == 1;
    }
    bool Dependent(DependentRecord& dependent, const QString& personUid, const QString&) override {
        record.kind = Kind::Dependent;
        record.dependent = std::move(dependent);
        record.personUid = personUid;
        return ++count == 1;
    }
    exchange::ImportNotes& Notes() override { return notes; }

    BookRecord record;
    exchange::ImportNotes notes;
    int count = 0;
};

} // namespace

CardRead ReadCard(const QByteArray& card) {
    CardRead read;
    OneCard sink;
    exchange::VCardReader reader(sink);
    reader.Feed(card);
    reader.Finish();
    if (sink.count != 1) {
        const QStringList skipped = sink.notes.SkippedLines();
        read.why = sink.count > 1 ? QCoreApplication::translate("CardMapping", "more than one card")
                   : skipped.isEmpty() ? QCoreApplication::translate("CardMapping", "not a card")
                                       : skipped.join(QStringLiteral("; "));
        return read;
    }
    read.record = std::move(sink.record);
    read.ok = true;
    return read;
}

bool ApplyLimits(BookRecord& record) {
    const QByteArray before = ContentHash(record);
    exchange::ImportNotes notes;
    switch (record.kind) {
    case Kind::Person:
        exchange::ApplyEntryLimits(record.person, QString(), notes);
        break;
    case Kind::Business:
        exchange::ApplyEntryLimits(record.business, QString(), notes);
        break;
    case Kind::Dependent:
        exchange::ApplyEntryLimits(record.dependent, QString(), notes);
        break;
    }
    return ContentHash(record) != before;
}

QByteArray WriteCard(const BookRecord& record) {
    exchange::VCardWriter writer(2048);
    switch (record.kind) {
    case Kind::Person: {
        PersonRecord p = record.person;
        p.dependents.clear();
        writer.Person(p);
        break;
    }
    case Kind::Business:
        writer.Business(record.business);
        break;
    case Kind::Dependent: {
        // the writer gives a dependent's card after its person's: the second card
        PersonRecord holder;
        holder.uid = record.personUid;
        holder.dependents.push_back(record.dependent);
        writer.Person(holder);
        const QByteArray both = writer.Out().Take();
        const QByteArray end = "END:VCARD\r\n";
        const qsizetype first = both.indexOf(end);
        return first < 0 ? QByteArray() : both.mid(first + end.size());
    }
    }
    return writer.Out().Take();
}

bool HoldsMore(const QByteArray& card) {
    const CardRead read = ReadCard(card);
    if (!read.ok) {
        return true;
    }
    QSet<QByteArray> written;
    for (const Line& line : Lines(WriteCard(read.record))) {
        written.insert(line.text);
    }
    for (const Line& line : Lines(card)) {
        if (!written.contains(line.text)) {
            return true;
        }
    }
    return false;
}

namespace {

// The lines of a card of each property name, in their order.
QHash<QByteArray, QList<QByteArray>> ByName(const std::vector<Line>& lines) {
    QHash<QByteArray, QList<QByteArray>> out;
    for (const Line& line : lines) {
        out[line.name] << line.text;
    }
    return out;
}

// The merged card from the stored one: the stored lines of every property the book left as
// it was, the book's own lines for those it changed, and what the book does not hold.
QByteArray Merged(const std::vector<Line>& old, const std::vector<bool>& extra,
                  const std::vector<Line>& fresh, const QSet<QByteArray>& changedNames) {
    // A grouped line the book holds (item1.URL beside item1.X-ABLABEL) keeps its group when
    // the book writes it back unchanged; the group's other lines then stay with it.
    std::vector<Line> regrouped;
    for (const Line& line : fresh) {
        if (changedNames.contains(line.name) || line.name == "VERSION") {
            regrouped.push_back(line);
        }
    }
    QSet<QByteArray> keptGroups;
    for (size_t i = 0; i < old.size(); ++i) {
        if (extra[i] || old[i].group.isEmpty()) {
            continue;
        }
        if (!changedNames.contains(old[i].name)) {
            keptGroups.insert(old[i].group);
            continue;
        }
        for (Line& line : regrouped) {
            if (line.group.isEmpty() && line.name == old[i].name &&
                line.Value() == old[i].Value()) {
                line.group = old[i].group;
                // the group as the card spells it
                line.text = old[i].text.left(old[i].text.indexOf('.') + 1) + line.text;
                keptGroups.insert(old[i].group);
                break;
            }
        }
    }
    // a group whose line the book changed loses its other lines (a label of what is gone)
    QSet<QByteArray> consumedGroups;
    for (size_t i = 0; i < old.size(); ++i) {
        if (!extra[i] && !old[i].group.isEmpty() && !keptGroups.contains(old[i].group)) {
            consumedGroups.insert(old[i].group);
        }
    }
    QSet<QByteArray> freshNames;
    QSet<QByteArray> freshLines;
    for (const Line& line : regrouped) {
        freshNames.insert(line.name);
        freshLines.insert(line.name + ':' + line.Value());
    }
    std::vector<const Line*> out;
    const Line* version = nullptr;
    for (const Line& line : old) {
        if (line.name == "VERSION") {
            version = &line;
        }
    }
    for (const Line& line : regrouped) {
        // a vCard 4.0 card stays one: what the program writes is valid in both
        out.push_back(line.name == "VERSION" && version && version->Value().trimmed() == "4.0"
                          ? version
                          : &line);
    }
    // the names a card must have, in the book's form when the stored card has none
    for (const Line& line : fresh) {
        if ((line.name == "N" || line.name == "FN") && !changedNames.contains(line.name) &&
            std::none_of(old.begin(), old.end(),
                         [&line](const Line& o) { return o.name == line.name; })) {
            out.push_back(&line);
        }
    }
    QSet<QByteArray> kept;
    for (size_t i = 0; i < old.size(); ++i) {
        const Line& line = old[i];
        if (line.name == "VERSION") {
            continue;
        }
        const bool unchanged = !changedNames.contains(line.name);
        if (!unchanged && (!extra[i] || (Single(line.name) && freshNames.contains(line.name)) ||
                           freshLines.contains(line.name + ':' + line.Value()))) {
            continue;
        }
        if ((!line.group.isEmpty() && consumedGroups.contains(line.group)) ||
            kept.contains(line.text)) {
            continue;
        }
        kept.insert(line.text);
        out.push_back(&line);
    }
    return CardOf(out);
}

} // namespace

QByteArray MergeCard(const QByteArray& stored, const BookRecord& record) {
    const CardRead whole = ReadCard(stored);
    if (!whole.ok || whole.record.kind != record.kind) {
        return WriteCard(record);
    }
    const BookRecord wanted = Restored(record, whole.record);
    const std::vector<Line> old = Lines(stored);
    const std::vector<Line> fresh = Lines(WriteCard(wanted));

    // A stored line is the book's when the card without it reads otherwise.
    std::vector<bool> extra(old.size(), false);
    for (size_t i = 0; i < old.size(); ++i) {
        const QByteArray& name = old[i].name;
        if (name == "VERSION" || name == "UID") {
            continue;
        }
        std::vector<const Line*> rest;
        for (size_t j = 0; j < old.size(); ++j) {
            if (j != i) {
                rest.push_back(&old[j]);
            }
        }
        extra[i] = SameRead(ReadCard(CardOf(rest)), whole);
    }

    // The properties whose lines the book writes otherwise than for the stored card.
    const auto before = ByName(Lines(WriteCard(whole.record)));
    const auto after = ByName(fresh);
    QSet<QByteArray> changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value()) {
            changed.insert(it.key());
        }
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key())) {
            changed.insert(it.key());
        }
    }
    // Most of the stored card as it was, when that reads as the record; else the book's
    // card whole with what the book does not hold.
    const QByteArray merged = Merged(old, extra, fresh, changed);
    CardRead check = ReadCard(merged);
    check.record.SetUid(wanted.Uid());
    CardRead want;
    want.ok = true;
    want.record = wanted;
    if (SameRead(check, want)) {
        return merged;
    }
    QSet<QByteArray> all;
    for (const Line& line : fresh) {
        all.insert(line.name);
    }
    for (const Line& line : old) {
        if (!extra[size_t(&line - old.data())]) {
            all.insert(line.name);
        }
    }
    return Merged(old, extra, fresh, all);
}

} // namespace zuk::sync
