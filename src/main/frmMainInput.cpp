// The input rules of the record boxes, select-all on focus, the phone Backspace, and the
// American formatting switch.
#include "app/AppFrame.h"
#include "main/InputRules.h"
#include "main/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QValidator>
#include <optional>

using namespace zuk;

// Runs a box's rules on every change of its text, however it was made: typing, paste, drop,
// undo, or code. Qt asks again for the text it has just been given; that asks nothing.
class RecordBoxValidator : public QValidator {
public:
    // The box is also the QObject parent, so the validator is deleted with it; setValidator alone
    // would not take ownership. An empty field selects the phone rules.
    RecordBoxValidator(frmMain& form, QLineEdit* box, std::optional<TextField> field,
                       frmMain::ChangeFlag flag)
        : QValidator(box), form_(form), box_(box), field_(field), flag_(flag) {}

    // Answers Acceptable on every path: the rules correct the text through the input reference
    // instead of refusing it. A replaced text puts the caret at its end.
    State validate(QString& input, int& pos) const override {
        // Text loaded from a row is shown as stored, without rules and without marking the record
        // changed.
        if (form_.LoadingRecord) {
            return Acceptable;
        }
        // Both rule sets get the last accepted text beside the new one, so they can compare the
        // two.
        const QString last = form_.LastText(box_);
        if (input == last) {
            return Acceptable;
        }
        const bool american = form_.App().AmericanFormat;
        const RuleResult result = field_ ? ApplyTextRules(*field_, last, input, american)
                                         : ApplyPhoneRules(last, input, american);
        if (result.replaced) {
            input = result.text;
            pos = int(input.size());
        }
        // Storing the result now is what makes the repeated call for the same text end at the
        // comparison above.
        form_.AcceptChange(box_, result.text, flag_);
        return Acceptable;
    }

private:
    frmMain& form_;
    QLineEdit* box_;
    std::optional<TextField> field_; // none for a phone box
    frmMain::ChangeFlag flag_;
};

void frmMain::ConnectFields() {
    struct Field {
        QLineEdit* box;
        TextField field;
        ChangeFlag flag;
    };
    // Name and account boxes belong to one kind. The address boxes serve both, so their flag is
    // settled by the current table when the edit is made.
    const Field fields[] = {{txtFirstName, TextField::FirstName, ChangeFlag::Person},
                            {txtMiddleName, TextField::MiddleName, ChangeFlag::Person},
                            {txtLastName, TextField::LastName, ChangeFlag::Person},
                            {txtBusinessName, TextField::BusinessName, ChangeFlag::Business},
                            {txtContactPerson, TextField::ContactPerson, ChangeFlag::Business},
                            {txtAccountNumber, TextField::AccountNumber, ChangeFlag::Business},
                            {txtAddressOne, TextField::AddressOne, ChangeFlag::ByTable},
                            {txtAddressTwo, TextField::AddressTwo, ChangeFlag::ByTable},
                            {txtCity, TextField::City, ChangeFlag::ByTable},
                            {txtState, TextField::State, ChangeFlag::ByTable},
                            {txtZipCode, TextField::ZipCode, ChangeFlag::ByTable},
                            {txtCountry, TextField::Country, ChangeFlag::ByTable}};
    // The validator skips loading, so this slot is what brings the remembered text up to date for
    // a newly shown record. Without it the first keystroke would be compared with the previous
    // record's text.
    auto remember = [this](QLineEdit* box) {
        // Every completed change, also while a record is shown, becomes the last accepted text.
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            if (const auto row = phoneIndex_.constFind(box); row != phoneIndex_.constEnd()) {
                LastPhoneNumber[size_t(*row)] = box->text();
            } else {
                lastText_.insert(box, box->text());
            }
        });
        box->installEventFilter(this);
    };
    for (const Field& f : fields) {
        f.box->setValidator(new RecordBoxValidator(*this, f.box, f.field, f.flag));
        remember(f.box);
    }
    for (std::size_t i = 0; i < txtPhoneNumber.size(); ++i) {
        QLineEdit* box = txtPhoneNumber[i];
        // The row must be known before the box changes, as the lookups use this map to choose
        // between LastPhoneNumber and lastText_.
        phoneIndex_.insert(box, int(i));
        box->setValidator(new RecordBoxValidator(*this, box, std::nullopt, ChangeFlag::ByTable));
        remember(box);
        // Selecting a type while a record loads fires this too; MarkChanged ignores it then.
        connect(cboPhoneType[i], &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
    }
    connect(chkAddressList, &QCheckBox::toggled, this, [this] { MarkChanged(); });
    // The ID boxes get no rules and no filter here; a change in them goes to IdBoxChanged and
    // marks nothing as edited.
    connect(txtID, &QLineEdit::textChanged, this, [this] { IdBoxChanged(true); });
    connect(txtBusinessID, &QLineEdit::textChanged, this, [this] { IdBoxChanged(false); });
}

// A box without remembered text gives an empty string.
QString frmMain::LastText(const QLineEdit* box) const {
    if (const auto row = phoneIndex_.constFind(box); row != phoneIndex_.constEnd()) {
        return LastPhoneNumber[size_t(*row)];
    }
    return lastText_.value(box);
}

void frmMain::AcceptChange(QLineEdit* box, const QString& text, ChangeFlag flag) {
    MarkChanged(flag);
    if (const auto row = phoneIndex_.constFind(box); row != phoneIndex_.constEnd()) {
        LastPhoneNumber[size_t(*row)] = text;
    } else {
        lastText_.insert(box, text);
    }
}

// Returns true only for a phone Backspace it has carried out itself; every other event goes on to
// its widget.
bool frmMain::eventFilter(QObject* watched, QEvent* e) {
    // The filter runs before the button handles the event, so the tip names the current kind by
    // the time it is shown.
    if (e->type() == QEvent::Enter || e->type() == QEvent::ToolTip) {
        if (watched == KelvoToolbar->widgetForAction(AddButton) ||
            watched == KelvoToolbar->widgetForAction(DeleteButton)) {
            RefreshToolTips();
        }
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) {
        return false;
    }
    if (e->type() == QEvent::FocusIn) {
        zuk::SelectWholeText(box);
        return false;
    }
    if (e->type() == QEvent::KeyPress && phoneIndex_.contains(box)) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Only the plain key is taken over; Ctrl+Backspace and the like keep Qt's own meaning.
        if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
            // No result means the key has its usual effect.
            const auto text = PhoneBackspace(box->text(), LastText(box), app_.AmericanFormat);
            if (text) {
                // The punctuation goes with the digit before it; the key deletes nothing more.
                box->setText(*text);
                box->end(false);
                return true;
            }
        }
    }
    return false;
}

void frmMain::RefreshToolTips() {
    const bool person = app_.CurrentTable == QLatin1String("Person");
    AddButton->setToolTip(person ? tr("Add Person") : tr("Add Business"));
    DeleteButton->setToolTip(person ? tr("Delete Person") : tr("Delete Business"));
}

void frmMain::mnuAmericanFormat_Click(bool checked) {
    // The switch is set before it is stored, so it holds for this run even if the settings file
    // cannot be written. Text already in the boxes is not touched here; the validator reads the
    // switch at the next change.
    app_.AmericanFormat = checked;
    const QString value = checked ? QStringLiteral("True") : QStringLiteral("False");
    if (!app_.Settings.SaveSetting(app_.AppName, QStringLiteral("Defaults"),
                                   QStringLiteral("AmericanFormat"), value)) {
        app_.ShowError(Error(ErrorNumber::SettingsNotSaved,
                             (checked ? tr("The settings file '%1' could not be written; "
                                           "American formatting is on until the program ends. "
                                           "%2")
                                      : tr("The settings file '%1' could not be written; "
                                           "American formatting is off until the program ends. "
                                           "%2"))
                                 .arg(app_.Settings.Path(), app_.Settings.LastError())));
    }
}
