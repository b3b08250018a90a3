// Unsaved edits through an end the user did not choose: kept beside the book, offered back at
// the next start.
#include "app/AppFrame.h"
#include "data/Recordset.h"
#include "data/Recovery.h"
#include "details/frmDependent.h"
#include "details/frmMemo.h"
#include "main/frmMain.h"

#include <QLineEdit>
#include <QLocale>

using namespace zuk;

// Keeps edits that were not yet saved when the session ends and puts them back into the book at a
// later start. UnsavedEdits gathers them from the main record and from the visible detail and memo
// screens, and KeepUnsavedEdits writes them to a store found by the book's path. OfferKeptEdits,
// the last step of frmMain::Load, reads that store and applies or drops it as the user answers.
// ForgetKeptEdits clears it on an ordinary close, guided by keptEdits_, which KeepUnsavedEdits
// sets after a successful write.
QList<RecoveredEdit> frmMain::UnsavedEdits() {
    QList<RecoveredEdit> edits;
    const KindFields kind = CurrentKind();
    // The index must lie inside the id list before an id is read: index 0 with an empty list fails
    // 0 < 0, and the main record is passed over.
    if (*kind.changed && *kind.index >= 0 && size_t(*kind.index) < kind.ids->size()) {
        const qint32 id = (*kind.ids)[size_t(*kind.index)];
        Recordset rs;
        Error error;
        RecoveredEdit edit;
        // The row goes into edit mode and takes the screen's values only so that the recordset can
        // tell which fields differ. If a step fails, the main record is left out and the detail
        // screens are still asked.
        if (rs.Open(app_.Db,
                    QStringLiteral("Select * from %1 where %2 = ?").arg(kind.table, kind.idField),
                    {id}, Recordset::Mode::Dynaset, &error) &&
            !rs.IsEOF() && rs.Edit(&error) && WriteRecordFields(kind, rs, &error)) {
            edit.table = kind.table;
            edit.id = id;
            edit.name =
                kind.person
                    ? (txtFirstName->text() + QLatin1Char(' ') + txtLastName->text()).trimmed()
                    : txtBusinessName->text().trimmed();
            edit.fields = rs.Changes();
            // Changes() is read first, then the edit is dropped, so collecting never updates the
            // book.
            rs.CancelUpdate();
            if (!edit.fields.isEmpty()) {
                edits << edit;
            }
        }
    }
    // A detail screen open over the record: its own edits, of its own row.
    for (frmDependent* screen : findChildren<frmDependent*>()) {
        RecoveredEdit edit;
        if (screen->isVisible() && screen->UnsavedEdit(&edit)) {
            edits << edit;
        }
    }
    for (frmMemoScreen* screen : findChildren<frmMemoScreen*>()) {
        RecoveredEdit edit;
        if (screen->isVisible() && screen->UnsavedEdit(&edit)) {
            edits << edit;
        }
    }
    return edits;
}

// True means that nothing had to be kept or that it was written; false means only that the write
// failed.
bool frmMain::KeepUnsavedEdits() {
    if (!app_.Db.IsOpen()) {
        return true;
    }
    Recovery kept;
    kept.edits = UnsavedEdits();
    if (kept.edits.isEmpty()) {
        return true;
    }
    kept.saved = QDateTime::currentDateTime();
    Error error;
    if (!kept.Write(app_.Db.Path(), &error)) {
        qWarning("quorvane: the unsaved edits could not be kept: %s",
                 qPrintable(error.Description));
        return false;
    }
    keptEdits_ = true;
    return true;
}

void frmMain::OfferKeptEdits() {
    const QString bookPath = app_.Db.Path();
    Recovery kept;
    Error error;
    if (!kept.Read(bookPath, &error)) {
        // A read that fails without an error set is passed over silently, and the start goes on.
        if (error.IsSet()) {
            app_.ShowError(error);
        }
        return;
    }
    if (kept.edits.isEmpty()) {
        Recovery::Remove(bookPath);
        return;
    }
    const QString when = QLocale().toString(kept.saved.toLocalTime(), QLocale::ShortFormat);
    app_.NormalCursor();
    const Answer answer =
        app_.Prompts.Ask(tr("Restore the unsaved changes to %1 from %2?").arg(kept.Names(), when),
                         tr("Unsaved changes"), Buttons::YesNo, Icon::Question);
    if (answer != Answer::Yes) {
        // A No is final: with the store removed, the same edits are not offered again.
        Recovery::Remove(bookPath);
        return;
    }
    QStringList gone;
    if (!kept.Apply(app_.Db, &gone, &error)) {
        // The book is as it was, and the edits stay kept for the next start.
        app_.ShowError(error);
        return;
    }
    // Removed only after Apply has succeeded; removing it earlier would lose the edits when Apply
    // fails.
    Recovery::Remove(bookPath);
    if (!gone.isEmpty()) {
        app_.ShowError(Error(ErrorNumber::RecordDeleted,
                             tr("These records are no longer in the book, so their unsaved "
                                "changes were not restored: %1.")
                                 .arg(gone.join(QStringLiteral(", "))),
                             tr("Unsaved changes")));
    }
    ShowBookAgain();
}

void frmMain::SessionEnding() {
    KeepUnsavedEdits();
}

void frmMain::ForgetKeptEdits() {
    // Only a store written in this run is removed. One from an earlier run that Apply could not
    // restore leaves keptEdits_ false and so outlives an ordinary close.
    if (keptEdits_ && app_.Db.IsOpen()) {
        Recovery::Remove(app_.Db.Path());
    }
    keptEdits_ = false;
}
