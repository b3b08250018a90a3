#pragma once

#include "data/Error.h"

#include <QString>
#include <QStringList>

namespace zuk {

class Database;

// The records whose ID this program would never give out: a person or business ID outside 1 to
// 32,767, a dependent ID outside 1 to 2,147,483,647, or an ID that is no whole number. Another
// program wrote them; they are kept, and the user is told of them by kind, ID and name.
struct ForeignId {
    QString kind; // "Person", "Business" or "Dependent"
    QString id;   // as stored
    QString name;
    bool beyondIndex = false; // too large (or no number) for the record index to hold
};

bool FindForeignIds(Database& db, QList<ForeignId>* found, Error* error);

// One line each, "Person 70000 (Anna Berg)", at most `most` of them and then how many more.
QStringList DescribeForeignIds(const QList<ForeignId>& found, int most = 20);

} // namespace zuk
