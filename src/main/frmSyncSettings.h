#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zuk {
class AppFrame;
}

// The book's sync settings: the server's URL, the user name (both in the book's settings)
// and the password (in the password store), with a test of the connection.
class frmSyncSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSyncSettings(zuk::AppFrame& app, QWidget* parent = nullptr);

    // Fills the boxes from the settings.
    void Load();

    QLineEdit* txtServer = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* lblPasswordPlace = nullptr;
    QLabel* lblCertificate = nullptr;
    QPushButton* cmdForgetCertificate = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdTest = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Finds the address book with what the boxes hold and says what came of it; a
    // certificate the system does not trust is offered for trust.
    void cmdTest_Click();
    // Checks and stores the settings, and the password when one was typed; the screen closes.
    void cmdOK_Click();
    void cmdForgetCertificate_Click();

    // Asks whether to trust a certificate the system refused; true when the user trusts it.
    static bool AskToTrust(zuk::AppFrame& app, const QString& host, const QStringList& reasons,
                           const QByteArray& fingerprint);

private:
    void ShowCertificate();
    void ShowPasswordPlace();

    zuk::AppFrame& app_;
    QString trusted_; // the fingerprint of the certificate trusted, or empty
};
