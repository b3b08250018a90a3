#pragma once

#include <QString>

class QPlainTextEdit;

namespace zuk {

// Keeps the memo box wrapping as engine::WrapModeFor its text, set on each change before the
// box lays the change out.
void FollowWrapMode(QPlainTextEdit* memo);

// Shows a stored memo in the box, in its wrap mode from the start: a change of mode on the way
// would lay the text out twice.
void ShowMemo(QPlainTextEdit* memo, const QString& text);

// The box's text as it is stored: each line break "\n", every other character as it stands
// (toPlainText gives non-breaking spaces as spaces and line separators as line breaks).
QString MemoBoxText(const QPlainTextEdit* memo);

} // namespace zuk
