/*
 * Runs a rule on a text box whenever its text changes, by way of a validator that never rejects
 * but rewrites the text in place. The validator passes the new text to Change, which looks up the
 * box's rule and its last accepted text, marks the screen changed and hands back the text to show.
 * The textChanged connection keeps the last text current even for changes that skipped the rule
 * while loading.
 */
#include "details/GuardedBoxes.h"

#include "app/AppFrame.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace zuk {

namespace {

// The validator belongs to its box and may outlive the GuardedBoxes object; the QPointer then
// turns null and the input passes as it is.
class GuardValidator : public QValidator {
public:
    GuardValidator(GuardedBoxes& boxes, QLineEdit* box)
        : QValidator(box), boxes_(&boxes), box_(box) {}

    State validate(QString& input, int& pos) const override {
        if (!boxes_) {
            return Acceptable;
        }
        const GuardResult r = boxes_->Change(box_, input);
        if (r.text != input) {
            input = r.text;
        }
        // An accepted or merely corrected text leaves the caret where the edit put it.
        if (r.restored) {
            pos = r.caretAtStart ? 0 : int(input.size());
        }
        return Acceptable;
    }

private:
    QPointer<GuardedBoxes> boxes_;
    QLineEdit* box_;
};

} // namespace

GuardedBoxes::GuardedBoxes(QObject* parent, std::function<bool()> loading,
                           std::function<void()> markChanged)
    : QObject(parent), loading_(std::move(loading)), markChanged_(std::move(markChanged)) {}

void GuardedBoxes::Detach() {
    // lastText_ holds the boxes of both Attach and SelectOnFocus, while rules_ would miss the
    // latter.
    for (auto it = lastText_.constBegin(); it != lastText_.constEnd(); ++it) {
        auto* box = const_cast<QLineEdit*>(it.key());
        box->setValidator(nullptr);
        box->removeEventFilter(this);
    }
    markChanged_ = nullptr;
    loading_ = nullptr;
}

void GuardedBoxes::Attach(QLineEdit* box, Rule rule) {
    rules_.insert(box, std::move(rule));
    lastText_.insert(box, box->text());
    box->setValidator(new GuardValidator(*this, box));
    // Every completed change, also while loading, is the box's last accepted text.
    connect(box, &QLineEdit::textChanged, this,
            [this, box](const QString& text) { lastText_.insert(box, text); });
    box->installEventFilter(this);
}

void GuardedBoxes::SelectOnFocus(QLineEdit* box) {
    lastText_.insert(box, box->text());
    box->installEventFilter(this);
}

GuardResult GuardedBoxes::Change(QLineEdit* box, const QString& typed) {
    const QString last = lastText_.value(box);
    // Qt asks again for the text it has just been given; that is no change.
    if (!loading_ || loading_() || typed == last || !rules_.contains(box)) {
        return {typed, false, false};
    }
    const GuardResult r = rules_.value(box)(last, typed);
    // Called before the new text is remembered, so LastText still gives the old text during the
    // callback.
    if (markChanged_) {
        markChanged_();
    }
    lastText_.insert(box, r.text);
    return r;
}

bool GuardedBoxes::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            SelectWholeText(box);
        }
    }
    // Returning false lets the box handle the focus event itself as well.
    return false;
}

} // namespace zuk
