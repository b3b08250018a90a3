/*
 * Gathers what an import could not take over as it stood and turns it into a summary for the user.
 * Add merges values of the same kind, name and reason into one counted entry with a few example
 * places, while Skip keeps a line for each record left out and Nul keeps a count with the first
 * line. The entries stay in the order first met, and index_ maps a key to a position in entries_,
 * so the two must grow together and entries must not be removed or reordered alone. Append joins
 * two sets of notes, and Text writes the sections.
 */
#include "exchange/ImportNotes.h"

#include <QCoreApplication>

namespace zuk::exchange {

namespace {

constexpr int ShownLines = 15; // skipped records listed in the summary
constexpr int ShownPlaces = 3; // places named for each entry

// The separator U+001F keeps apart pairs that would run together otherwise, such as "ab" with "c"
// and "a" with "bc". Append must build its keys the same way as Add.
QString KeyOf(ImportNotes::Kind kind, const QString& what, const QString& why) {
    return QString::number(static_cast<int>(kind)) + QChar(0x1F) + what + QChar(0x1F) + why;
}

} // namespace

void ImportNotes::Skip(const QString& where, const QString& why) {
    skipped_ << QStringLiteral("%1: %2").arg(where, why);
}

void ImportNotes::Add(Kind kind, const QString& what, const QString& why, const QString& where,
                      int count) {
    const QString key = KeyOf(kind, what, why);
    auto it = index_.constFind(key);
    if (it == index_.constEnd()) {
        // The size before push_back is the position the new entry will get, so the index is
        // written first. A position stays valid when the vector moves its storage, where a pointer
        // would not.
        it = index_.insert(key, entries_.size());
        entries_.push_back({kind, what, why, 0, {}});
    }
    Entry& entry = entries_[*it];
    entry.count += count;
    // Several values from one record arrive one after another, so comparing with the last place is
    // enough to name that record once. The count above still grows for every call.
    if (!where.isEmpty() && entry.places.size() < ShownPlaces &&
        (entry.places.isEmpty() || entry.places.back() != where)) {
        entry.places << where;
    }
}

void ImportNotes::Nul(qint64 line) {
    if (nuls_++ == 0) {
        firstNulLine_ = line;
    }
}

void ImportNotes::Append(const ImportNotes& other) {
    skipped_ += other.skipped_;
    for (const Entry& e : other.entries_) {
        const QString key = KeyOf(e.kind, e.what, e.why);
        auto it = index_.constFind(key);
        if (it == index_.constEnd()) {
            // An entry not known here is copied with its count and places, and as above its
            // position is taken before it is added.
            index_.insert(key, entries_.size());
            entries_.push_back(e);
            continue;
        }
        Entry& mine = entries_[*it];
        mine.count += e.count;
        for (const QString& place : e.places) {
            // Places already held come first, and those of the other notes only fill up what is
            // left of ShownPlaces.
            if (mine.places.size() < ShownPlaces) {
                mine.places << place;
            }
        }
    }
    if (other.nuls_ > 0) {
        // A first line already noted here is kept; the other's is taken only when this object had
        // no NUL byte yet.
        if (nuls_ == 0) {
            firstNulLine_ = other.firstNulLine_;
        }
        nuls_ += other.nuls_;
    }
}

int ImportNotes::Count(Kind kind, const QString& what) const {
    // The reason is part of the key, so one column can have several entries, for instance when it
    // was moved to the memo for two different reasons. Their counts are added up.
    int n = 0;
    for (const Entry& e : entries_) {
        if (e.kind == kind && e.what == what) {
            n += e.count;
        }
    }
    return n;
}

QStringList ImportNotes::Entries(Kind kind) const {
    QStringList out;
    for (const Entry& e : entries_) {
        if (e.kind == kind) {
            out << (e.why.isEmpty() ? e.what : QStringLiteral("%1: %2").arg(e.what, e.why));
        }
    }
    return out;
}

QStringList ImportNotes::Places(Kind kind, const QString& what) const {
    QStringList out;
    for (const Entry& e : entries_) {
        if (e.kind == kind && e.what == what) {
            out += e.places;
        }
    }
    return out;
}

QString ImportNotes::Text() const {
    QString text;
    if (!skipped_.isEmpty()) {
        // Each section starts with an empty line, so the result can be put directly after a
        // sentence of the caller's and is an empty string when no section applies.
        text += QStringLiteral("\n\n") +
                (skipped_.size() == 1
                     ? QCoreApplication::translate("ImportNotes", "1 entry left out:")
                     : QCoreApplication::translate("ImportNotes", "%1 entries left out:")
                           .arg(skipped_.size()));
        for (int i = 0; i < skipped_.size() && i < ShownLines; ++i) {
            text += QStringLiteral("\n  ") + skipped_.at(i);
        }
        // With 20 records left out, 15 are listed and this line says "... and 5 more".
        if (skipped_.size() > ShownLines) {
            text += QStringLiteral("\n  ") +
                    QCoreApplication::translate("ImportNotes", "... and %1 more")
                        .arg(skipped_.size() - ShownLines);
        }
    }
    // The titles are only marked for translation here and translated when used below, so the
    // static table does not fix the language of the first call. Ignored is absent because it gets
    // its own paragraph further down.
    static const std::pair<Kind, const char*> sections[] = {
        {Kind::Memo, QT_TRANSLATE_NOOP("ImportNotes", "Kept whole in the memo:")},
        {Kind::Cut, QT_TRANSLATE_NOOP("ImportNotes", "Cut to the entry limits:")},
        {Kind::NotImported, QT_TRANSLATE_NOOP("ImportNotes", "Not imported:")}};
    for (const auto& [kind, title] : sections) {
        bool any = false;
        for (const Entry& e : entries_) {
            if (e.kind != kind) {
                continue;
            }
            // The title is written with the first matching entry, so a kind without entries leaves
            // no bare title.
            if (!any) {
                text += QStringLiteral("\n\n") + QCoreApplication::translate("ImportNotes", title);
                any = true;
            }
            const QString count =
                e.count == 1 ? QCoreApplication::translate("ImportNotes", "1 value")
                             : QCoreApplication::translate("ImportNotes", "%1 values").arg(e.count);
            QString places = e.places.join(QStringLiteral(", "));
            // An entry of 5 values with the places A, B and C reads "A, B, C and 2 more".
            if (!e.places.isEmpty() && e.count > e.places.size()) {
                places = QCoreApplication::translate("ImportNotes", "%1 and %2 more")
                             .arg(places, QString::number(e.count - e.places.size()));
            }
            // "what: count why (places)"
            QString line;
            // The word order is left to the translator, so each of the four shapes is a pattern of
            // its own. The arguments are filled in with one arg() call, which does not take a "%1"
            // inside a column name for a marker.
            if (e.why.isEmpty()) {
                line = places.isEmpty()
                           ? QCoreApplication::translate("ImportNotes", "%1: %2").arg(e.what, count)
                           : QCoreApplication::translate("ImportNotes", "%1: %2 (%3)")
                                 .arg(e.what, count, places);
            } else {
                line = places.isEmpty()
                           ? QCoreApplication::translate("ImportNotes", "%1: %2 %3")
                                 .arg(e.what, count, e.why)
                           : QCoreApplication::translate("ImportNotes", "%1: %2 %3 (%4)")
                                 .arg(e.what, count, e.why, places);
            }
            text += QStringLiteral("\n  ") + line;
        }
    }
    // what has no place in the book at all, in one paragraph: "column Title (3), PHOTO (1)"
    QStringList ignored;
    for (const Entry& e : entries_) {
        if (e.kind == Kind::Ignored) {
            ignored << QStringLiteral("%1 (%2)").arg(e.what).arg(e.count);
        }
    }
    if (!ignored.isEmpty()) {
        text += QStringLiteral("\n\n") +
                QCoreApplication::translate("ImportNotes", "Ignored, with the number of values (no "
                                                           "place in the book): %1.")
                    .arg(ignored.join(QStringLiteral(", ")));
    }
    if (nuls_ > 0) {
        text += QStringLiteral("\n\n") +
                (nuls_ == 1 ? QCoreApplication::translate("ImportNotes",
                                                          "The file held 1 NUL byte (the first on "
                                                          "line %1); it was left out of the text.")
                                  .arg(firstNulLine_)
                            : QCoreApplication::translate("ImportNotes",
                                                          "The file held %1 NUL bytes (the first "
                                                          "on line %2); they were left out of the "
                                                          "text.")
                                  .arg(nuls_)
                                  .arg(firstNulLine_));
    }
    return text;
}

} // namespace zuk::exchange
