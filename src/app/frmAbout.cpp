/*
 * Builds the About box in its constructor: a logo, a raised panel with product, version and
 * notice, a second one for the maker, and an OK button, stacked in one column. OK, Escape and the
 * close box all end in cmdOK_Click, so the dialog's result is Accepted on each of these ways out.
 * The constructor's last step is app_.NormalCursor() and the closing starts with
 * app_.BusyCursor(), so the two calls frame the time the box is open.
 */
#include "app/frmAbout.h"

#include "app/AppFrame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFrame* RaisedPanel(const char* name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    return panel;
}

QLabel* Line(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// CustomizeWindowHint turns off the default title bar buttons, so only the ones listed here are
// asked for; minimize and maximize are not among them.
frmAbout::frmAbout(zuk::AppFrame& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      app_(app) {
    setObjectName(QStringLiteral("frmAbout"));

    picZUK = new QLabel(this);
    picZUK->setObjectName(QStringLiteral("picZUK"));
    picZUK->setPixmap(QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(QSize(256, 96)));
    picZUK->setAlignment(Qt::AlignCenter);

    // Product, version and the maker's notice
    pnlAbout1 = RaisedPanel("pnlAbout1", this);
    lblTitle = new QLabel(zuk::ProductTitle, pnlAbout1);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // Scaled from the label's own font, so it follows the user's settings: 10 points become 13.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblTitle->setFont(titleFont);
    lblTrademark = new QLabel(QStringLiteral("\u2122"), pnlAbout1);
    lblTrademark->setObjectName(QStringLiteral("lblTrademark"));
    lblTrademark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* versionCaption = new QLabel(tr("Version"), pnlAbout1);
    lblVersion = new QLabel(zuk::ProductVersion, pnlAbout1);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(1);
    // Equal stretches at both ends keep the name and its sign together in the middle; the sign is
    // aligned to the top so that it sits like a superscript.
    titleRow->addStretch(1);
    titleRow->addWidget(lblTitle, 0, Qt::AlignBottom);
    titleRow->addWidget(lblTrademark, 0, Qt::AlignTop);
    titleRow->addStretch(1);
    auto* versionRow = new QHBoxLayout;
    versionRow->addStretch(1);
    versionRow->addWidget(versionCaption);
    versionRow->addWidget(lblVersion);
    versionRow->addStretch(1);

    auto* panel1 = new QVBoxLayout(pnlAbout1);
    panel1->setContentsMargins(16, 12, 16, 12);
    panel1->setSpacing(4);
    panel1->addLayout(titleRow);
    panel1->addLayout(versionRow);
    panel1->addSpacing(8);
    panel1->addWidget(Line(tr("Copyright © Quorvane Software."), pnlAbout1));
    panel1->addWidget(Line(tr("All rights reserved."), pnlAbout1));

    // How to reach the maker
    pnlAbout2 = RaisedPanel("pnlAbout2", this);
    auto* panel2 = new QVBoxLayout(pnlAbout2);
    panel2->setContentsMargins(16, 10, 16, 10);
    panel2->setSpacing(4);
    auto* maker = Line(QStringLiteral("Quorvane Software"), pnlAbout2);
    QFont makerFont = maker->font();
    makerFont.setBold(true);
    maker->setFont(makerFont);
    panel2->addWidget(maker);
    panel2->addWidget(Line(tr("For help and support, see the Help menu."), pnlAbout2));

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setMinimumWidth(90);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    auto* layout = new QVBoxLayout(zuk::ScrollingPage(this));
    // The page is held at the layout's size hint, so longer translated texts make it larger
    // instead of being cut off.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(picZUK);
    layout->addWidget(pnlAbout1);
    layout->addWidget(pnlAbout2);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);

    setWindowIcon(app_.MainIcon);
    setWindowTitle(tr("About %1").arg(zuk::ProductTitle));
    // The size must be settled before the box is centred, since the centre position depends on it.
    adjustSize();
    zuk::FitToScreen(this, true);
    zuk::AppFrame::CenterForm(this);
    app_.NormalCursor();
}

void frmAbout::cmdOK_Click() {
    app_.BusyCursor();
    accept();
}

// QDialog calls this for Escape and for the close box. accept() does not call reject(), so going
// through cmdOK_Click cannot loop.
void frmAbout::reject() {
    cmdOK_Click();
}
