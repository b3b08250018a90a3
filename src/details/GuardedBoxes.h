#pragma once

#include "details/DetailRules.h"

#include <QHash>
#include <QObject>
#include <functional>

class QLineEdit;

namespace zuk {

// The guarded text boxes of a detail screen. Each box's rule runs on every change of its
// text (typing, paste, drop, undo or code); while the screen is loading a change is only
// remembered. After the rule the screen is marked changed, also when the change was undone.
// Every attached box selects its whole text when it receives the focus.
class GuardedBoxes : public QObject {
public:
    using Rule = std::function<GuardResult(const QString& last, const QString& typed)>;

    // `loading` tells whether the screen is filling its boxes from a row.
    GuardedBoxes(QObject* parent, std::function<bool()> loading, std::function<void()> markChanged);
    // Takes the rules off the boxes; a screen calls it first thing in its destructor, since
    // its boxes outlive its own members.
    void Detach();

    void Attach(QLineEdit* box, Rule rule);
    // Select-all on focus only, for a box without rules.
    void SelectOnFocus(QLineEdit* box);

    QString LastText(const QLineEdit* box) const { return lastText_.value(box); }

    // Called by the boxes' validators.
    GuardResult Change(QLineEdit* box, const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::function<bool()> loading_;
    std::function<void()> markChanged_;
    QHash<const QLineEdit*, Rule> rules_;
    QHash<const QLineEdit*, QString> lastText_;
};

} // namespace zuk
