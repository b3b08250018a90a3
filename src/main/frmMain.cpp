/*
 * Builds the main record window in code and ties its menus, toolbar and buttons to the window's
 * slots. The constructor loads the pictures first, since the toolbar and the tabs draw on them,
 * then creates the widgets, and connects signals once those widgets exist. The tab strip's index
 * decides the record kind: the menu items for the kinds merely move the strip, and its change
 * signal does the rest. Personal and business frames share one grid cell, with one of them hidden
 * at the start. The American formatting setting lives in the application object, and its menu tick
 * is copied from there whenever the Edit menu opens.
 */
#include "main/frmMain.h"

#include "app/AppFrame.h"
#include "app/FileChooser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The page under the tab strip. It keeps the strip on its top edge and draws the tab
// frame around the record area, as a tab widget would, while the strip stays a plain
// QTabBar whose index is the record kind.
class TabPage : public QWidget {
public:
    // The strip arrives without a parent and becomes this page's child, so the page deletes it.
    // Its own base line is switched off because paintEvent draws the whole frame, and a change of
    // tab repaints the page because the frame depends on where the selected tab is.
    TabPage(QTabBar* strip, QWidget* parent) : QWidget(parent), strip_(strip) {
        strip_->setParent(this);
        strip_->setDrawBase(false);
        QObject::connect(strip_, &QTabBar::currentChanged, this, [this] { update(); });
    }

    // Height of the band the strip takes above the frame.
    int StripBand() const { return strip_->sizeHint().height() - Overlap(); }

protected:
    // The strip is placed by hand because the page's layout is used for the record area. It gets
    // its preferred width unless the page is too narrow: a hint of 300 in a page 200 wide gives
    // 198, after the indent of 2.
    void resizeEvent(QResizeEvent* e) override {
        const QSize hint = strip_->sizeHint();
        strip_->setGeometry(StripIndent, 0, qMin(hint.width(), width() - StripIndent),
                            hint.height());
        QWidget::resizeEvent(e);
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        // The frame starts slightly above the strip's lower edge. With a strip 30 high and an
        // overlap of 2 it begins at 28, and the strip, being a child painted over the page, covers
        // those last 2 pixels so that the tab joins the frame.
        option.rect = rect().adjusted(0, StripBand(), 0, 0);
        option.shape = strip_->shape();
        option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        option.tabBarSize = strip_->size();
        option.tabBarRect = strip_->geometry();
        // tabRect answers in the strip's coordinates, while the frame is drawn in the page's, so
        // the rectangle is moved by the strip's position.
        option.selectedTabRect =
            strip_->tabRect(strip_->currentIndex()).translated(strip_->geometry().topLeft());
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
    }

private:
    static constexpr int StripIndent = 2;
    int Overlap() const {
        return style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, strip_);
    }
    QTabBar* strip_;
};

// Width of a box that shows about `chars` characters of the widget's font.
int BoxWidth(const QWidget* box, int chars) {
    // An estimate from the average character: at 7 pixels each, 15 characters give 7 * 15 + 12 =
    // 117. Callers use it as a minimum width; it does not restrict how much can be typed.
    return box->fontMetrics().averageCharWidth() * chars + 12;
}

// The buddy link makes the caption's access key move the focus to the box, so the box has to be
// created before its label.
QLabel* FieldLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The window keeps a reference to the application object, which must therefore outlive it. The
// file chooser starts as the shared dialog one.
frmMain::frmMain(zuk::AppFrame& app, QWidget* parent)
    : QMainWindow(parent), app_(app), files_(&zuk::DialogFileChooser::Instance()) {
    setObjectName(QStringLiteral("frmMain"));
    // With CustomizeWindowHint only the title bar parts listed here are asked for; the maximize
    // button is left out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The toolbar stays; no context menu offers to hide it.
    setContextMenuPolicy(Qt::NoContextMenu);

    app_.MainIcon = QIcon(QStringLiteral(":/icons/app.svg"));
    setWindowIcon(app_.MainIcon);

    static const char* const pictures[] = {":/icons/add.svg",      ":/icons/delete.svg",
                                           ":/icons/save.svg",     ":/icons/save-pending.svg",
                                           ":/icons/print.svg",    ":/icons/search.svg",
                                           ":/icons/help.svg",     ":/icons/exit.svg",
                                           ":/icons/personal.svg", ":/icons/business.svg"};
    // The position in the picture list is the contract: the toolbar asks for pictures by a number
    // counted from 1, and the tabs take indexes 8 and 9 directly. A picture inserted in the middle
    // would shift the icons after it. The image list may not have more slots than there are names
    // here.
    for (std::size_t i = 0; i < KelvoImageList.size(); ++i)
        KelvoImageList[i] = QIcon(QString::fromLatin1(pictures[i]));

    // The three Build calls must precede the Connect calls, which use the pointers they fill in.
    // BuildToolbar and BuildRecordArea also read the picture list filled just above.
    BuildMenus();
    BuildToolbar();
    BuildRecordArea();
    ConnectCommands();
    ConnectFields();

    zuk::FitToScreen(this, true);
}

frmMain::~frmMain() {
    // The boxes' rules and filters call back into this window; detach them before its members
    // go, since the child widgets outlive them.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        // findChildren searches every level, so boxes inside the nested frames and the hidden ones
        // are reached too. Removing a filter that was never installed on a box does nothing.
        box->setValidator(nullptr);
        box->removeEventFilter(this);
    }
    // These two filters sit on the toolbar's button widgets, where ConnectCommands installed them,
    // so the search for line edits does not find them.
    for (QAction* button : {AddButton, DeleteButton}) {
        KelvoToolbar->widgetForAction(button)->removeEventFilter(this);
    }
}

// Captions go through translation, while object names stay fixed and can be used to find an item
// in any language. An access key should be unique within its menu. The keys of the menu titles
// also compete with those of the tabs, labels and buttons in the window, so a new one has to be
// checked against both.
void frmMain::BuildMenus() {
    auto addMenu = [this](const char* name, const QString& title) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto addItem = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };

    mnuDatabase = addMenu("mnuDatabase", tr("&Database"));
    mnuPersonal = addItem(mnuDatabase, "mnuPersonal", tr("&Personal"));
    mnuBusiness = addItem(mnuDatabase, "mnuBusiness", tr("&Business"));
    mnuDatabase->addSeparator();
    mnuPrint = addItem(mnuDatabase, "mnuPrint", tr("P&rint"));
    mnuSave = addItem(mnuDatabase, "mnuSave", tr("&Save"));
    mnuDatabase->addSeparator();
    mnuImport = addItem(mnuDatabase, "mnuImport", tr("&Import..."));
    mnuExport = addItem(mnuDatabase, "mnuExport", tr("Expor&t..."));
    mnuDatabase->addSeparator();
    mnuSynchronize = addItem(mnuDatabase, "mnuSynchronize", tr("S&ynchronize..."));
    mnuSyncSettings = addItem(mnuDatabase, "mnuSyncSettings", tr("Sy&nc Settings..."));
    mnuDatabase->addSeparator();
    mnuExit = addItem(mnuDatabase, "mnuExit", tr("E&xit"));

    mnuEdit = addMenu("mnuEdit", tr("&Edit"));
    mnuAdd = addItem(mnuEdit, "mnuAdd", tr("&Add"));
    mnuDelete = addItem(mnuEdit, "mnuDelete", tr("&Delete"));
    mnuEdit->addSeparator();
    mnuChangeName = addItem(mnuEdit, "mnuChangeName", tr("&Change Application Name"));
    mnuCreateNewApp = addItem(mnuEdit, "mnuCreateNewApp", tr("C&reate New ZUK Application"));
    mnuAmericanFormat = addItem(mnuEdit, "mnuAmericanFormat", tr("&Implement American Formatting"));
    // A click flips the tick by itself before the command runs; ConnectCommands sets it again from
    // the stored setting each time the menu opens.
    mnuAmericanFormat->setCheckable(true);

    mnuNavigate = addMenu("mnuNavigate", tr("Na&vigate"));
    mnuFind = addItem(mnuNavigate, "mnuFind", tr("&Search"));
    mnuNavigate->addSeparator();
    mnuFirst = addItem(mnuNavigate, "mnuFirst", tr("Move &First"));
    mnuPrevious = addItem(mnuNavigate, "mnuPrevious", tr("Move &Previous"));
    mnuNext = addItem(mnuNavigate, "mnuNext", tr("Move &Next"));
    mnuLast = addItem(mnuNavigate, "mnuLast", tr("Move &Last"));
    // The Move items and the arrow buttons are separate objects with separate enabled states, so
    // First and Previous are disabled here and once more in BuildRecordArea. Later changes have to
    // reach both sets.
    mnuFirst->setEnabled(false);
    mnuPrevious->setEnabled(false);

    mnuHelp = addMenu("mnuHelp", tr("&Help"));
    mnuHelpIndex = addItem(mnuHelp, "mnuHelpIndex", tr("&Search for Help on..."));
    mnuHelpIndex->setShortcut(QKeySequence(Qt::Key_F1));
    mnuMainScreen = addItem(mnuHelp, "mnuMainScreen", tr("&Help with Main Screen"));
    mnuHelp->addSeparator();
    mnuAbout = addItem(mnuHelp, "mnuAbout", tr("&About"));

    // The desktop's usual shortcuts, beside the access keys; each runs its menu item's command.
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void frmMain::BuildToolbar() {
    KelvoToolbar = new QToolBar(this);
    KelvoToolbar->setObjectName(QStringLiteral("KelvoToolbar"));
    KelvoToolbar->setMovable(false);
    KelvoToolbar->setFloatable(false);
    KelvoToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    KelvoToolbar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, KelvoToolbar);

    // The picture number counts from 1, so 5 takes KelvoImageList[4], the print picture. Number 4,
    // the pending save picture, is given to no button at this point. The action has no text of its
    // own, which leaves the tip as its only wording.
    auto addButton = [this](const char* key, int picture, const QString& tip) {
        auto* button = new QAction(KelvoImageList[picture - 1], QString(), this);
        button->setObjectName(QString::fromLatin1(key));
        button->setToolTip(tip);
        KelvoToolbar->addAction(button);
        return button;
    };

    AddButton = addButton("AddButton", 1, tr("Add"));
    DeleteButton = addButton("DeleteButton", 2, tr("Delete"));
    SaveButton = addButton("SaveButton", 3, tr("Save"));
    KelvoToolbar->addSeparator();
    KelvoToolbar->addSeparator();
    PrintButton = addButton("PrintButton", 5, tr("Print"));
    FindButton = addButton("FindButton", 6, tr("Search"));
    KelvoToolbar->addSeparator();
    KelvoToolbar->addSeparator();
    HelpButton = addButton("HelpButton", 7, tr("Help"));
    ExitButton = addButton("ExitButton", 8, tr("Exit"));
}

// The widgets nest as holder, the page returned by ScrollingPage, the TabPage, and then the
// frames. The frames are children of the TabPage, and the grid built at the end places them below
// the tab strip.
void frmMain::BuildRecordArea() {
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(holder);
    QWidget* central = zuk::ScrollingPage(holder);

    // Created without a parent because TabPage adopts it. The order of the tabs fixes the meaning
    // of the index: 0 is personal, 1 is business. Nothing listens to the strip yet, so setting it
    // up does not run KelvoTab_Click.
    KelvoTab = new QTabBar;
    KelvoTab->setObjectName(QStringLiteral("KelvoTab"));
    KelvoTab->setIconSize(QSize(20, 20));
    KelvoTab->addTab(KelvoImageList[8], tr("&Personal Records"));
    KelvoTab->setTabToolTip(0, tr("Personal Records"));
    KelvoTab->addTab(KelvoImageList[9], tr("&Business Records"));
    KelvoTab->setTabToolTip(1, tr("Business Records"));
    KelvoTab->setCurrentIndex(0);

    auto* page = new TabPage(KelvoTab, central);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->addWidget(page);

    // Navigation row and title panel
    static const char* const arrows[] = {"|<", "&<", "&>", ">|"};
    auto* navRow = new QHBoxLayout;
    navRow->setSpacing(4);
    int arrowWidth = 0;
    for (std::size_t i = 0; i < cmdNavigation.size(); ++i) {
        auto* button = new QPushButton(QString::fromLatin1(arrows[i]), page);
        button->setObjectName(QStringLiteral("cmdNavigation_%1").arg(i));
        button->setAutoDefault(false);
        // Measured with plain text because an access key mark in a caption is not drawn and would
        // count as width.
        arrowWidth =
            qMax(arrowWidth, button->fontMetrics().horizontalAdvance(QStringLiteral(">|")));
        cmdNavigation[i] = button;
        navRow->addWidget(button);
    }
    // The width is applied after the loop so that the four buttons match. A measured 14 gives 38,
    // while 10 gives 34 and is raised to 36.
    for (QPushButton* button : cmdNavigation)
        button->setFixedWidth(qMax(36, arrowWidth + 24));
    cmdNavigation[0]->setEnabled(false);
    cmdNavigation[1]->setEnabled(false);

    pnlMainTitle = new QLabel(tr("Personal Records"), page);
    pnlMainTitle->setObjectName(QStringLiteral("pnlMainTitle"));
    pnlMainTitle->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    pnlMainTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = pnlMainTitle->font();
    titleFont.setBold(true);
    // Scales the style's own size, so 10 points become 12 and the title keeps its proportion to
    // the rest of the window.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    pnlMainTitle->setFont(titleFont);
    pnlMainTitle->setMinimumHeight(cmdNavigation[0]->sizeHint().height());
    navRow->addSpacing(8);
    navRow->addWidget(pnlMainTitle, 1);

    // Personal information
    fraPersonalInfo = new QGroupBox(tr("Personal Information"), page);
    fraPersonalInfo->setObjectName(QStringLiteral("fraPersonalInfo"));
    auto* personGrid = new QGridLayout(fraPersonalInfo);
    auto addNameRow = [&](int row, const char* name, const QString& caption) {
        auto* box = new QLineEdit(fraPersonalInfo);
        box->setObjectName(QString::fromLatin1(name));
        // Fifteen characters is also the limit FieldLimit gives the three name fields, so a full
        // name of average letters fits.
        box->setMinimumWidth(BoxWidth(box, 15));
        personGrid->addWidget(FieldLabel(caption, box, fraPersonalInfo), row, 0);
        personGrid->addWidget(box, row, 1);
        return box;
    };
    txtFirstName = addNameRow(0, "txtFirstName", tr("&First Name:"));
    txtMiddleName = addNameRow(1, "txtMiddleName", tr("&Middle Name:"));
    txtLastName = addNameRow(2, "txtLastName", tr("&Last Name:"));
    // This button and the account number label both use T, and the two Other Info buttons both use
    // O. That works because a hidden widget's access key is inactive and the two frames are not
    // meant to be shown together.
    cmdDependents = new QPushButton(tr("Dependen&ts..."), fraPersonalInfo);
    cmdDependents->setObjectName(QStringLiteral("cmdDependents"));
    cmdAdditionalPInfo = new QPushButton(tr("&Other Info..."), fraPersonalInfo);
    cmdAdditionalPInfo->setObjectName(QStringLiteral("cmdAdditionalPInfo"));
    auto* personButtons = new QHBoxLayout;
    personButtons->addStretch(1);
    personButtons->addWidget(cmdDependents);
    personButtons->addWidget(cmdAdditionalPInfo);
    // Empty row 3 takes the spare height and pushes the buttons to the bottom. The business frame
    // uses the same rows, so its button sits in the same place.
    personGrid->setRowStretch(3, 1);
    personGrid->addLayout(personButtons, 4, 0, 1, 2);
    // This box is in no layout and stays hidden, but it is still a child of the frame and is
    // deleted with it.
    txtID = new QLineEdit(fraPersonalInfo);
    txtID->setObjectName(QStringLiteral("txtID"));
    txtID->hide();

    // Business information, in the same place; shown instead of the personal frame
    fraBusinessInfo = new QGroupBox(tr("Bu&siness Information"), page);
    fraBusinessInfo->setObjectName(QStringLiteral("fraBusinessInfo"));
    auto* businessGrid = new QGridLayout(fraBusinessInfo);
    // This box has no label; the frame's title stands in for one, and its access key moves the
    // focus into the frame.
    txtBusinessName = new QLineEdit(fraBusinessInfo);
    txtBusinessName->setObjectName(QStringLiteral("txtBusinessName"));
    businessGrid->addWidget(txtBusinessName, 0, 0, 1, 2);
    auto addBusinessRow = [&](int row, const char* name, const QString& caption) {
        auto* box = new QLineEdit(fraBusinessInfo);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumWidth(BoxWidth(box, 24));
        businessGrid->addWidget(FieldLabel(caption, box, fraBusinessInfo), row, 0);
        businessGrid->addWidget(box, row, 1);
        return box;
    };
    txtContactPerson = addBusinessRow(1, "txtContactPerson", tr("&Contact:"));
    txtAccountNumber = addBusinessRow(2, "txtAccountNumber", tr("Accoun&t #:"));
    cmdAdditionalBInfo = new QPushButton(tr("&Other Info..."), fraBusinessInfo);
    cmdAdditionalBInfo->setObjectName(QStringLiteral("cmdAdditionalBInfo"));
    auto* businessButtons = new QHBoxLayout;
    businessButtons->addStretch(1);
    businessButtons->addWidget(cmdAdditionalBInfo);
    businessGrid->setRowStretch(3, 1);
    businessGrid->addLayout(businessButtons, 4, 0, 1, 2);
    txtBusinessID = new QLineEdit(fraBusinessInfo);
    txtBusinessID->setObjectName(QStringLiteral("txtBusinessID"));
    txtBusinessID->hide();

    // Both kind frames keep their room while hidden, so switching kinds moves nothing.
    for (QGroupBox* frame : {fraPersonalInfo, fraBusinessInfo}) {
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
    }
    // Matches tab 0, selected above. The personal frame stays visible, so the tab, the title and
    // the visible frame agree from the start.
    fraBusinessInfo->hide();

    // Mailing address
    fraAddress = new QGroupBox(tr("Mailing Address"), page);
    fraAddress->setObjectName(QStringLiteral("fraAddress"));
    auto* addressGrid = new QGridLayout(fraAddress);
    auto addBox = [](QWidget* frame, const char* name) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    txtAddressOne = addBox(fraAddress, "txtAddressOne");
    txtAddressOne->setMinimumWidth(BoxWidth(txtAddressOne, 50));
    addressGrid->addWidget(FieldLabel(tr("&Address 1:"), txtAddressOne, fraAddress), 0, 0);
    addressGrid->addWidget(txtAddressOne, 0, 1, 1, 2);
    txtAddressTwo = addBox(fraAddress, "txtAddressTwo");
    addressGrid->addWidget(FieldLabel(tr("Add&ress 2:"), txtAddressTwo, fraAddress), 1, 0);
    addressGrid->addWidget(txtAddressTwo, 1, 1, 1, 2);
    // Qt's default Tab order follows the order of creation, not the grid. City is made before
    // State, and Zip before Country, so that the focus moves along each row; reordering these
    // lines would change that.
    txtCity = addBox(fraAddress, "txtCity");
    txtState = addBox(fraAddress, "txtState");
    txtState->setAlignment(Qt::AlignCenter);
    addressGrid->addWidget(FieldLabel(tr("C&ity/Region:"), txtCity, fraAddress), 2, 0);
    addressGrid->addWidget(txtCity, 2, 1);
    addressGrid->addWidget(txtState, 2, 2);
    txtZipCode = addBox(fraAddress, "txtZipCode");
    txtCountry = addBox(fraAddress, "txtCountry");
    addressGrid->addWidget(FieldLabel(tr("&Zip/Country:"), txtZipCode, fraAddress), 3, 0);
    addressGrid->addWidget(txtZipCode, 3, 1);
    addressGrid->addWidget(txtCountry, 3, 2);
    // The two address lines span columns 1 and 2, which split the width 3 to 2: of 500 pixels,
    // about 300 go to City and Zip and 200 to State and Country.
    addressGrid->setColumnStretch(1, 3);
    addressGrid->setColumnStretch(2, 2);
    chkAddressList = new QCheckBox(tr("Incl&ude in Address Report"), fraAddress);
    chkAddressList->setObjectName(QStringLiteral("chkAddressList"));
    QFont smallFont = chkAddressList->font();
    smallFont.setPointSizeF(smallFont.pointSizeF() * 0.85);
    chkAddressList->setFont(smallFont);
    addressGrid->addWidget(chkAddressList, 4, 1, 1, 2);

    // Phone numbers: 1 to 3 on the left, 4 to 6 on the right
    fraPhoneNumbers = new QGroupBox(tr("Phone Numbers"), page);
    fraPhoneNumbers->setObjectName(QStringLiteral("fraPhoneNumbers"));
    auto* phoneGrid = new QGridLayout(fraPhoneNumbers);
    phoneGrid->setHorizontalSpacing(6);
    for (std::size_t i = 0; i < txtPhoneNumber.size(); ++i) {
        // Index 4 gives row 1 and column 4: the fifth phone, with its label in column 4, number in
        // 5 and type in 6. Column 3 stays empty as the gap between the halves. Object names count
        // from 0 and captions from 1, so "Phone 5" is txtPhoneNumber_4.
        const int row = static_cast<int>(i % 3);
        const int column = i < 3 ? 0 : 4;
        auto* number = new QLineEdit(fraPhoneNumbers);
        number->setObjectName(QStringLiteral("txtPhoneNumber_%1").arg(i));
        // Sized for a number with its full American punctuation, which is as long as PhoneLimit
        // allows, plus 20 pixels.
        number->setMinimumWidth(
            number->fontMetrics().horizontalAdvance(QStringLiteral("(555) 555-5555")) + 20);
        auto* type = new QComboBox(fraPhoneNumbers);
        type->setObjectName(QStringLiteral("cboPhoneType_%1").arg(i));
        type->setEditable(false);
        // The width comes from the nine characters asked for below, not from the entries. The
        // lists are still empty here, and filling them later does not move the layout.
        type->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        type->setMinimumContentsLength(9);
        phoneGrid->addWidget(FieldLabel(tr("Phone &%1:").arg(i + 1), number, fraPhoneNumbers), row,
                             column);
        phoneGrid->addWidget(number, row, column + 1);
        phoneGrid->addWidget(type, row, column + 2);
        txtPhoneNumber[i] = number;
        cboPhoneType[i] = type;
    }
    phoneGrid->setColumnMinimumWidth(3, 24);
    phoneGrid->setColumnStretch(1, 1);
    phoneGrid->setColumnStretch(3, 1);
    phoneGrid->setColumnStretch(5, 1);

    auto* record = new QGridLayout(page);
    // The top margin keeps the record area clear of the tabs: a band of 28 gives 38. It is
    // computed once, so the strip must already have its icons and captions, which determine its
    // height.
    record->setContentsMargins(10, page->StripBand() + 10, 10, 10);
    record->setHorizontalSpacing(10);
    record->setVerticalSpacing(8);
    record->addLayout(navRow, 0, 0, 1, 2);
    // Both kind frames go into the same cell; showing one and hiding the other is what switches
    // the display.
    record->addWidget(fraPersonalInfo, 1, 0);
    record->addWidget(fraBusinessInfo, 1, 0);
    record->addWidget(fraAddress, 1, 1);
    record->addWidget(fraPhoneNumbers, 2, 0, 1, 2);
    record->setColumnStretch(1, 1);
}

// A toolbar button and its menu item are two actions joined to one slot, so they run the same
// command. Their enabled states are not linked and have to be set on each.
void frmMain::ConnectCommands() {
    connect(mnuExit, &QAction::triggered, this, &frmMain::mnuExit_Click);
    connect(ExitButton, &QAction::triggered, this, &frmMain::mnuExit_Click);
    connect(mnuChangeName, &QAction::triggered, this, &frmMain::mnuChangeName_Click);
    connect(mnuCreateNewApp, &QAction::triggered, this, &frmMain::mnuCreateNewApp_Click);
    connect(mnuHelpIndex, &QAction::triggered, this, &frmMain::mnuHelpIndex_Click);
    connect(HelpButton, &QAction::triggered, this, &frmMain::mnuHelpIndex_Click);
    connect(mnuMainScreen, &QAction::triggered, this, &frmMain::mnuMainScreen_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);
    connect(mnuSave, &QAction::triggered, this, &frmMain::mnuSave_Click);
    connect(SaveButton, &QAction::triggered, this, &frmMain::mnuSave_Click);
    connect(mnuAdd, &QAction::triggered, this, &frmMain::mnuAdd_Click);
    connect(AddButton, &QAction::triggered, this, &frmMain::mnuAdd_Click);
    connect(mnuDelete, &QAction::triggered, this, &frmMain::mnuDelete_Click);
    connect(DeleteButton, &QAction::triggered, this, &frmMain::mnuDelete_Click);
    connect(mnuImport, &QAction::triggered, this, &frmMain::mnuImport_Click);
    connect(mnuExport, &QAction::triggered, this, &frmMain::mnuExport_Click);
    connect(mnuSynchronize, &QAction::triggered, this, &frmMain::mnuSynchronize_Click);
    connect(mnuSyncSettings, &QAction::triggered, this, &frmMain::mnuSyncSettings_Click);

    // The buttons and the Move items are one command each.
    const std::array<QAction*, 4> moves{mnuFirst, mnuPrevious, mnuNext, mnuLast};
    // The position is the command number: 0 first, 1 previous, 2 next, 3 last. The order of the
    // actions must match that of the arrow buttons. The lambdas copy the index, since the loop
    // variable is gone when they run.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int index = int(i);
        connect(moves[i], &QAction::triggered, this, [this, index] { cmdNavigation_Click(index); });
        connect(cmdNavigation[i], &QPushButton::clicked, this,
                [this, index] { cmdNavigation_Click(index); });
    }
    // A change of kind has this one entry point, whether it comes from a click on the strip or
    // from the menu items below. Choosing the kind already selected emits no signal, so nothing is
    // done twice.
    connect(KelvoTab, &QTabBar::currentChanged, this, &frmMain::KelvoTab_Click);
    connect(mnuPersonal, &QAction::triggered, this, [this] { KelvoTab->setCurrentIndex(0); });
    connect(mnuBusiness, &QAction::triggered, this, [this] { KelvoTab->setCurrentIndex(1); });
    // setChecked emits toggled but not triggered. The command is connected to triggered, so
    // refreshing the tick does not run it as if the user had chosen it.
    connect(mnuEdit, &QMenu::aboutToShow, this,
            [this] { mnuAmericanFormat->setChecked(app_.AmericanFormat); });
    connect(mnuAmericanFormat, &QAction::triggered, this, &frmMain::mnuAmericanFormat_Click);

    // The commands that open another screen
    for (QAction* action : {mnuPrint, PrintButton}) {
        connect(action, &QAction::triggered, this, &frmMain::mnuPrint_Click);
    }
    for (QAction* action : {mnuFind, FindButton}) {
        connect(action, &QAction::triggered, this, &frmMain::mnuFind_Click);
    }
    connect(cmdDependents, &QPushButton::clicked, this, &frmMain::cmdDependents_Click);
    connect(cmdAdditionalPInfo, &QPushButton::clicked, this, &frmMain::cmdAdditionalPInfo_Click);
    connect(cmdAdditionalBInfo, &QPushButton::clicked, this, &frmMain::cmdAdditionalBInfo_Click);

    // The tips of Add and Delete name the kind on screen by the time one is shown.
    for (QAction* button : {AddButton, DeleteButton}) {
        // Tool tip events go to the button widget, not to the action, hence the filter on the
        // widget. The toolbar has that widget only after the action was added, so BuildToolbar
        // must have run. The destructor removes the filter.
        KelvoToolbar->widgetForAction(button)->installEventFilter(this);
    }
}

void frmMain::FillPhoneTypeLists() {
    const QStringList types{QStringLiteral("Home"),
                            QStringLiteral("Work"),
                            QStringLiteral("Fax"),
                            QStringLiteral("Pager"),
                            QStringLiteral("Modem"),
                            QStringLiteral("Cellular"),
                            QString()};
    for (QComboBox* list : cboPhoneType) {
        // Filling a list is no choice of a type; nothing is marked.
        const QSignalBlocker quiet(list);
        // Clearing first lets the lists be filled again without doubling their entries.
        list->clear();
        // Adding to an empty list selects its first entry, "Home". The next line replaces that
        // with the blank entry, whose index 6 depends on six types standing before it; a type
        // added to the list means changing that number.
        list->addItems(types);
        list->setCurrentIndex(6); // no type until a record is shown
    }
}
