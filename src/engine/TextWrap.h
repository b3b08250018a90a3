#pragma once

#include <QStringView>
#include <QTextOption>

namespace zuk::engine {

// The longest run of characters with neither a line-break opportunity nor a blank Qt breaks at
// between them that is still wrapped at word boundaries.
inline constexpr qsizetype LongestWrappedRun = 1000;

// Wrapping at word boundaries, or anywhere when the text holds a longer run than
// LongestWrappedRun with neither a line-break opportunity nor a blank Qt breaks at. Qt breaks
// such a run anywhere in either mode, but at word boundaries it measures the whole rest of the
// run for each line it breaks off: minutes for a run of a megabyte.
QTextOption::WrapMode WrapModeFor(QStringView text);

} // namespace zuk::engine
