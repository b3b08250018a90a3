// Synchronize... and Sync Settings... on the Database menu.
#include "app/AppFrame.h"
#include "app/SyncSettings.h"
#include "app/WindowProgress.h"
#include "main/frmMain.h"
#include "main/frmSyncSettings.h"
#include "sync/Sync.h"

#include <QProgressDialog>

using namespace zuk;

// Runs a synchronization of the open book with the server in the sync settings and lets the user
// edit those settings. mnuSynchronize_Click loads the settings, opens the dialog through
// OpenSyncSettings if they are not set, then synchronizes and shows a summary. A certificate that
// the server check refused can be accepted by the user, which leads to one second try.
bool frmMain::OpenSyncSettings() {
    frmSyncSettings screen(app_, this);
    screen.Load();
    const bool saved = screen.exec() == QDialog::Accepted;
    app_.NormalCursor();
    return saved;
}

void frmMain::mnuSyncSettings_Click() {
    if (!BeginOpeningScreen()) {
        return;
    }
    OpenSyncSettings();
}

void frmMain::mnuSynchronize_Click() {
    if (!BeginOpeningScreen()) {
        return;
    }
    SyncSettings settings = SyncSettings::Load(app_.Settings, app_.AppName);
    if (!settings.IsSet()) {
        app_.NormalCursor();
        if (!OpenSyncSettings()) {
            return;
        }
        // The dialog writes to the settings store and not to this copy, so it is loaded again. OK
        // can also save an empty server, hence the second IsSet test.
        settings = SyncSettings::Load(app_.Settings, app_.AppName);
        if (!settings.IsSet()) {
            return;
        }
        app_.BusyCursor();
    }
    sync::SyncSummary summary;
    bool ok = false;
    // At most two tries: the second runs only if the first failed on a refused certificate and the
    // user chose to trust it. A second refusal ends the loop without another question.
    for (int attempt = 0; attempt < 2; ++attempt) {
        WindowProgress progress(this);
        progress.SetTitle(tr("Synchronize"));
        ok = sync::Synchronize(app_.Db, settings.Options(app_.Settings, app_.AppName), &progress,
                               &summary);
        if (ok || summary.failure.refusedCertificate.isNull() || attempt > 0) {
            break;
        }
        app_.NormalCursor();
        const QByteArray fingerprint =
            sync::DavClient::Fingerprint(summary.failure.refusedCertificate);
        if (!frmSyncSettings::AskToTrust(
                app_, settings.Options(app_.Settings, app_.AppName).server.host(),
                summary.failure.certificateErrors, fingerprint)) {
            break;
        }
        // The next try builds its options from this object, so the fingerprint has to be in it
        // before the loop goes round.
        settings.trustedCertificate = QString::fromLatin1(fingerprint);
        QString error;
        settings.Save(app_.Settings, app_.AppName, &error);
        app_.BusyCursor();
    }
    // Tested apart from ok, since a sync that failed part way may already have changed the book.
    if (summary.bookChanged) {
        ShowBookAgain();
    }
    app_.NormalCursor();
    // A sync that succeeded but met conflicts still gets the exclamation icon.
    app_.Prompts.Ask(summary.Text(), tr("Synchronize"), Buttons::Ok,
                     ok && summary.conflicts.isEmpty() ? Icon::Information : Icon::Exclamation);
}
