#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace zuk::exchange {

// Everything an import read and did not bring into the book as it stood in the file: the
// records left out, with the line they began on, and per field, column or property the values
// cut, moved into the memo, not imported or ignored, counted, with the first places named.
class ImportNotes {
public:
    enum class Kind { Memo, Cut, NotImported, Ignored };

    // A card or row left out whole.
    void Skip(const QString& where, const QString& why);
    // `count` values of `what` (a field, column or property), for the reason `why`, in the
    // record `where` (empty when the record does not matter).
    void Add(Kind kind, const QString& what, const QString& why, const QString& where,
             int count = 1);
    // A NUL byte left out of the file's text, at a line.
    void Nul(qint64 line);

    void Append(const ImportNotes& other);
    bool IsEmpty() const { return skipped_.isEmpty() && entries_.empty() && nuls_ == 0; }

    int Skipped() const { return static_cast<int>(skipped_.size()); }
    const QStringList& SkippedLines() const { return skipped_; }
    // The count of `what` for `kind`, any reason; 0 when there is none.
    int Count(Kind kind, const QString& what) const;
    // "what: why" (or "what" alone) of each entry of a kind, in the order first met.
    QStringList Entries(Kind kind) const;
    // Every place of an entry that is named in the summary.
    QStringList Places(Kind kind, const QString& what) const;
    qint64 Nuls() const { return nuls_; }

    // The sections of the summary, each a title and indented lines; empty when there is
    // nothing to say.
    QString Text() const;

private:
    struct Entry {
        Kind kind;
        QString what;
        QString why;
        int count = 0;
        QStringList places; // the first few
    };
    QStringList skipped_;
    std::vector<Entry> entries_;
    QHash<QString, size_t> index_;
    qint64 nuls_ = 0;
    qint64 firstNulLine_ = 0;
};

} // namespace zuk::exchange
