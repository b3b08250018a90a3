/*
 * Shows and edits the sync settings of the book: server, user name, password and one extra trusted
 * certificate. The caller runs Load before exec; cmdTest_Click tries the values as typed, and
 * cmdOK_Click is the step that stores them. The certificate lives in trusted_ as a hex
 * fingerprint, which a test may set and Forget clears, but it reaches the settings only through
 * OK. The password is kept apart from the settings, in a PasswordStore entry found by server
 * address and user name, so the same form of address must be used to save and to find it.
 */
#include "main/frmSyncSettings.h"

#include "app/AppFrame.h"
#include "app/SyncSettings.h"
#include "sync/DavClient.h"
#include "sync/PasswordStore.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zuk;

namespace {

// "ab:cd:…", as certificate fingerprints are shown.
QString Spaced(const QByteArray& hex) {
    // Cuts the hex text into pairs: "ab12cf" becomes "AB:12:CF". A last digit without a partner is
    // dropped, and an empty text stays empty.
    QStringList pairs;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        pairs << QString::fromLatin1(hex.mid(i, 2)).toUpper();
    }
    return pairs.join(QLatin1Char(':'));
}

} // namespace

frmSyncSettings::frmSyncSettings(AppFrame& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmSyncSettings"));
    setWindowTitle(tr("Sync Settings"));
    setWindowIcon(app_.MainIcon);
    setMinimumWidth(480);

    auto* intro =
        new QLabel(tr("The book is synchronized with an address book on a CardDAV server. "
                      "Give the server's address (or that of the address book itself), and "
                      "your user name and password there."),
                   this);
    intro->setWordWrap(true);

    txtServer = new QLineEdit(this);
    txtServer->setObjectName(QStringLiteral("txtServer"));
    txtServer->setPlaceholderText(QStringLiteral("https://dav.example.org/"));
    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblPasswordPlace = new QLabel(this);
    lblPasswordPlace->setObjectName(QStringLiteral("lblPasswordPlace"));
    lblPasswordPlace->setWordWrap(true);
    lblCertificate = new QLabel(this);
    lblCertificate->setObjectName(QStringLiteral("lblCertificate"));
    lblCertificate->setWordWrap(true);
    lblCertificate->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdForgetCertificate = new QPushButton(tr("&Forget"), this);
    cmdForgetCertificate->setObjectName(QStringLiteral("cmdForgetCertificate"));

    auto* form = new QFormLayout;
    auto add = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        // The buddy makes the caption's & key work: Alt+S moves to the server field.
        label->setBuddy(field);
        form->addRow(label, field);
    };
    add(tr("&Server:"), txtServer);
    add(tr("&User name:"), txtUser);
    add(tr("&Password:"), txtPassword);
    form->addRow(QString(), lblPasswordPlace);
    auto* certificateRow = new QHBoxLayout;
    certificateRow->addWidget(lblCertificate, 1);
    certificateRow->addWidget(cmdForgetCertificate, 0, Qt::AlignTop);
    form->addRow(tr("Certificate:"), certificateRow);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cmdTest = new QPushButton(tr("&Test Connection"), this);
    cmdTest->setObjectName(QStringLiteral("cmdTest"));
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdTest);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(lblStatus);
    layout->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(cmdTest, &QPushButton::clicked, this, &frmSyncSettings::cmdTest_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSyncSettings::cmdOK_Click);
    // Cancel stores nothing, so a certificate trusted during a test is dropped with the dialog.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdForgetCertificate, &QPushButton::clicked, this,
            &frmSyncSettings::cmdForgetCertificate_Click);
    // Server and user together are the key of the saved password, so a change to either one needs
    // a new look-up.
    connect(txtServer, &QLineEdit::textChanged, this, &frmSyncSettings::ShowPasswordPlace);
    connect(txtUser, &QLineEdit::textChanged, this, &frmSyncSettings::ShowPasswordPlace);
}

// Fills the fields from the settings. A saved password is not put in its field; the placeholder
// only tells that there is one.
void frmSyncSettings::Load() {
    const SyncSettings s = SyncSettings::Load(app_.Settings, app_.AppName);
    txtServer->setText(s.server);
    txtUser->setText(s.user);
    trusted_ = s.trustedCertificate;
    ShowCertificate();
    // Needed when both fields stay empty: setText then changes nothing, and no textChanged signal
    // makes the call.
    ShowPasswordPlace();
    AppFrame::CenterForm(this);
    app_.NormalCursor();
}

// Shows the state of trusted_ and must follow each change to it. With no fingerprint the label
// names the system's certificates alone, and Forget is hidden.
void frmSyncSettings::ShowCertificate() {
    lblCertificate->setText(trusted_.isEmpty()
                                ? tr("the system's certificates")
                                : tr("also trusted: SHA-256 %1").arg(Spaced(trusted_.toLatin1())));
    cmdForgetCertificate->setVisible(!trusted_.isEmpty());
}

void frmSyncSettings::ShowPasswordPlace() {
    // User info is cut from the address, so a name typed into it does not become part of the key.
    // cmdTest_Click and cmdOK_Click cut it in the same way, and all three must agree or a saved
    // password is not found.
    const QString server =
        SyncSettings::ServerUrl(txtServer->text()).toString(QUrl::RemoveUserInfo);
    // Without a user name there is no key, and the store is not asked. The test is whether an
    // entry exists, so an empty saved password also counts as saved.
    const bool saved = !txtUser->text().isEmpty() &&
                       sync::PasswordStore(app_.Settings.Path()).Find(server, txtUser->text());
    txtPassword->setPlaceholderText(saved ? tr("(saved; type to change it)") : QString());
    lblPasswordPlace->setText(
        sync::PasswordStore::SessionBusPresent()
            ? tr("The password is kept in the desktop's secret store.")
            : tr("No secret store runs: the password is kept in a file beside the "
                 "settings that only you can read."));
}

// Shared by the connection test here and by mnuSynchronize_Click. It only returns the answer; the
// caller must keep the fingerprint after a Yes.
bool frmSyncSettings::AskToTrust(AppFrame& app, const QString& host, const QStringList& reasons,
                                 const QByteArray& fingerprint) {
    const Answer answer =
        app.Prompts.Ask(tr("This computer does not trust the certificate of %1 (%2).\n\n"
                           "Its SHA-256 fingerprint is\n%3\n\n"
                           "Trust this certificate for the sync of this book? Answer Yes only if "
                           "that is the fingerprint of your own server's certificate.")
                            .arg(host, reasons.join(QStringLiteral("; ")), Spaced(fingerprint)),
                        tr("Untrusted Certificate"), Buttons::YesNo, Icon::Exclamation);
    return answer == Answer::Yes;
}

void frmSyncSettings::cmdTest_Click() {
    const QUrl url = SyncSettings::ServerUrl(txtServer->text());
    QString why;
    // The address is checked before a client is made, so one that is not allowed causes no
    // request, and the reason appears in the status line.
    if (!sync::DavClient::Allowed(url, &why)) {
        lblStatus->setText(why);
        return;
    }
    // A second round is made only after the user has trusted the refused certificate, and it then
    // sends the new fingerprint along.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sync::DavClient::Options o;
        o.server = url;
        o.user = txtUser->text();
        // An empty field stands for the saved password, as the placeholder tells the user. If none
        // is saved, the test runs with an empty one; a typed password is used but not stored here.
        o.password = txtPassword->text().isEmpty()
                         ? sync::PasswordStore(app_.Settings.Path())
                               .Find(url.toString(QUrl::RemoveUserInfo), o.user)
                               .value_or(QString())
                         : txtPassword->text();
        // Taken from the dialog and not from the settings, so a certificate just trusted or
        // forgotten counts at once, before OK.
        o.trustedCertificate = trusted_.toLatin1();
        o.timeoutMs = 30000;
        sync::DavClient client(o);
        sync::CollectionInfo info;
        sync::HttpResult failure;
        lblStatus->setText(tr("Looking for the address book…"));
        app_.BusyCursor();
        const bool found = client.Discover(app_.AppName, &info, &failure);
        // Set back before the result is looked at, since a refused certificate may bring up a
        // question.
        app_.NormalCursor();
        if (found) {
            const QString name = info.displayName.isEmpty() ? tr("(no name)") : info.displayName;
            const QString at = info.url.toDisplayString(QUrl::RemoveUserInfo);
            // Looking for the address book can also create one on the server, and the user is told
            // which of the two happened.
            lblStatus->setText(
                info.made ? tr("No address book was there: \"%1\" was made at %2.").arg(name, at)
                          : tr("The address book \"%1\" was found at %2.").arg(name, at));
            return;
        }
        lblStatus->setText(failure.error.isEmpty()
                               ? sync::DavClient::Describe(failure, tr("Not found"))
                               : failure.error);
        // The order of the tests matters: the question comes only for a refused certificate in the
        // first round. Other failures, a second refusal and a No all return and leave the failure
        // in the status line.
        if (failure.refusedCertificate.isNull() || attempt > 0 ||
            !AskToTrust(app_, url.host(), failure.certificateErrors,
                        sync::DavClient::Fingerprint(failure.refusedCertificate))) {
            return;
        }
        trusted_ = QString::fromLatin1(sync::DavClient::Fingerprint(failure.refusedCertificate));
        ShowCertificate();
    }
}

void frmSyncSettings::cmdForgetCertificate_Click() {
    // Forgets it in the dialog only; the stored fingerprint stays until OK saves the empty one.
    trusted_.clear();
    ShowCertificate();
}

void frmSyncSettings::cmdOK_Click() {
    SyncSettings s;
    s.server = txtServer->text().trimmed();
    s.user = txtUser->text().trimmed();
    s.trustedCertificate = trusted_;
    QString why;
    // An empty server skips the check, so the user can clear the address and still save.
    if (!s.server.isEmpty() && !sync::DavClient::Allowed(SyncSettings::ServerUrl(s.server), &why)) {
        app_.Prompts.Ask(why, windowTitle(), Buttons::Ok, Icon::Exclamation);
        txtServer->setFocus();
        return;
    }
    QString error;
    if (!s.Save(app_.Settings, app_.AppName, &error)) {
        app_.Prompts.Ask(error, windowTitle(), Buttons::Ok, Icon::Exclamation);
        return;
    }
    // An empty password field leaves the saved password as it is, and without a user name there is
    // no key to store one under.
    if (!txtPassword->text().isEmpty() && !s.user.isEmpty()) {
        sync::PasswordStore store(app_.Settings.Path());
        // The settings are already written at this point. A failure here keeps the dialog open
        // with the typed password still in its field, so OK can be tried again.
        if (!store.Save(SyncSettings::ServerUrl(s.server).toString(QUrl::RemoveUserInfo), s.user,
                        txtPassword->text(), &error)) {
            app_.Prompts.Ask(error, windowTitle(), Buttons::Ok, Icon::Exclamation);
            return;
        }
    }
    // Reached only when each needed save has succeeded, because OpenSyncSettings reads Accepted as
    // saved.
    accept();
}
