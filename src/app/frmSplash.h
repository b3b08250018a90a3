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

    QLabel* picZUK = nullptr;
    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
};
