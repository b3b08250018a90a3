/*
 * Implements two modal-style detail screens that edit extra columns of one database row, one for a
 * person and one for a business, on top of a shared base. The base finds the row by its ID text,
 * tracks whether anything was edited, asks about saving on close and writes every field in a
 * single update; each derived screen supplies its own boxes and the copying between boxes and row.
 * A derived constructor builds its boxes and then calls Finish, and Load must run after
 * construction to fill them. LoadingRecord and InfoChanged tie it together: edits count only while
 * no record is being loaded, and closing asks only if some did.
 */
#include "details/frmMemo.h"

#include "app/AppFrame.h"
#include "data/Recordset.h"
#include "data/Recovery.h"
#include "details/GuardedBoxes.h"
#include "details/MemoBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zuk;

namespace {

constexpr int MemoHelpTopic = 3;

// The minimum width is `chars` average characters plus 12 pixels: with an average of 7 pixels and
// the default 30, that is 222.
QLineEdit* Box(const char* name, QWidget* parent, int chars = 30) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * chars + 12);
    return box;
}

// The stored memo as the box shows it: line breaks of any kind as one.
QString MemoText(const Recordset& rs) {
    QString text = rs.Text(QStringLiteral("Memo"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace

// Table and ID column names become part of the SQL text, so they must be fixed names such as those
// the derived constructors pass. Both callbacks read this object's state when they are called, so
// a change to LoadingRecord takes effect at once.
frmMemoScreen::frmMemoScreen(AppFrame& app, QString table, QString idField, QString idText,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      table_(std::move(table)), idField_(std::move(idField)), idText_(std::move(idText)) {
    setWindowTitle(tr("Other Information Screen"));
    setWindowIcon(app_.MainIcon);
    boxes_ = new GuardedBoxes(
        this, [this] { return LoadingRecord; }, [this] { MarkChanged(); });
}

// The child widgets are destroyed later, by the QWidget destructor, when this class's own members
// are already gone. The guard's callbacks use `this`, so it is detached while they are still
// valid.
frmMemoScreen::~frmMemoScreen() {
    boxes_->Detach();
}

// Setting box texts from a row raises the same signals as typing, and LoadingRecord tells the two
// apart. The flag stays set even if the user types the old text back; only Load clears it.
void frmMemoScreen::MarkChanged() {
    if (!LoadingRecord) {
        InfoChanged = true;
    }
}

// Fills three grid rows starting at `row`: the person screen passes 3, below its own rows, and the
// business screen 0. A column span of -1 stretches each box to the grid's last column, so the same
// code fits both layouts.
void frmMemoScreen::CreateSharedBoxes(QWidget* frame, QGridLayout* grid, int row) {
    txtEmail = Box("txtEmail", frame);
    txtInternet = Box("txtInternet", frame);
    txtPlannerNotes = Box("txtPlannerNotes", frame);
    grid->addWidget(FieldLabel("lblEmail", tr("&Email:"), txtEmail, frame), row, 0);
    grid->addWidget(txtEmail, row, 1, 1, -1);
    grid->addWidget(FieldLabel("lblInternet", tr("&Internet:"), txtInternet, frame), row + 1, 0);
    grid->addWidget(txtInternet, row + 1, 1, 1, -1);
    grid->addWidget(FieldLabel("lblPlannerNotes", tr("&Planner Notes:"), txtPlannerNotes, frame),
                    row + 2, 0);
    grid->addWidget(txtPlannerNotes, row + 2, 1, 1, -1);
    // The rule receives the box's previous text and the newly typed one; 50 is the length limit
    // here and for Internet, 30 for the planner notes.
    boxes_->Attach(txtEmail, [](const QString& last, const QString& typed) {
        return LimitRules(last, typed, 50);
    });
    boxes_->Attach(txtInternet, [](const QString& last, const QString& typed) {
        return LimitRules(last, typed, 50);
    });
    boxes_->Attach(txtPlannerNotes, [](const QString& last, const QString& typed) {
        return LimitRules(last, typed, 30);
    });
}

QPlainTextEdit* frmMemoScreen::NewMemoBox(const char* name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of being typed into the memo, so the keyboard can
    // leave the box.
    memo->setTabChangesFocus(true);
    memo->setMinimumHeight(memo->fontMetrics().lineSpacing() * 6);
    FollowWrapMode(memo);
    // The memo is not attached to the guarded boxes, so it reports its edits directly; without
    // this connection a memo-only change would close without the question.
    connect(memo, &QPlainTextEdit::textChanged, this, [this] { MarkChanged(); });
    return memo;
}

// Call this last in a derived constructor, once both groups and the help button exist. It creates
// cmdClose, so code that needs that button, such as the tab order, has to come afterwards.
void frmMemoScreen::Finish(QWidget* upper, QWidget* lower, QPushButton* help) {
    cmdClose = new QPushButton(tr("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default, so Enter in a line edit could otherwise click
    // Help or Close.
    help->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, &frmMemoScreen::cmdHelp_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmMemoScreen::cmdClose_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(ScrollingPage(this));
    layout->addWidget(upper);
    // The stretch of 1 gives spare height to the memo group, while the upper group keeps its
    // natural size.
    layout->addWidget(lower, 1);
    layout->addLayout(buttons);
    FitToScreen(this, true);
}

// Opens the row for reading or, with `forUpdate`, for editing. True means `rs` stands on the row;
// on false the user has already been shown the reason, so callers just return.
bool frmMemoScreen::OpenRow(Recordset& rs, bool forUpdate) {
    bool isNumber = false;
    // Surrounding blanks are accepted, so " 12 " gives 12, while an empty text or "12a" is refused
    // before any query runs.
    const qint64 id = idText_.trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        app_.ShowError(Error(ErrorNumber::TypeMismatch, tr("'%1' is not a record ID.").arg(idText_),
                             tr("Type mismatch")));
        return false;
    }
    // For a person the text becomes "Select * from Person Where ID = ?", with the ID bound as a
    // parameter.
    if (!app_.OpenRecordSet(
            rs, QStringLiteral("Select * from %1 Where %2 = ?").arg(table_, idField_), {id},
            forUpdate ? QStringLiteral("Dynaset") : QStringLiteral("Snapshot"), table_)) {
        return false;
    }
    if (rs.IsEOF()) {
        app_.ShowError(Error(ErrorNumber::NoCurrentRecord,
                             tr("The record with ID %1 is no longer in the address "
                                "book; another program may have deleted it.")
                                 .arg(id),
                             tr("No current record")));
        return false;
    }
    return true;
}

void frmMemoScreen::Load() {
    AppFrame::CenterForm(this);
    // Filling the boxes must not count as an edit, so the flag stays up until all are shown. If
    // the row can't be opened, the boxes are left as they were and the flag is still lowered.
    LoadingRecord = true;
    InfoChanged = false;
    Recordset rs;
    if (OpenRow(rs, false)) {
        ShowFields(rs);
        ShowBoxesFromStart(this);
    }
    LoadingRecord = false;
    app_.NormalCursor();
}

// Opens the row afresh rather than keeping it open while the user edits, so a row deleted in the
// meantime is reported here. InfoChanged is left alone; the caller closes the screen on success.
bool frmMemoScreen::Save() {
    Recordset rs;
    if (!OpenRow(rs, true)) {
        return false;
    }
    // All fields in one update: a failure leaves the row as it was.
    Error error;
    // The steps stop at the first failure, whose details are in `error`, and the pending edit is
    // then dropped.
    if (!rs.Edit(&error) || !WriteFields(rs, &error) || !rs.Update(&error)) {
        rs.CancelUpdate();
        app_.ShowError(error);
        return false;
    }
    return true;
}

// Runs the same field writing as Save but cancels instead of updating, so the database is not
// changed. It opens the recordset directly instead of through OpenRow, which would show error
// boxes. `edit` may be filled in even when the result is false, because the check for real
// differences comes last.
bool frmMemoScreen::UnsavedEdit(RecoveredEdit* edit) {
    bool isNumber = false;
    const qint64 id = idText_.trimmed().toLongLong(&isNumber);
    Recordset rs;
    Error error;
    if (!InfoChanged || !isNumber ||
        !rs.Open(app_.Db, QStringLiteral("Select * from %1 Where %2 = ?").arg(table_, idField_),
                 {id}, Recordset::Mode::Dynaset, &error) ||
        rs.IsEOF() || !rs.Edit(&error) || !WriteFields(rs, &error)) {
        return false;
    }
    edit->table = table_;
    edit->id = id;
    // The label comes from the row, as these screens have no name boxes. Trimming covers a missing
    // half: "Ann" with an empty last name gives "Ann", not "Ann ".
    edit->name = table_ == QLatin1String("Business")
                     ? rs.Text(QStringLiteral("BusinessName"))
                     : (rs.Text(QStringLiteral("FirstName")) + QLatin1Char(' ') +
                        rs.Text(QStringLiteral("LastName")))
                           .trimmed();
    // The differences have to be read before CancelUpdate discards the pending edit.
    edit->fields = rs.Changes();
    rs.CancelUpdate();
    return !edit->fields.isEmpty();
}

// Yes saves and closes, No closes without saving, and Cancel or a failed save keeps the screen
// open. The dialog result is Accepted after both Yes and No, so it doesn't tell a caller whether
// anything was stored.
void frmMemoScreen::cmdClose_Click() {
    if (InfoChanged) {
        const Answer answer =
            app_.Prompts.Ask(tr("Do you want to save your changes?"), tr("Information has changed"),
                             Buttons::YesNoCancel, Icon::Question);
        app_.BusyCursor();
        if (answer == Answer::Cancel) {
            app_.NormalCursor();
            return;
        }
        if (answer == Answer::Yes && !Save()) {
            // Not stored: the screen stays open with the edits.
            app_.NormalCursor();
            return;
        }
    }
    // Set before done, so that a reject arriving during closing goes straight to QDialog and
    // doesn't ask again.
    closing_ = true;
    done(QDialog::Accepted);
}

// Escape arrives here, and is sent through the Close button's handler so that edits aren't dropped
// without the question.
void frmMemoScreen::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    cmdClose_Click();
}

void frmMemoScreen::cmdHelp_Click() {
    app_.ShowHelpTopic(MemoHelpTopic);
}

// Rows 0 to 2 hold birthday, company and SSN, and the shared boxes follow from row 3. The birthday
// controls must be created before they are placed, exposed or guarded.
frmPMemo::frmPMemo(AppFrame& app, const QString& personIdText, QWidget* parent)
    : frmMemoScreen(app, QStringLiteral("Person"), QStringLiteral("ID"), personIdText, parent) {
    setObjectName(QStringLiteral("frmPMemo"));
    fraPMemo1 = new QGroupBox(tr("Additional Information"), this);
    fraPMemo1->setObjectName(QStringLiteral("fraPMemo1"));
    auto* grid = new QGridLayout(fraPMemo1);

    birthday_.Create(fraPMemo1);
    birthday_.PlaceBirthdayRow(grid, 0);
    // Copies the birthday group's widget pointers into this screen's own members, which the
    // connection and the tab order below use.
    birthday_.Expose(&cboBirthMonth, &txtBirthDate, &txtBirthYear, &txtSSN, &pnlAge);
    lblBirthday = birthday_.lblBirthday;

    txtCompany = Box("txtCompany", fraPMemo1);
    lblCompany = FieldLabel("lblCompany", tr("C&ompany:"), txtCompany, fraPMemo1);
    grid->addWidget(lblCompany, 1, 0);
    grid->addWidget(txtCompany, 1, 1, 1, 3);

    birthday_.PlaceSsnRow(grid, 2);
    lblSSN = birthday_.lblSSN;
    lblAge = birthday_.lblAge;
    grid->setColumnStretch(1, 1);
    CreateSharedBoxes(fraPMemo1, grid, 3);

    fraPMemo2 = new QGroupBox(tr("&Miscellaneous Information"), this);
    fraPMemo2->setObjectName(QStringLiteral("fraPMemo2"));
    txtPMemo = NewMemoBox("txtPMemo", fraPMemo2);
    (new QVBoxLayout(fraPMemo2))->addWidget(txtPMemo);

    cmdPMemoHelp = new QPushButton(tr("&Help"), this);
    cmdPMemoHelp->setObjectName(QStringLiteral("cmdPMemoHelp"));
    Finish(fraPMemo1, fraPMemo2, cmdPMemoHelp);

    birthday_.Guard(*boxes_, app_);
    boxes_->Attach(txtCompany, [](const QString& last, const QString& typed) {
        return CapitalRules(last, typed, 50);
    });
    connect(cboBirthMonth, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
    const QList<QWidget*> order{cboBirthMonth, txtBirthDate, txtBirthYear, txtCompany,
                                txtSSN,        txtEmail,     txtInternet,  txtPlannerNotes,
                                txtPMemo,      cmdPMemoHelp, cmdClose};
    // setTabOrder links just two widgets, so the list is chained pair by pair: 11 entries give 10
    // links.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }

    // Adding the first item to an empty combo box selects it and emits currentIndexChanged, which
    // is already connected to MarkChanged. The flag keeps a new screen from counting as edited.
    LoadingRecord = true;
    birthday_.FillMonthList();
    cboBirthMonth->setCurrentIndex(-1); // nothing chosen until a row is shown
    LoadingRecord = false;
}

void frmPMemo::ShowFields(const Recordset& rs) {
    birthday_.ShowFrom(rs, app_);
    txtCompany->setText(rs.Text(QStringLiteral("Company")));
    birthday_.ShowAge(app_);
    txtEmail->setText(rs.Text(QStringLiteral("Email")));
    txtInternet->setText(rs.Text(QStringLiteral("Internet")));
    txtPlannerNotes->setText(rs.Text(QStringLiteral("PlannerNotes")));
    ShowMemo(txtPMemo, MemoText(rs));
}

// Stops at the first value that is refused, leaving earlier ones in the pending edit; the caller
// must discard it, as Save does with CancelUpdate. A column added here also needs a line in
// ShowFields, or saving would overwrite it with an empty box.
bool frmPMemo::WriteFields(Recordset& rs, Error* error) const {
    return birthday_.WriteTo(rs, error) &&
           rs.SetValue(QStringLiteral("Company"), txtCompany->text(), error) &&
           rs.SetValue(QStringLiteral("Email"), txtEmail->text(), error) &&
           rs.SetValue(QStringLiteral("Internet"), txtInternet->text(), error) &&
           rs.SetValue(QStringLiteral("PlannerNotes"), txtPlannerNotes->text(), error) &&
           rs.SetValue(QStringLiteral("Memo"), MemoBoxText(txtPMemo), error);
}

// Has only the shared boxes and the memo, so they start at row 0 and no further guards are
// attached.
frmBMemo::frmBMemo(AppFrame& app, const QString& businessIdText, QWidget* parent)
    : frmMemoScreen(app, QStringLiteral("Business"), QStringLiteral("BusinessID"), businessIdText,
                    parent) {
    setObjectName(QStringLiteral("frmBMemo"));
    fraAdditionalInfo = new QGroupBox(tr("Additional Information"), this);
    fraAdditionalInfo->setObjectName(QStringLiteral("fraAdditionalInfo"));
    auto* grid = new QGridLayout(fraAdditionalInfo);
    CreateSharedBoxes(fraAdditionalInfo, grid, 0);
    grid->setColumnStretch(1, 1);

    fraBMemo = new QGroupBox(tr("&Miscellaneous Information"), this);
    fraBMemo->setObjectName(QStringLiteral("fraBMemo"));
    txtBMemo = NewMemoBox("txtBMemo", fraBMemo);
    (new QVBoxLayout(fraBMemo))->addWidget(txtBMemo);

    cmdBMemoHelp = new QPushButton(tr("&Help"), this);
    cmdBMemoHelp->setObjectName(QStringLiteral("cmdBMemoHelp"));
    Finish(fraAdditionalInfo, fraBMemo, cmdBMemoHelp);
}

void frmBMemo::ShowFields(const Recordset& rs) {
    txtEmail->setText(rs.Text(QStringLiteral("Email")));
    txtInternet->setText(rs.Text(QStringLiteral("Internet")));
    txtPlannerNotes->setText(rs.Text(QStringLiteral("PlannerNotes")));
    ShowMemo(txtBMemo, MemoText(rs));
}

// Follows the same contract as the person screen: false at the first refused value, with `error`
// describing it and the pending edit left to the caller.
bool frmBMemo::WriteFields(Recordset& rs, Error* error) const {
    return rs.SetValue(QStringLiteral("Email"), txtEmail->text(), error) &&
           rs.SetValue(QStringLiteral("Internet"), txtInternet->text(), error) &&
           rs.SetValue(QStringLiteral("Memo"), MemoBoxText(txtBMemo), error) &&
           rs.SetValue(QStringLiteral("PlannerNotes"), txtPlannerNotes->text(), error);
}
