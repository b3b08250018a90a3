#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class frmMain;

namespace zuk {

// The condition that a field matches the search pattern: "*" any run, "?" one character,
// every other character itself without regard to case, in every script. Appends the values
// its "?" take.
QString MatchSql(const QString& field, const QString& pattern, QVariantList* params);

// An order clause of a result list ("LastName", "City DESC") as SQL that orders texts as names.
QString OrderSql(const QString& clause);

// The marker in Company that tells a dependent's row of the person results.
QString DependentMarker();

// Puts an ID into the main screen's hidden box of its kind while RetrieveRecord is set, so the
// main screen shows that record. False when the main screen could not show it (it has said
// why); the box then holds the ID of the record still shown.
bool BringOntoMain(frmMain& main, bool person, qint32 id);

// "<first> <last> is a dependent of <person on the main screen>."
QString DependentMessage(const QString& dependentFirst, const QString& dependentLast,
                         const frmMain& main);

} // namespace zuk
