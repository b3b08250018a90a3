/*
 * Builds a small start-up window with the logo, product, version and notice, and gets it painted
 * before the caller goes on with its work. The constructor lays it out and centres it but does not
 * show it; ShowPainted then shows it and runs window events by hand until it is exposed.
 */
#include "app/frmSplash.h"

#include "app/AppFrame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

// No close button is asked for in the flags. The app reference is used only during construction
// and is not kept.
frmSplash::frmSplash(zuk::AppFrame& app, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmSplash"));

    picZUK = new QLabel(this);
    picZUK->setObjectName(QStringLiteral("picZUK"));
    picZUK->setPixmap(QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(QSize(256, 96)));
    picZUK->setAlignment(Qt::AlignCenter);

    lblProduct = new QLabel(zuk::ProductTitle, this);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    QFont productFont = lblProduct->font();
    productFont.setBold(true);
    productFont.setPointSizeF(productFont.pointSizeF() * 1.3);
    lblProduct->setFont(productFont);

    lblVersion = new QLabel(tr("Version %1").arg(zuk::ProductVersion), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    lblCopyright = new QLabel(tr("Copyright © Quorvane Software. All rights reserved."), this);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(6);
    layout->addWidget(picZUK);
    layout->addSpacing(10);
    for (QLabel* label : {lblProduct, lblVersion, lblCopyright}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }

    setWindowIcon(app.MainIcon);
    setWindowTitle(tr("Loading %1...").arg(app.ShownAppName()));
    adjustSize();
    zuk::AppFrame::CenterForm(this);
}

void frmSplash::ShowPainted() {
    show();
    // A window manager maps a new window some time after it is shown; it can be painted only
    // then. Until it is, only pending window events run, no input.
    const QDeadlineTimer deadline(1000);
    // Where the window is never exposed, the deadline ends the wait after 1000 ms; without a
    // window handle there is nothing to wait for.
    while (windowHandle() && !windowHandle()->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    // repaint() paints at once, while update() would leave the painting to an event loop that may
    // not run during the work that follows.
    repaint();
    zuk::AppFrame::DoEvents();
}
