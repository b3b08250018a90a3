#pragma once

#include "data/Error.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zuk {

class Database;

// Edits that were on screen, not yet saved, when the program was told to end (a signal, the
// end of the session): the fields of one record that differ from its row.
struct RecoveredEdit {
    QString table; // "Person", "Business" or "Dependent"
    qint64 id = 0; // the record's ID in its table
    QString name;  // the record as the user knows it, "Émile Zola"
    QVariantMap fields;
};

// The unsaved edits of one run, kept in a file beside the book, readable by its owner only,
// until the next start offers them back.
struct Recovery {
    QDateTime saved; // when they were kept
    QList<RecoveredEdit> edits;

    // "Émile Zola and Acme"
    QString Names() const;

    // The file beside the book file bookPath.
    static QString FilePath(const QString& bookPath);
    // Writes the edits whole, or not at all.
    bool Write(const QString& bookPath, Error* error) const;
    // false when there is no such file; with *error set when there is one that cannot be read.
    bool Read(const QString& bookPath, Error* error);
    static void Remove(const QString& bookPath);

    // Writes the edits into the book in one transaction. Only the book's own tables and their
    // columns are written, whatever the file holds; records no longer in the book are named in
    // *gone.
    bool Apply(Database& db, QStringList* gone, Error* error) const;
};

} // namespace zuk
