#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace zuk {
class AppFrame;
}

// The About box.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(zuk::AppFrame& app, QWidget* parent = nullptr);

    QLabel* picZUK = nullptr;
    QFrame* pnlAbout1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblTrademark = nullptr;
    QLabel* lblVersion = nullptr;
    QFrame* pnlAbout2 = nullptr;
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();

    // Escape and the close box leave the way OK does.
    void reject() override;

private:
    zuk::AppFrame& app_;
};
