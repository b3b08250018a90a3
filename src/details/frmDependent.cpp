/*
 * Shows one person's dependents in a list and lets the user edit, add and delete them. A selection
 * in the list leads through lstDependent_Click, which first offers to save pending edits, to
 * ShowSelectedDependent, which fills the boxes from the database. DependentIndex is the row whose
 * data the boxes hold and may differ from the selected row while that question is open.
 * LoadingRecord keeps changes made by code from counting as edits, and SaveCancelled, reselecting_
 * and keepShown_ bring the selection back when the user stays. The constructor builds the
 * controls; Load must follow to fill them.
 */
#include "details/frmDependent.h"

#include "app/AppFrame.h"
#include "data/Recordset.h"
#include "data/Recovery.h"
#include "details/DetailRules.h"
#include "details/GuardedBoxes.h"
#include "details/MemoBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace zuk;

namespace {

const QString DependentKind = QStringLiteral("Dependent");
constexpr int DependentHelpTopic = 2;
constexpr int NameLimit = 15;

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a QDialog, Enter in a text box would otherwise press an auto-default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmDependent::frmDependent(AppFrame& app, QString personIdText, const QString& firstName,
                           const QString& lastName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      personIdText_(std::move(personIdText)) {
    setObjectName(QStringLiteral("frmDependent"));
    setWindowTitle(tr("Dependents"));
    setWindowIcon(app_.MainIcon);
    // Made before the text boxes, which attach to it as they are created. The first callback reads
    // LoadingRecord on each change, so switching the flag takes effect at once.
    boxes_ = new GuardedBoxes(
        this, [this] { return LoadingRecord; }, [this] { MarkChanged(); });

    // The list, left
    fraDependent = new QGroupBox(tr("List &of Dependents"), this);
    fraDependent->setObjectName(QStringLiteral("fraDependent"));
    lstDependent = new QListWidget(fraDependent);
    lstDependent->setObjectName(QStringLiteral("lstDependent"));
    lstDependent->setSelectionMode(QAbstractItemView::SingleSelection);
    lstDependent->setMinimumWidth(lstDependent->fontMetrics().averageCharWidth() * 24);
    cmdAdd = Button("cmdAdd", tr("&Add"), fraDependent);
    cmdDelete = Button("cmdDelete", tr("&Delete"), fraDependent);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(cmdAdd);
    listButtons->addWidget(cmdDelete);
    auto* listLayout = new QVBoxLayout(fraDependent);
    listLayout->addWidget(lstDependent, 1);
    listLayout->addLayout(listButtons);

    // Name, upper right
    fraName = new QGroupBox(tr("Name"), this);
    fraName->setObjectName(QStringLiteral("fraName"));
    auto* nameGrid = new QGridLayout(fraName);
    // Makes one name box with its label in the given grid row and puts the name rules on it. The
    // label comes back through the pointer because the return value is the box.
    auto nameBox = [&](const char* name, const char* labelName, const QString& caption, int row,
                       QLabel** label) {
        auto* box = new QLineEdit(fraName);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 16 + 12);
        *label = FieldLabel(labelName, caption, box, fraName);
        nameGrid->addWidget(*label, row, 0);
        nameGrid->addWidget(box, row, 1);
        boxes_->Attach(box, [](const QString& last, const QString& typed) {
            return NameRules(last, typed, NameLimit);
        });
        return box;
    };
    txtFirstName = nameBox("txtFirstName", "lblFirstName", tr("&First:"), 0, &lblFirstName);
    txtMiddleName = nameBox("txtMiddleName", "lblMiddleName", tr("&Middle:"), 1, &lblMiddleName);
    txtLastName = nameBox("txtLastName", "lblLastName", tr("&Last:"), 2, &lblLastName);
    chkSpouse = new QCheckBox(tr("S&pouse"), fraName);
    chkSpouse->setObjectName(QStringLiteral("chkSpouse"));
    nameGrid->addWidget(chkSpouse, 3, 1);

    // Other information, lower right
    fraOtherInfo = new QGroupBox(tr("Other Information"), this);
    fraOtherInfo->setObjectName(QStringLiteral("fraOtherInfo"));
    auto* otherGrid = new QGridLayout(fraOtherInfo);
    // The order matters: Create makes the controls, the Place calls make the labels, and only then
    // can the pointers be copied. The form's members and those of birthday_ point to the same
    // widgets.
    birthday_.Create(fraOtherInfo);
    birthday_.PlaceBirthdayRow(otherGrid, 0);
    birthday_.PlaceSsnRow(otherGrid, 1);
    birthday_.Expose(&cboBirthMonth, &txtBirthDate, &txtBirthYear, &txtSSN, &pnlAge);
    lblBirthday = birthday_.lblBirthday;
    lblSSN = birthday_.lblSSN;
    lblAge = birthday_.lblAge;
    txtMemo = new QPlainTextEdit(fraOtherInfo);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of putting a tab character into the memo.
    txtMemo->setTabChangesFocus(true);
    txtMemo->setMinimumHeight(txtMemo->fontMetrics().lineSpacing() * 4);
    FollowWrapMode(txtMemo);
    lblMemo = new QLabel(tr("M&iscellaneous Information:"), fraOtherInfo);
    lblMemo->setObjectName(QStringLiteral("lblMemo"));
    lblMemo->setBuddy(txtMemo);
    otherGrid->addWidget(lblMemo, 2, 0, 1, 4);
    otherGrid->addWidget(txtMemo, 3, 0, 1, 4);
    otherGrid->setColumnStretch(1, 1);
    otherGrid->setRowStretch(3, 1);

    cmdSave = Button("cmdSave", tr("&Save"), this);
    cmdDependentHelp = Button("cmdDependentHelp", tr("&Help"), this);
    cmdClose = Button("cmdClose", tr("&Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDependentHelp);
    buttons->addWidget(cmdClose);

    auto* right = new QVBoxLayout;
    right->addWidget(fraName);
    right->addWidget(fraOtherInfo, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(ScrollingPage(this));
    layout->addWidget(fraDependent);
    layout->addLayout(right, 1);

    birthday_.Guard(*boxes_, app_);
    connect(chkSpouse, &QCheckBox::toggled, this, [this] { MarkChanged(); });
    connect(cboBirthMonth, &QComboBox::currentIndexChanged, this, [this] { MarkChanged(); });
    connect(txtMemo, &QPlainTextEdit::textChanged, this, [this] { MarkChanged(); });
    // The selection, not the current item, names the dependent to show: a mouse press moves the
    // current item before it selects, so the current item alone would run ahead of it.
    connect(lstDependent, &QListWidget::itemSelectionChanged, this, [this] {
        // reselecting_ covers selection changes made inside SelectRow, which must not ask or load.
        // keepShown_ covers those that still arrive in the rest of the event after the user chose
        // to stay.
        if (reselecting_) {
            return;
        }
        if (keepShown_) {
            // The view applies the same move a second time within one key press; the user
            // already stayed on the dependent shown.
            Reselect();
            return;
        }
        lstDependent_Click();
    });
    // The list's access key takes the focus to the list, wherever the focus was in the frame.
    fraDependent->installEventFilter(this);
    connect(cmdAdd, &QPushButton::clicked, this, &frmDependent::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDependent::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmDependent::cmdSave_Click);
    connect(cmdDependentHelp, &QPushButton::clicked, this, &frmDependent::cmdDependentHelp_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDependent::cmdClose_Click);

    // Adding the first month to an empty list already makes it the current entry, and choosing the
    // empty entry changes the index again. The signals are connected by now, so without the flag
    // the new screen would count as changed.
    LoadingRecord = true;
    birthday_.FillMonthList();
    cboBirthMonth->setCurrentIndex(EmptyMonthIndex);
    cmdSave->setEnabled(false);
    LoadingRecord = false;

    setWindowTitle(tr("Dependents of %1 %2").arg(firstName, lastName));
    // Load counts the entries of this list after LoadIdList, so the list has to be handed over
    // before Load is called.
    app_.DependentList = lstDependent;
}

frmDependent::~frmDependent() {
    // boxes_ is a child object of the dialog and still exists here; it is deleted only later, in
    // the base class destructor.
    boxes_->Detach();
}

void frmDependent::Load() {
    LoadingRecord = true;
    FitToScreen(this, false);
    AppFrame::CenterForm(this);
    // Both flags are reset before the first row is selected below, because that selection runs
    // lstDependent_Click, which would otherwise ask about saving or take the selection for a
    // cancelled one.
    SetChanged(false);
    SaveCancelled = false;
    if (app_.LoadIdList(DependentKind, personIdText_)) {
        if (lstDependent->count() == 0) {
            DisableDependentFields();
        } else {
            lstDependent->setCurrentRow(0);
        }
    }
    LoadingRecord = false;
    app_.NormalCursor();
}

// Connected to the check box, the month list and the memo, and called by the guarded boxes.
// Filling and clearing by code stay unmarked as long as LoadingRecord is set.
void frmDependent::MarkChanged() {
    if (!LoadingRecord) {
        SetChanged(true);
    }
}

// Keeps the flag and the Save button in step; elsewhere the flag should be set through this
// method.
void frmDependent::SetChanged(bool changed) {
    DependentChanged = changed;
    cmdSave->setEnabled(changed);
}

// Answers with the count of entries, one past the last row, when nothing is selected.
// lstDependent_Click tests for that value, and ShownId refuses it as an index.
qint32 frmDependent::SelectedDependentIndex() const {
    for (int i = 0; i < lstDependent->count(); ++i) {
        if (lstDependent->item(i)->isSelected()) {
            return i;
        }
    }
    return lstDependent->count();
}

// Gives the ID of the dependent in the boxes, not of the one selected, so that a save started by a
// move in the list still goes to the row being left. The index must fit the ID list and the
// visible list alike; when it does not, the result is false and the ID is left untouched.
bool frmDependent::ShownId(qint32* id) const {
    if (DependentIndex < 0 || DependentIndex > app_.DependentIdMax ||
        size_t(DependentIndex) >= app_.DependentIds.size() ||
        DependentIndex >= lstDependent->count()) {
        return false;
    }
    *id = app_.DependentIds[size_t(DependentIndex)];
    return true;
}

void frmDependent::Reselect() {
    SelectRow(DependentIndex);
}

void frmDependent::SelectRow(int row) {
    if (row < 0 || row >= lstDependent->count()) {
        return;
    }
    // Highlight, current item and focus frame on the one row; this asks nothing and loads
    // nothing.
    const bool was = reselecting_;
    // The earlier value is put back afterwards instead of false, so a call within another one does
    // not end the outer hold.
    reselecting_ = true;
    lstDependent->selectionModel()->setCurrentIndex(lstDependent->model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect);
    reselecting_ = was;
}

bool frmDependent::eventFilter(QObject* watched, QEvent* event) {
    // The group box's title carries the access key, so the shortcut event arrives there. Returning
    // true keeps the group box from choosing a child for the focus itself.
    if (watched == fraDependent && event->type() == QEvent::Shortcut) {
        lstDependent->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// True means that the move or the closing is off, because the user cancelled or the save failed,
// and the caller must stop. With ask false the question is skipped and only a SaveCancelled
// already set is dealt with.
bool frmDependent::StayedOnDependent(bool ask) {
    if (ask) {
        PromptToSaveDependent();
    }
    if (!SaveCancelled) {
        return false;
    }
    // Back on the dependent still shown; this selection asks nothing and loads nothing, and
    // holds until the event that moved the selection has been handled.
    Reselect();
    // Cleared at once, so that the next move or closing asks again.
    SaveCancelled = false;
    app_.NormalCursor(); // runs pending events: the hold below must come after it
    // The timer with a delay of 0 runs when control is back in the event loop, after the current
    // key press or click. If the hold is already on, its timer is still pending and a second one
    // is not needed. The second Reselect undoes what the rest of the event may have moved.
    if (!keepShown_) {
        keepShown_ = true;
        QTimer::singleShot(0, this, [this] {
            keepShown_ = false;
            Reselect();
        });
    }
    return true;
}

void frmDependent::lstDependent_Click() {
    if (SelectedDependentIndex() >= lstDependent->count()) {
        // Nothing selected (a Ctrl+click on the shown entry): the shown one stays selected.
        Reselect();
        return;
    }
    // Asks unless a cancelled question is still pending, in which case the user is not asked a
    // second time.
    if (StayedOnDependent(!SaveCancelled)) {
        return;
    }
    ShowSelectedDependent();
}

// Fills the boxes from the database for the selected row and makes it the shown one. Edits still
// in the boxes are lost, so callers settle them first.
void frmDependent::ShowSelectedDependent() {
    AppFrame::DoEvents();
    app_.BusyCursor();
    // Load calls this with the flag already set, so the earlier value is restored at the end and
    // not simply false.
    const bool wasLoading = LoadingRecord;
    LoadingRecord = true;
    // Cleared before the query, so that a missing row or a failed query leaves empty boxes and not
    // the data of the dependent shown before.
    ClearDependentFields();
    // From here on ShownId means the newly selected dependent; a save for the old one has to be
    // finished by now.
    DependentIndex = SelectedDependentIndex();
    if (lstDependent->currentRow() != DependentIndex) {
        SelectRow(DependentIndex); // a selection made by code: the current item follows it
    }
    AppFrame::DoEvents();
    qint32 id = 0;
    Recordset rs;
    if (ShownId(&id) &&
        app_.OpenRecordSet(rs, QStringLiteral("Select * from Dependent where DependentID = ?"),
                           {id}, QStringLiteral("Snapshot"), DependentKind)) {
        if (rs.IsEOF()) {
            app_.ShowError(Error(ErrorNumber::NoCurrentRecord,
                                 tr("The dependent with ID %1 is no longer in the "
                                    "address book.")
                                     .arg(id),
                                 tr("No current record")));
        } else {
            txtFirstName->setText(rs.Text(QStringLiteral("FirstName")));
            txtMiddleName->setText(rs.Text(QStringLiteral("MiddleName")));
            txtLastName->setText(rs.Text(QStringLiteral("LastName")));
            // Null and values other than 1 leave the box unchecked; WriteDependentFields stores 1
            // or 0 to match.
            chkSpouse->setChecked(rs.Value(QStringLiteral("Spouse")).toInt() == 1);
            birthday_.ShowFrom(rs, app_);
            QString memo = rs.Text(QStringLiteral("Memo"));
            // Each stored pair becomes one line break, which is also the form MemoBoxText gives
            // back on saving.
            memo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            ShowMemo(txtMemo, memo);
            rs.Close();
            birthday_.ShowAge(app_);
            ShowBoxesFromStart(this);
        }
    }
    LoadingRecord = wasLoading;
    app_.NormalCursor();
}

// Does nothing without pending edits. Yes saves them, No drops them, and Cancel or a failed save
// sets SaveCancelled, which the caller must check and clear.
void frmDependent::PromptToSaveDependent() {
    if (!DependentChanged) {
        return;
    }
    const Answer answer =
        app_.Prompts.Ask(tr("Do you want to save your changes?"), tr("Information has changed"),
                         Buttons::YesNoCancel, Icon::Question);
    app_.BusyCursor();
    if (answer == Answer::Yes) {
        if (!SaveDependent()) {
            // Not stored: stay on the dependent with its edits, as Cancel does.
            SaveCancelled = true;
            return;
        }
        SetChanged(false);
    } else if (answer == Answer::No) {
        // The mark goes first, then the boxes are filled again from the database. After a move in
        // the list this already loads the newly selected dependent, since the selection has moved
        // on.
        SetChanged(false);
        ShowSelectedDependent();
    } else {
        SaveCancelled = true;
        return;
    }
    app_.NormalCursor();
}

// Writes the boxes to the row of the shown dependent and returns whether it was stored. The
// changed mark is left to the callers, which clear it on success.
bool frmDependent::SaveDependent() {
    app_.BusyCursor();
    qint32 id = 0;
    Recordset rs;
    if (!ShownId(&id) ||
        !app_.OpenRecordSet(rs, QStringLiteral("Select * from Dependent where DependentID = ?"),
                            {id}, QStringLiteral("Dynaset"), DependentKind)) {
        app_.NormalCursor();
        return false;
    }
    Error error;
    // A vanished row is turned into an error here, so that the chain below skips the writing and
    // the failure branch reports it like the others.
    if (rs.IsEOF()) {
        error = Error(ErrorNumber::NoCurrentRecord,
                      tr("The dependent with ID %1 is no longer in the address "
                         "book.")
                          .arg(id),
                      tr("No current record"));
    }
    // One update for every field: a failure leaves the row, and the list, as they were.
    const bool stored =
        !error.IsSet() && rs.Edit(&error) && WriteDependentFields(rs, &error) && rs.Update(&error);
    if (!stored) {
        // Drops the fields already set on the row, since the chain may have stopped halfway.
        rs.CancelUpdate();
        app_.ShowError(error);
        return false;
    }
    rs.Close();
    // ShownId has checked DependentIndex against the list's count, so the item exists. The entry
    // is changed in place, without reloading the list or moving the selection.
    lstDependent->item(DependentIndex)
        ->setText(txtFirstName->text() + QLatin1Char(' ') + txtLastName->text());
    birthday_.ShowAge(app_);
    app_.NormalCursor();
    return true;
}

// Used by SaveDependent to store and by UnsavedEdit to find out what differs, so a field added
// here takes part in both. The row must be in editing, and the first field that fails ends the
// chain.
bool frmDependent::WriteDependentFields(Recordset& rs, Error* error) {
    return rs.SetValue(QStringLiteral("FirstName"), txtFirstName->text(), error) &&
           rs.SetValue(QStringLiteral("MiddleName"), txtMiddleName->text(), error) &&
           rs.SetValue(QStringLiteral("LastName"), txtLastName->text(), error) &&
           rs.SetValue(QStringLiteral("Spouse"), qint16(chkSpouse->isChecked() ? 1 : 0), error) &&
           birthday_.WriteTo(rs, error) &&
           rs.SetValue(QStringLiteral("Memo"), MemoBoxText(txtMemo), error);
}

// Collects the pending edits for recovery without storing them: the row is opened and put into
// editing, the boxes are written to it, the changes are read off, and the update is cancelled.
// Errors stay in the local variable and bring up no message from here. The result is false when
// nothing is pending, the row cannot be edited or no field differs.
bool frmDependent::UnsavedEdit(RecoveredEdit* edit) {
    qint32 id = 0;
    Recordset rs;
    Error error;
    if (!DependentChanged || !ShownId(&id) ||
        !rs.Open(app_.Db, QStringLiteral("Select * from Dependent where DependentID = ?"), {id},
                 Recordset::Mode::Dynaset, &error) ||
        rs.IsEOF() || !rs.Edit(&error) || !WriteDependentFields(rs, &error)) {
        return false;
    }
    edit->table = QStringLiteral("Dependent");
    edit->id = id;
    edit->name = (txtFirstName->text() + QLatin1Char(' ') + txtLastName->text()).trimmed();
    // Has to be read before CancelUpdate, which gives up the edit.
    edit->fields = rs.Changes();
    rs.CancelUpdate();
    return !edit->fields.isEmpty();
}

void frmDependent::cmdSave_Click() {
    // After a failed save the mark stays, so the Save button remains enabled for another try.
    if (SaveDependent()) {
        SetChanged(false);
    }
}

// Settles pending edits, finds a free ID, inserts a row with a placeholder name, reloads the list
// and selects the new entry, which shows it through the usual selection path.
void frmDependent::cmdAdd_Click() {
    PromptToSaveDependent();
    // The list selection has not moved here, so it is enough to clear the flag and stop; no
    // reselecting is needed as in StayedOnDependent.
    if (SaveCancelled) {
        SaveCancelled = false;
        app_.NormalCursor();
        return;
    }
    AppFrame::DoEvents();
    app_.BusyCursor();

    bool isNumber = false;
    // The ID arrives as text and is checked before anything is written, so an unreadable one adds
    // no row.
    const qint64 person = personIdText_.trimmed().toLongLong(&isNumber);
    Recordset all;
    if (!isNumber) {
        app_.ShowError(Error(ErrorNumber::TypeMismatch,
                             tr("'%1' is not a person ID.").arg(personIdText_),
                             tr("Type mismatch")));
    } else if (app_.OpenRecordSet(all,
                                  QStringLiteral("Select DependentID from Dependent ORDER BY "
                                                 "DependentID"),
                                  QStringLiteral("Snapshot"), DependentKind)) {
        EnableDependentFields();
        std::vector<qint32> ids;
        ids.reserve(size_t(all.RecordCount()));
        // The query covers the dependents of all persons, because the rows are looked up by
        // DependentID alone and a number used by another person is not free. NextFreeDependentId
        // relies on the ascending order the query asks for.
        for (all.MoveFirst(); !all.IsEOF(); all.MoveNext()) {
            ids.push_back(all.Value(QStringLiteral("DependentID")).toInt());
        }
        all.Close();
        const qint32 newId = NextFreeDependentId(ids);

        Recordset rs;
        Error error;
        // The ID is free, so the query finds no row and merely provides a recordset to add to. The
        // chain stops at the first failure, and the list is then not reloaded.
        const bool added =
            app_.OpenRecordSet(rs, QStringLiteral("Select * from Dependent where DependentID = ?"),
                               {newId}, QStringLiteral("Dynaset"), DependentKind) &&
            rs.AddNew(&error) && rs.SetValue(QStringLiteral("DependentID"), newId, &error) &&
            rs.SetValue(QStringLiteral("PersonID"), person, &error) &&
            rs.SetValue(QStringLiteral("FirstName"), QStringLiteral("NewDependent"), &error) &&
            rs.Update(&error);
        if (error.IsSet()) {
            app_.ShowError(error);
        }
        rs.Close();
        AppFrame::DoEvents();
        if (added && app_.LoadIdList(DependentKind, personIdText_)) {
            // The new ID may fill a gap among older ones, so its place in the list is looked up
            // and not assumed to be the last.
            DependentIndex = app_.IndexOfId(DependentKind, newId);
            lstDependent->setCurrentRow(DependentIndex);
        }
    }
    txtFirstName->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, the first key typed replaces "NewDependent".
    SelectWholeText(txtFirstName);
    app_.NormalCursor();
}

// Deletes the dependent shown in the boxes after a confirmation, then reloads the list and shows
// its first entry, or empty and disabled fields when none is left. Pending edits are dropped along
// with the row.
void frmDependent::cmdDelete_Click() {
    const Answer answer = app_.Prompts.Ask(tr("Are you sure you want to delete this dependent?"),
                                           tr("Confirm Deletion"), Buttons::YesNo, Icon::Question);
    app_.BusyCursor();
    qint32 id = 0;
    if (answer == Answer::Yes && ShownId(&id)) {
        Recordset rs;
        Error error;
        if (app_.OpenRecordSet(rs, QStringLiteral("Select * from Dependent where DependentID = ?"),
                               {id}, QStringLiteral("Dynaset"), DependentKind)) {
            // A row that is already gone needs no deleting; the list is reloaded all the same and
            // loses the stale entry.
            if (!rs.IsEOF() && !rs.Delete(&error)) {
                app_.ShowError(error);
                return;
            }
            rs.Close();
            app_.LoadIdList(DependentKind, personIdText_);
            // Cleared before the first row is selected, since that selection would otherwise ask
            // to save edits of the dependent just deleted.
            SetChanged(false);
            AppFrame::DoEvents();
            if (lstDependent->count() == 0) {
                // Without the flag, emptying the boxes would mark the screen changed although no
                // dependent is left to save.
                LoadingRecord = true;
                ClearDependentFields();
                LoadingRecord = false;
                DisableDependentFields();
            } else {
                lstDependent->setCurrentRow(0);
            }
        }
    }
    app_.NormalCursor();
}

void frmDependent::cmdClose_Click() {
    // Cancel or a failed save keeps the dialog open with the edits in place.
    if (StayedOnDependent(true)) {
        return;
    }
    AppFrame::DoEvents();
    app_.BusyCursor();
    // Set before done, so that a reject arriving from now on goes straight to QDialog and does not
    // start the closing again.
    closing_ = true;
    done(QDialog::Accepted);
}

// QDialog calls this for Escape and for closing the window, so both go through the same question
// as the Close button.
void frmDependent::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    cmdClose_Click();
}

void frmDependent::cmdDependentHelp_Click() {
    app_.ShowHelpTopic(DependentHelpTopic);
}

// Callers set LoadingRecord around this, because clearing sends the same change signals as typing
// does.
void frmDependent::ClearDependentFields() {
    txtFirstName->clear();
    txtMiddleName->clear();
    txtLastName->clear();
    chkSpouse->setChecked(false);
    cboBirthMonth->setCurrentIndex(EmptyMonthIndex);
    txtBirthDate->clear();
    txtBirthYear->clear();
    txtSSN->clear();
    pnlAge->clear();
    txtMemo->clear();
}

void frmDependent::SetDependentFieldsEnabled(bool enabled) {
    // Disabling a frame also disables the controls in it, so the text boxes need no entry of their
    // own. The Add button is left out and stays usable for a person without dependents; the Save
    // button follows SetChanged instead.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cmdDelete, fraName, lblFirstName, lblMiddleName, lblLastName, chkSpouse, fraOtherInfo,
             lblBirthday, cboBirthMonth, lblSSN, lblAge, lblMemo}) {
        w->setEnabled(enabled);
    }
}
