#include "exchange/ImportNotes.h"

namespace zuk::exchange {

namespace {

constexpr int ShownLines = 15; // skipped records listed in the summary
constexpr int ShownPlaces = 3; // places named for each entry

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
        it = index_.insert(key, entries_.size());
        entries_.push_back({kind, what, why, 0, {}});
    }
    Entry& entry = entries_[*it];
    entry.count += count;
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
            index_.insert(key, entries_.size());
            entries_.push_back(e);
            continue;
        }
        Entry& mine = entries_[*it];
        mine.count += e.count;
        for (const QString& place : e.places) {
            if (mine.places.size() < ShownPlaces) {
                mine.places << place;
            }
        }
    }
    if (other.nuls_ > 0) {
        if (nuls_ == 0) {
            firstNulLine_ = other.firstNulLine_;
        }
        nuls_ += other.nuls_;
    }
}

int ImportNotes::Count(Kind kind, const QString& what) const {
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
        text += QStringLiteral("\n\n%1 left out:")
                    .arg(skipped_.size() == 1 ? QStringLiteral("1 entry")
                                              : QStringLiteral("%1 entries").arg(skipped_.size()));
        for (int i = 0; i < skipped_.size() && i < ShownLines; ++i) {
            text += QStringLiteral("\n  ") + skipped_.at(i);
        }
        if (skipped_.size() > ShownLines) {
            text += QStringLiteral("\n  ... and %1 more").arg(skipped_.size() - ShownLines);
        }
    }
    static const std::pair<Kind, const char*> sections[] = {{Kind::Memo, "Kept whole in the memo:"},
                                                            {Kind::Cut, "Cut to the entry limits:"},
                                                            {Kind::NotImported, "Not imported:"}};
    for (const auto& [kind, title] : sections) {
        bool any = false;
        for (const Entry& e : entries_) {
            if (e.kind != kind) {
                continue;
            }
            if (!any) {
                text += QStringLiteral("\n\n") + QLatin1String(title);
                any = true;
            }
            text += QStringLiteral("\n  %1: %2")
                        .arg(e.what, e.count == 1 ? QStringLiteral("1 value")
                                                  : QStringLiteral("%1 values").arg(e.count));
            if (!e.why.isEmpty()) {
                text += QLatin1Char(' ') + e.why;
            }
            if (!e.places.isEmpty()) {
                QString places = e.places.join(QStringLiteral(", "));
                if (e.count > e.places.size()) {
                    places += QStringLiteral(" and %1 more").arg(e.count - e.places.size());
                }
                text += QStringLiteral(" (%1)").arg(places);
            }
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
        text += QStringLiteral("\n\nIgnored, with the number of values (no place in the book): ") +
                ignored.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    if (nuls_ > 0) {
        text += QStringLiteral("\n\nThe file held %1 NUL %2 (the first on line %3); %4 left out "
                               "of the text.")
                    .arg(nuls_)
                    .arg(nuls_ == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"))
                    .arg(firstNulLine_)
                    .arg(nuls_ == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    }
    return text;
}

} // namespace zuk::exchange
