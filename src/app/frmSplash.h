#pragma once

#include <QDialog>

class QLabel;

namespace zuk {
class AppFrame;
}

// The start-up screen, shown while the main screen loads.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(zuk::AppFrame& app, QWidget* parent = nullptr);

    // Shows the screen and returns once it is on the screen and painted (or after a second),
    // so that it is not an empty frame during the work that follows.
    void ShowPainted();

    QLabel* picZUK = nullptr;
    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
};
