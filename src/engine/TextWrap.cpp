#include "engine/TextWrap.h"

#include <QTextBoundaryFinder>

namespace zuk::engine {

namespace {

// The longest stretch of the text with no blank that Qt breaks a line at (a no-break space
// is none).
qsizetype LongestStretch(QStringView text) {
    qsizetype longest = 0;
    qsizetype stretch = 0;
    for (const QChar c : text) {
        stretch = c.isSpace() && c.decompositionTag() != QChar::NoBreak ? 0 : stretch + 1;
        longest = qMax(longest, stretch);
    }
    return longest;
}

} // namespace

QTextOption::WrapMode WrapModeFor(QStringView text) {
    if (LongestStretch(text) > LongestWrappedRun) {
        // Between the blanks: the other opportunities, as between ideographs or after hyphens.
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        qsizetype last = 0;
        for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
            if (at - last > LongestWrappedRun &&
                LongestStretch(text.sliced(last, at - last)) > LongestWrappedRun) {
                return QTextOption::WrapAnywhere;
            }
            last = at;
        }
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

} // namespace zuk::engine
