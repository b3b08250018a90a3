#include "details/MemoBox.h"

#include "engine/TextWrap.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace zuk {

void FollowWrapMode(QPlainTextEdit* memo) {
    QTextDocument* doc = memo->document();
    // The document tells of a change before its layout takes the change in.
    QObject::connect(
        doc, &QTextDocument::contentsChange, memo, [memo, doc](int from, int, int added) {
            // An empty box shows nothing in either mode; the next change decides. (Showing a
            // text first empties the box.)
            if (doc->isEmpty()) {
                return;
            }
            QString text;
            if (memo->wordWrapMode() == QTextOption::WrapAnywhere) {
                // The long run a change ended may be anywhere.
                text = doc->toRawText();
            } else {
                // A long run made by the change reaches into it.
                const auto reach = int(engine::LongestWrappedRun);
                QTextCursor around(doc);
                around.setPosition(qMax(0, from - reach));
                around.setPosition(qMin(doc->characterCount() - 1, from + added + reach),
                                   QTextCursor::KeepAnchor);
                text = around.selectedText();
            }
            memo->setWordWrapMode(engine::WrapModeFor(text));
        });
}

void ShowMemo(QPlainTextEdit* memo, const QString& text) {
    memo->setWordWrapMode(engine::WrapModeFor(text));
    memo->setPlainText(text);
}

QString MemoBoxText(const QPlainTextEdit* memo) {
    QString text = memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace zuk
