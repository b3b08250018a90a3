#pragma once

#include "sync/SyncRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zuk::sync {

// One card read through the program's vCard mapping: a person's, a business's or a
// dependent's (which names its person's UID). Values are as the card has them, not cut.
struct CardRead {
    bool ok = false;
    BookRecord record; // id and personId unset
    QString why;       // when not ok: what the card is
};
CardRead ReadCard(const QByteArray& card);

// Brings the record's values within the screens' entry limits, as an import does; true when
// that changed any.
bool ApplyLimits(BookRecord& record);

// The card of one record, as an export writes it.
QByteArray WriteCard(const BookRecord& record);

// Whether the card holds anything the book does not: some line that the card written from
// what the book reads of it lacks.
bool HoldsMore(const QByteArray& card);

// The card of a record written back over the server's card `stored`: what the book does not
// hold (photos, more numbers, other programs' properties) stays as the server has it, and a
// value the book holds cut to its entry limit stays whole unless it was changed here.
QByteArray MergeCard(const QByteArray& stored, const BookRecord& record);

} // namespace zuk::sync
