#pragma once

#include <QString>
#include <QStringList>

class frmMain;

namespace zuk {

// The engine's wildcards of a search pattern ("*" any run, "?" one character) turned into a
// LIKE pattern for "LIKE ? ESCAPE '\'": a typed "%", "_" or "\" stands for itself.
QString LikePattern(const QString& pattern);

// The marker in Company that tells a dependent's row of the person results.
inline const QString DependentMarker = QStringLiteral("(Dependent)");

// Puts an ID into the main screen's hidden box of its kind while RetrieveRecord is set, so the
// main screen shows that record. False when the main screen could not show it (it has said
// why); the box then holds the ID of the record still shown.
bool BringOntoMain(frmMain& main, bool person, qint32 id);

// "<first> <last> is a dependent of <person on the main screen>."
QString DependentMessage(const QString& dependentFirst, const QString& dependentLast,
                         const frmMain& main);

} // namespace zuk
