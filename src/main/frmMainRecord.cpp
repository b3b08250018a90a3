// The shown record: display, change tracking, save, add and delete.
#include "app/AppFrame.h"
#include "main/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace zuk;

namespace {

// Reads a record of either kind into the boxes, tracks whether they were edited, and stores, adds
// or deletes rows. Kind packs the boxes, table, ID list, position and changed flag of one kind, so
// the same code serves both. ShowRecord fills the boxes with LoadingRecord set, MarkChanged notes
// later edits, and SaveRecord writes them back. Adding and deleting first pass PromptToSaveAndGo,
// which reports a Cancel or a failed save as false, and they reload the ID list before a position
// in it is used again.
const QString Person = QStringLiteral("Person");
const QString Snapshot = QStringLiteral("Snapshot");
const QString Dynaset = QStringLiteral("Dynaset");
// The last of the seven entries, chosen before a stored type is looked up.
constexpr int EmptyPhoneType = 6;

Error RecordGone(bool person, qint32 id) {
    return Error(ErrorNumber::NoCurrentRecord,
                 (person ? QCoreApplication::translate(
                               "frmMain", "The personal record with ID %1 is no longer in the "
                                          "address book; another program may have deleted it.")
                         : QCoreApplication::translate(
                               "frmMain", "The business record with ID %1 is no longer in the "
                                          "address book; another program may have deleted it."))
                     .arg(id),
                 QCoreApplication::translate("frmMain", "No current record"));
}

} // namespace

// The pointers lead to the members themselves, so a write through *kind.index moves PersonIndex or
// BusinessIndex, and a list reload is seen at once. The order in own matters: entry 0 gets the
// focus and the placeholder name of a new record.
frmMain::KindFields frmMain::Kind(bool person) {
    if (person) {
        return {true,
                Person,
                QStringLiteral("ID"),
                {{{txtFirstName, "FirstName"},
                  {txtMiddleName, "MiddleName"},
                  {txtLastName, "LastName"}}},
                txtID,
                &app_.PersonIds,
                &app_.PersonIdMax,
                &PersonIndex,
                &PersonChanged};
    }
    return {false,
            QStringLiteral("Business"),
            QStringLiteral("BusinessID"),
            {{{txtBusinessName, "BusinessName"},
              {txtContactPerson, "ContactPerson"},
              {txtAccountNumber, "AccountNumber"}}},
            txtBusinessID,
            &app_.BusinessIds,
            &app_.BusinessIdMax,
            &BusinessIndex,
            &BusinessChanged};
}

frmMain::KindFields frmMain::CurrentKind() {
    return Kind(app_.CurrentTable == Person);
}

void frmMain::IdBoxChanged(bool person) {
    // The boxes are written by the display itself too; only a retrieval shows a record.
    if (!RetrieveRecord || LoadingRecord) {
        return;
    }
    // The request counts once. Clearing it first also keeps the setText below, which puts the old
    // ID back, from starting another lookup.
    RetrieveRecord = false;
    const KindFields kind = Kind(person);
    bool isNumber = false;
    // Spaces around the number are allowed: " 12 " gives 12. Empty text, letters and numbers
    // beyond 32 bits fail.
    const qint32 id = kind.idBox->text().trimmed().toInt(&isNumber);
    if (!isNumber) {
        app_.ShowError(Error(ErrorNumber::TypeMismatch,
                             tr("'%1' is not a record ID.").arg(kind.idBox->text()),
                             tr("Type mismatch")));
        return;
    }
    const qint32 position = app_.IndexOfId(kind.table, id);
    if (position < 0 || position > *kind.max || position >= qint32(kind.ids->size())) {
        app_.ShowError(RecordGone(kind.person, id));
        // The box names the record on screen again.
        if (*kind.index >= 0 && size_t(*kind.index) < kind.ids->size()) {
            kind.idBox->setText(QString::number((*kind.ids)[size_t(*kind.index)]));
        }
        return;
    }
    *kind.index = position;
    // The ID comes from the list, not from the box, so the position and the record shown agree.
    ShowRecord(kind, (*kind.ids)[size_t(position)]);
}

void frmMain::ShowPerson(qint32 id) {
    ShowRecord(Kind(true), id);
}

void frmMain::ShowBusiness(qint32 id) {
    ShowRecord(Kind(false), id);
}

// Both early returns come before any box is touched, so the former record stays on screen.
// *kind.index is not moved here; a caller showing another record must set it itself.
void frmMain::ShowRecord(const KindFields& kind, qint32 id) {
    Recordset rs;
    if (!app_.OpenRecordSet(
            rs, QStringLiteral("Select * from %1 where %2 = ?").arg(kind.table, kind.idField), {id},
            Snapshot, kind.table)) {
        return;
    }
    if (rs.IsEOF()) {
        app_.ShowError(RecordGone(kind.person, id));
        return;
    }

    // Quiets the validators, MarkChanged and IdBoxChanged while the boxes are filled. There must
    // be no return between here and the reset, or later edits would go unnoticed.
    LoadingRecord = true;
    // With IDs 1, 2 and 5, ID 1 switches off First and Previous, and ID 5 switches off Next and
    // Last. When the list cannot be used, all four stay on.
    const bool indexed = !kind.ids->empty() && *kind.max < qint32(kind.ids->size());
    SetNavigation(!indexed || id != kind.ids->front(),
                  !indexed || id != (*kind.ids)[size_t(*kind.max)]);

    const std::pair<QLineEdit*, const char*> shared[] = {
        {txtAddressOne, "AddressOne"}, {txtAddressTwo, "AddressTwo"}, {txtCity, "City"},
        {txtState, "State"},           {txtZipCode, "ZipCode"},       {txtCountry, "Country"}};
    // Emptied first, so that a failed read does not leave the former record's text in these boxes.
    for (const auto& [box, field] : kind.own) {
        box->clear();
    }
    for (const auto& [box, field] : shared) {
        box->clear();
    }

    Error error;
    // Once a field fails, ok skips the rest, and error still holds the first failure for the
    // message at the end.
    auto fill = [&](QLineEdit* box, const QString& field) {
        const QString text = rs.Text(field, &error);
        if (!error.IsSet()) {
            box->setText(text);
        }
        return !error.IsSet();
    };
    bool ok = fill(kind.idBox, kind.idField);
    for (const auto& [box, field] : kind.own) {
        ok = ok && fill(box, QString::fromLatin1(field));
    }
    for (const auto& [box, field] : shared) {
        ok = ok && fill(box, QString::fromLatin1(field));
    }
    if (ok) {
        const QVariant list = rs.Value(QStringLiteral("AddressList"), &error);
        ok = !error.IsSet();
        chkAddressList->setChecked(ok && !list.isNull() && list.toInt() != 0);
    }
    if (ok) {
        for (std::size_t i = 0; i < txtPhoneNumber.size(); ++i) {
            txtPhoneNumber[i]->clear();
            cboPhoneType[i]->setCurrentIndex(EmptyPhoneType);
        }
        for (std::size_t i = 0; ok && i < txtPhoneNumber.size(); ++i) {
            // Columns count from 1: row 0 reads PhoneNumber1 and PhoneType1.
            ok = fill(txtPhoneNumber[i], QStringLiteral("PhoneNumber%1").arg(i + 1));
            const QString type =
                ok ? rs.Text(QStringLiteral("PhoneType%1").arg(i + 1), &error) : QString();
            ok = ok && !error.IsSet();
            if (ok && !type.isEmpty()) {
                const int entry = cboPhoneType[i]->findText(type);
                // A type that is not in the list leaves the row at EmptyPhoneType.
                if (entry >= 0) {
                    cboPhoneType[i]->setCurrentIndex(entry);
                }
            }
        }
    }
    // Reset after a failure too, and before the message, so that changes count as edits again.
    LoadingRecord = false;
    zuk::ShowBoxesFromStart(this);
    if (!ok) {
        app_.ShowError(error);
    }
}

void frmMain::SetNavigation(bool notFirst, bool notLast) {
    cmdNavigation[0]->setEnabled(notFirst);
    mnuPrevious->setEnabled(notFirst);
    cmdNavigation[1]->setEnabled(notFirst);
    mnuFirst->setEnabled(notFirst);
    cmdNavigation[2]->setEnabled(notLast);
    mnuNext->setEnabled(notLast);
    cmdNavigation[3]->setEnabled(notLast);
    mnuLast->setEnabled(notLast);
}

void frmMain::ShowSavePicture(int picture) {
    // Pictures are numbered from 1: SavedPicture, 3, is at index 2.
    SaveButton->setIcon(KelvoImageList[size_t(picture - 1)]);
}

void frmMain::MarkChanged(ChangeFlag flag) {
    if (LoadingRecord) {
        return;
    }
    if (flag == ChangeFlag::ByTable) {
        flag = app_.CurrentTable == Person ? ChangeFlag::Person : ChangeFlag::Business;
    }
    bool& changed = flag == ChangeFlag::Person ? PersonChanged : BusinessChanged;
    if (changed) {
        return;
    }
    changed = true;
    ShowSavePicture(PendingPicture);
}

// SaveRecord writes the kind on screen, whichever kind is asked about. This works because
// LeaveKind clears a kind's flag before the other comes up, so normally just one flag is set.
void frmMain::PromptToSave() {
    if (PersonChanged) {
        AskToSave(Kind(true));
        if (SaveCancelled) {
            return;
        }
    }
    if (BusinessChanged) {
        AskToSave(Kind(false));
    }
}

bool frmMain::PromptToSaveAndGo() {
    PromptToSave();
    if (!SaveCancelled) {
        return true;
    }
    // The flag is used up here. Left on, it would make the next tab click look like the
    // re-selection after a Cancel and be ignored.
    SaveCancelled = false;
    app_.NormalCursor();
    return false;
}

void frmMain::AskToSave(const KindFields& kind) {
    const Answer answer =
        app_.Prompts.Ask(tr("Do you want to save your changes?"), tr("Information has changed"),
                         Buttons::YesNoCancel, Icon::Question);
    app_.BusyCursor();
    if (answer == Answer::Yes) {
        if (!SaveRecord()) {
            // Nothing was stored: the edits stay, and whatever was leaving the record stops.
            SaveCancelled = true;
            return;
        }
        *kind.changed = false;
        ShowSavePicture(SavedPicture);
    } else if (answer == Answer::No) {
        *kind.changed = false;
        ShowSavePicture(SavedPicture);
        // No throws the edits away by reading the stored row again.
        if (*kind.index >= 0 && size_t(*kind.index) < kind.ids->size()) {
            ShowRecord(kind, (*kind.ids)[size_t(*kind.index)]);
        }
    } else {
        // The changed flag stays set, and restoring the pointer is left to the caller.
        SaveCancelled = true;
        return;
    }
    app_.NormalCursor();
}

// The changed flag is left to the callers, which clear it on true.
bool frmMain::SaveRecord() {
    const KindFields kind = CurrentKind();
    if (*kind.index < 0 || size_t(*kind.index) >= kind.ids->size()) {
        app_.ShowError(Error(ErrorNumber::NoCurrentRecord, tr("No record is shown."),
                             tr("No current record")));
        return false;
    }
    const qint32 id = (*kind.ids)[size_t(*kind.index)];
    Recordset rs;
    if (!app_.OpenRecordSet(
            rs, QStringLiteral("Select * from %1 where %2 = ?").arg(kind.table, kind.idField), {id},
            Dynaset, app_.CurrentTable)) {
        return false;
    }
    // A vanished row is reported, not created again.
    if (rs.IsEOF()) {
        app_.ShowError(RecordGone(kind.person, id));
        return false;
    }

    // Every field goes into one update, so a failure leaves the stored row as it was.
    Error error;
    // Stops at the first failing step, whose error is then shown; CancelUpdate drops the
    // half-filled edit.
    const bool ok = rs.Edit(&error) && WriteRecordFields(kind, rs, &error) && rs.Update(&error);
    if (!ok) {
        rs.CancelUpdate();
        app_.ShowError(error);
    }
    return ok;
}

// The columns must match those ShowRecord reads, or an edit would not come back when the record is
// shown again. After a first failure put does nothing more.
bool frmMain::WriteRecordFields(const KindFields& kind, Recordset& rs, Error* error) const {
    bool ok = true;
    auto put = [&](const QString& field, const QVariant& value) {
        ok = ok && rs.SetValue(field, value, error);
    };
    for (const auto& [box, field] : kind.own) {
        put(QString::fromLatin1(field), box->text());
    }
    put(QStringLiteral("AddressOne"), txtAddressOne->text());
    put(QStringLiteral("AddressTwo"), txtAddressTwo->text());
    put(QStringLiteral("City"), txtCity->text());
    put(QStringLiteral("State"), txtState->text());
    put(QStringLiteral("ZipCode"), txtZipCode->text());
    put(QStringLiteral("Country"), txtCountry->text());
    put(QStringLiteral("AddressList"), qint16(chkAddressList->isChecked() ? 1 : 0));
    for (std::size_t i = 0; i < txtPhoneNumber.size(); ++i) {
        put(QStringLiteral("PhoneNumber%1").arg(i + 1), txtPhoneNumber[i]->text());
        put(QStringLiteral("PhoneType%1").arg(i + 1), cboPhoneType[i]->currentText());
    }
    return ok;
}

qint32 frmMain::NextFreeId() const {
    const bool person = app_.CurrentTable == Person;
    const std::vector<qint32>& ids = person ? app_.PersonIds : app_.BusinessIds;
    const qint32 max = person ? app_.PersonIdMax : app_.BusinessIdMax;
    const qint32 count = qMin(max + 1, qint32(ids.size()));
    if (count <= 0) {
        return 1;
    }
    // The IDs ascend strictly, so ids[i] - i never falls: the first gap (the first position
    // whose ID is greater than position + 1) is found by halving.
    qint32 low = 0;
    qint32 high = count;
    // IDs 1, 2, 4, 5: position 2 holds 4, above 3, so high becomes 2; position 1 holds 2, so low
    // becomes 2 and the result is 3. Without a gap, as in 1, 2, 3, low ends at 3 and the result is
    // 4.
    while (low < high) {
        const qint32 mid = low + (high - low) / 2;
        if (ids[size_t(mid)] > mid + 1) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low + 1;
}

void frmMain::FocusAndSelect(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    SelectWholeText(box);
}

// The new row is stored at once with a placeholder name, and the user then edits it like any other
// record.
void frmMain::AddRecord() {
    app_.BusyCursor();
    const KindFields kind = CurrentKind();
    const qint32 newId = NextFreeId();
    // With 1 to 32767 all in use, NextFreeId gives 32768.
    if (newId > MaxRecordId) {
        app_.NormalCursor();
        app_.Prompts.Ask((kind.person ? tr("The address book is full: it holds at most %1 "
                                           "personal records. Delete a record to make room for "
                                           "a new one.")
                                      : tr("The address book is full: it holds at most %1 "
                                           "business records. Delete a record to make room for "
                                           "a new one."))
                             .arg(MaxRecordId),
                         app_.ShownAppName(), Buttons::Ok, Icon::Exclamation);
        return;
    }

    Recordset rs;
    if (app_.OpenRecordSet(
            rs, QStringLiteral("Select * from %1 where %2 = ?").arg(kind.table, kind.idField),
            {newId}, Dynaset, app_.CurrentTable)) {
        Error error;
        const bool added =
            rs.AddNew(&error) && rs.SetValue(kind.idField, newId, &error) &&
            rs.SetValue(QString::fromLatin1(kind.own[0].second),
                        kind.person ? QStringLiteral("NewPerson") : QStringLiteral("NewBusiness"),
                        &error) &&
            rs.Update(&error);
        rs.Close();
        if (!added) {
            app_.ShowError(error);
        } else if (app_.LoadIdList(kind.table)) {
            // The ID may have filled a gap, so its place is looked up: 3 added to 1, 2 and 4 lands
            // at position 2.
            const qint32 position = app_.IndexOfId(kind.table, newId);
            if (position <= *kind.max) {
                *kind.index = position;
                ShowRecord(kind, (*kind.ids)[size_t(position)]);
            }
            // With the placeholder selected, typing replaces it.
            FocusAndSelect(kind.own[0].first);
        }
    }
    app_.NormalCursor();
}

// Runs inside the transaction of DeleteRecord, which gives up when this returns false. A person
// without dependents counts as success.
bool frmMain::DeleteDependents(qint32 personId) {
    Recordset rs;
    if (!app_.OpenRecordSet(rs, QStringLiteral("Select * from Dependent Where PersonID = ?"),
                            {personId}, Dynaset, QStringLiteral("Dependent"))) {
        return false;
    }
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        Error error;
        if (!rs.Delete(&error)) {
            app_.ShowError(error);
            return false;
        }
    }
    return true;
}

void frmMain::DeleteRecord() {
    const KindFields kind = CurrentKind();
    const Answer answer =
        kind.person ? app_.Prompts.Ask(tr("Are you sure you want to delete "
                                          "this Person (and all dependents, "
                                          "if applicable)?"),
                                       tr("Deletion Confirmation"), Buttons::YesNo, Icon::None)
                    : app_.Prompts.Ask(tr("Are you sure you want to delete "
                                          "this Business?"),
                                       tr("Deletion Confirmation"), Buttons::YesNo, Icon::Question);
    app_.BusyCursor();
    if (answer != Answer::Yes) {
        app_.NormalCursor();
        return;
    }
    if (*kind.index < 0 || size_t(*kind.index) >= kind.ids->size()) {
        app_.NormalCursor();
        return;
    }
    // The record before the deleted one comes up next: position 3 leads to 2, and position 0 to
    // the new first record.
    const qint32 after = (*kind.max != 0 && *kind.index != 0) ? *kind.index - 1 : 0;
    const qint32 id = (*kind.ids)[size_t(*kind.index)];

    // A person goes together with its dependents, or not at all.
    Error error;
    // Must begin before the first dependent is deleted. Every return from here to Commit leaves
    // the deletions uncommitted.
    Transaction transaction(app_.Db);
    if (!transaction.Begin(&error)) {
        app_.ShowError(error);
        return;
    }
    if (kind.person && !DeleteDependents(id)) {
        return;
    }
    Recordset rs;
    if (!app_.OpenRecordSet(
            rs, QStringLiteral("Select * from %1 where %2 = ?").arg(kind.table, kind.idField), {id},
            Dynaset, app_.CurrentTable)) {
        return;
    }
    // No matching row (deleted meanwhile) deletes nothing.
    const bool found = rs.FindFirst(kind.idField, id, &error);
    // A false found alone does not tell a missing row from a failed search, so error is checked
    // first.
    if (error.IsSet() || (found && !rs.Delete(&error))) {
        app_.ShowError(error);
        return;
    }
    rs.Close();
    if (!transaction.Commit(&error)) {
        app_.ShowError(error);
        return;
    }

    // The list was read again, so the noted position is capped at the new last one.
    if (app_.LoadIdList(kind.table)) {
        *kind.index = qMin(after, *kind.max);
        ShowRecord(kind, (*kind.ids)[size_t(*kind.index)]);
    }
    FocusAndSelect(kind.own[0].first);
    app_.NormalCursor();
}

void frmMain::mnuSave_Click() {
    app_.BusyCursor();
    bool& changed = app_.CurrentTable == Person ? PersonChanged : BusinessChanged;
    // Without edits nothing is written. After a failed save the flag stays set, so the picture
    // still shows pending edits.
    if (changed && SaveRecord()) {
        changed = false;
    }
    ShowSavePicture(changed ? PendingPicture : SavedPicture);
    app_.NormalCursor();
}

void frmMain::mnuAdd_Click() {
    // Edits are settled first because AddRecord fills the boxes with the new record.
    if (!PromptToSaveAndGo()) {
        return;
    }
    AppFrame::DoEvents();
    AddRecord();
}

void frmMain::mnuDelete_Click() {
    // Without this, a changed flag could outlive the deleted record and be taken for edits of its
    // neighbour.
    if (!PromptToSaveAndGo()) {
        return;
    }
    AppFrame::DoEvents();
    DeleteRecord();
}
