// The main screen as it is built: controls, captions, menus, toolbar, tab strip, first states,
// and the commands that answer before their screens exist.
#include "common/BookFixture.h"
#include "common/Icons.h"
#include "main/frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

// Checks the main window as its constructor leaves it: names, captions, menus, toolbar, pictures,
// enabled states, sizes and tab order, mostly by looking controls up by object name and comparing
// them with data rows. For every row, init builds a new fixture, frame and form over an empty
// directory and shows the window, without calling Load. The window has to be shown first, because
// geometry and visibility mean little before the layout has run. The last tests trigger commands
// and read the fixture's help and prompter records to see what the form asked for.
class tst_frmMainLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captions_data();
    void captions();
    void recordFields_data();
    void recordFields();
    void menus_data();
    void menus();
    void toolbar_data();
    void toolbar();
    void tabs_data();
    void tabs();
    void initialStates_data();
    void initialStates();
    void pictures();
    void window();
    void controlsFit();
    void boxesShowTypicalEntries_data();
    void boxesShowTypicalEntries();
    void businessFrameTakesPersonalPlace();
    void tabOrder();
    void phoneTypeLists();
    void helpCommands_data();
    void helpCommands();
    void helpIndexOnF1();
    void changeNameIsConnected();

private:
    // Adds a warning to a failed lookup, so the log tells which class and name were missing and
    // not just that a pointer was null.
    template <typename T> T* Find(const QString& name) {
        T* found = form->findChild<T*>(name);
        if (!found)
            qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
        return found;
    }
    // Lays the business frame out in the personal frame's place, as a switch of kinds does.
    void ShowBusinessFrame() {
        // The personal frame is hidden first, so the layout never has to make room for both frames
        // at once.
        form->fraPersonalInfo->hide();
        form->fraBusinessInfo->show();
        // Showing and hiding posts layout requests. They are delivered here and the layout is
        // activated at once, so callers can read the final geometry straight after this call.
        QCoreApplication::sendPostedEvents();
        form->centralWidget()->layout()->activate();
    }
    // Finds the label whose buddy is the given box, the link Qt uses to move focus when the
    // label's mnemonic is pressed. Returns null when no label points at the box, which
    // recordFields expects for several boxes.
    QLabel* LabelOf(const QWidget* box) const {
        for (QLabel* label : form->findChildren<QLabel*>())
            if (label->buddy() == box)
                return label;
        return nullptr;
    }

    // Destroyed in reverse order: the form first, then the frame it refers to, then the fixture
    // that made the frame.
    std::unique_ptr<BookFixture> fixture;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> form;
};

void tst_frmMainLayout::init() {
    // The directory holds no book, which suits these tests because they check the window before
    // any record is loaded.
    fixture = std::make_unique<BookFixture>(BookFixture::Contents::EmptyDirectory);
    app = fixture->MakeFrame();
    app->AppName = QStringLiteral("Layout Book");
    form = std::make_unique<frmMain>(*app);
    form->show();
    // Waits until the window is on screen. Without this, size and position checks could read
    // values from before the first layout.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

// Runs after every row, and takes the objects down in the order their references demand.
void tst_frmMainLayout::cleanup() {
    form.reset();
    app.reset();
    fixture.reset();
}

// Captions are compared raw, with the & that marks the mnemonic, so a lost or moved shortcut
// letter fails as well as a wrong word.
void tst_frmMainLayout::captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("first") << "cmdNavigation_0"
                           << "|<";
    QTest::newRow("previous") << "cmdNavigation_1"
                              << "&<";
    QTest::newRow("next") << "cmdNavigation_2"
                          << "&>";
    QTest::newRow("last") << "cmdNavigation_3"
                          << ">|";
    QTest::newRow("title") << "pnlMainTitle"
                           << "Personal Records";
    QTest::newRow("personal frame") << "fraPersonalInfo"
                                    << "Personal Information";
    QTest::newRow("dependents") << "cmdDependents"
                                << "Dependen&ts...";
    QTest::newRow("person info") << "cmdAdditionalPInfo"
                                 << "&Other Info...";
    QTest::newRow("business frame") << "fraBusinessInfo"
                                    << "Bu&siness Information";
    // Same caption and mnemonic as the button in the personal frame. The two frames take turns in
    // one place, so the two shortcuts do not meet on screen.
    QTest::newRow("business info") << "cmdAdditionalBInfo"
                                   << "&Other Info...";
    QTest::newRow("address frame") << "fraAddress"
                                   << "Mailing Address";
    QTest::newRow("address list") << "chkAddressList"
                                  << "Incl&ude in Address Report";
    QTest::newRow("phone frame") << "fraPhoneNumbers"
                                 << "Phone Numbers";
}

void tst_frmMainLayout::captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // The lookup does not depend on visibility, so the captions of the hidden business frame are
    // checked without showing it.
    auto* widget = Find<QWidget>(name);
    QVERIFY(widget);
    // A caption is read differently for each kind of control: text for buttons and labels, title
    // for group boxes. The check box counts as a button here. Another kind of control ends in a
    // failure, so a row cannot pass without a comparison.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), caption);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), caption);
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(frame->title(), caption);
    else
        QFAIL("no caption to compare");
}

// Lists the record boxes with their class and label. Where two boxes share one caption, as city
// and state do under "C&ity/Region:", the first is the buddy and the second is expected to have
// none.
void tst_frmMainLayout::recordFields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("label"); // empty: no label points at it
    QTest::newRow("first name") << "txtFirstName"
                                << "QLineEdit"
                                << "&First Name:";
    QTest::newRow("middle name") << "txtMiddleName"
                                 << "QLineEdit"
                                 << "&Middle Name:";
    QTest::newRow("last name") << "txtLastName"
                               << "QLineEdit"
                               << "&Last Name:";
    QTest::newRow("person id") << "txtID"
                               << "QLineEdit"
                               << "";
    QTest::newRow("business name") << "txtBusinessName"
                                   << "QLineEdit"
                                   << "";
    QTest::newRow("contact") << "txtContactPerson"
                             << "QLineEdit"
                             << "&Contact:";
    QTest::newRow("account") << "txtAccountNumber"
                             << "QLineEdit"
                             << "Accoun&t #:";
    QTest::newRow("business id") << "txtBusinessID"
                                 << "QLineEdit"
                                 << "";
    QTest::newRow("address 1") << "txtAddressOne"
                               << "QLineEdit"
                               << "&Address 1:";
    QTest::newRow("address 2") << "txtAddressTwo"
                               << "QLineEdit"
                               << "Add&ress 2:";
    QTest::newRow("city") << "txtCity"
                          << "QLineEdit"
                          << "C&ity/Region:";
    QTest::newRow("state") << "txtState"
                           << "QLineEdit"
                           << "";
    QTest::newRow("zip") << "txtZipCode"
                         << "QLineEdit"
                         << "&Zip/Country:";
    QTest::newRow("country") << "txtCountry"
                             << "QLineEdit"
                             << "";
    // Object names count the six phones from 0 while labels count from 1, so txtPhoneNumber_0
    // belongs to "Phone &1:". The type list beside each phone has no label of its own.
    for (int i = 0; i < 6; ++i) {
        const QByteArray n = QByteArray::number(i);
        QTest::newRow("phone " + n) << QStringLiteral("txtPhoneNumber_%1").arg(i) << "QLineEdit"
                                    << QStringLiteral("Phone &%1:").arg(i + 1);
        QTest::newRow("type " + n) << QStringLiteral("cboPhoneType_%1").arg(i) << "QComboBox"
                                   << "";
    }
}

void tst_frmMainLayout::recordFields() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, label);
    auto* widget = Find<QWidget>(name);
    QVERIFY(widget);
    // The exact class name is compared, so a subclass with its own meta object would fail even
    // though it is still a line edit.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QLabel* buddyOf = LabelOf(widget);
    if (label.isEmpty()) {
        // The message looks at the pointer again before using it, because the condition being
        // tested is that it is null.
        QVERIFY2(!buddyOf, qPrintable(buddyOf ? buddyOf->text() : QString()));
    } else {
        QVERIFY(buddyOf);
        QCOMPARE(buddyOf->text(), label);
        // The business frame starts hidden. Its children have to be laid out before their
        // positions can be compared.
        if (widget->parentWidget() == form->fraBusinessInfo)
            ShowBusinessFrame();
        // the label sits in the box's frame, to its left
        QCOMPARE(buddyOf->parentWidget(), widget->parentWidget());
        // Both positions are relative to the parent, so the comparison holds only because the
        // parents were found equal just before.
        QVERIFY(buddyOf->geometry().right() < widget->geometry().left());
    }
}

// The rows give each menu in full, separators included, so an item that is added, moved or renamed
// must be changed here too.
void tst_frmMainLayout::menus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items"); // "name=caption", or "-" for a separator
    QTest::newRow("Database") << "mnuDatabase"
                              << "&Database"
                              << QStringList{"mnuPersonal=&Personal",
                                             "mnuBusiness=&Business",
                                             "-",
                                             "mnuPrint=P&rint",
                                             "mnuSave=&Save",
                                             "-",
                                             "mnuImport=&Import...",
                                             "mnuExport=Expor&t...",
                                             "-",
                                             "mnuSynchronize=S&ynchronize...",
                                             "mnuSyncSettings=Sy&nc Settings...",
                                             "-",
                                             "mnuExit=E&xit"};
    QTest::newRow("Edit") << "mnuEdit"
                          << "&Edit"
                          << QStringList{"mnuAdd=&Add",
                                         "mnuDelete=&Delete",
                                         "-",
                                         "mnuChangeName=&Change Application Name",
                                         "mnuCreateNewApp=C&reate New ZUK Application",
                                         "mnuAmericanFormat=&Implement American Formatting"};
    QTest::newRow("Navigate") << "mnuNavigate"
                              << "Na&vigate"
                              << QStringList{"mnuFind=&Search",      "-",
                                             "mnuFirst=Move &First", "mnuPrevious=Move &Previous",
                                             "mnuNext=Move &Next",   "mnuLast=Move &Last"};
    QTest::newRow("Help") << "mnuHelp"
                          << "&Help"
                          << QStringList{"mnuHelpIndex=&Search for Help on...",
                                         "mnuMainScreen=&Help with Main Screen", "-",
                                         "mnuAbout=&About"};
}

void tst_frmMainLayout::menus() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);

    // The order of the menu bar is kept once here, and each row finds its own menu's position in
    // it. The size check comes first, so the position taken from this list also fits the bar.
    static const QStringList order{"mnuDatabase", "mnuEdit", "mnuNavigate", "mnuHelp"};
    const QList<QAction*> bar = form->menuBar()->actions();
    QCOMPARE(bar.size(), order.size());
    const qsizetype position = order.indexOf(menu);
    QVERIFY(bar[position]->menu());
    QCOMPARE(bar[position]->menu()->objectName(), menu);
    QCOMPARE(bar[position]->menu()->title(), title);

    // The menu is flattened to strings such as "mnuSave=&Save". One comparison then covers order,
    // names, captions and separators, and a failure points at the first differing entry.
    QStringList found;
    for (QAction* action : bar[position]->menu()->actions())
        found << (action->isSeparator() ? QStringLiteral("-")
                                        : action->objectName() + u'=' + action->text());
    QCOMPARE(found, items);
}

// Positions count from 1 and separators take up positions too, standing in pairs at 4 and 5 and at
// 8 and 9. An empty key marks a separator.
void tst_frmMainLayout::toolbar_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key"); // empty for a separator
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("picture"); // the icon file
    QTest::newRow("1 add") << 1 << "AddButton"
                           << "Add"
                           << "add.svg";
    QTest::newRow("2 delete") << 2 << "DeleteButton"
                              << "Delete"
                              << "delete.svg";
    QTest::newRow("3 save") << 3 << "SaveButton"
                            << "Save"
                            << "save.svg";
    QTest::newRow("4 separator") << 4 << ""
                                 << ""
                                 << "";
    QTest::newRow("5 separator") << 5 << ""
                                 << ""
                                 << "";
    QTest::newRow("6 print") << 6 << "PrintButton"
                             << "Print"
                             << "print.svg";
    QTest::newRow("7 search") << 7 << "FindButton"
                              << "Search"
                              << "search.svg";
    QTest::newRow("8 separator") << 8 << ""
                                 << ""
                                 << "";
    QTest::newRow("9 separator") << 9 << ""
                                 << ""
                                 << "";
    QTest::newRow("10 help") << 10 << "HelpButton"
                             << "Help"
                             << "help.svg";
    QTest::newRow("11 exit") << 11 << "ExitButton"
                             << "Exit"
                             << "exit.svg";
}

void tst_frmMainLayout::toolbar() {
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(QString, tip);
    QFETCH(QString, picture);

    QToolBar* bar = form->KelvoToolbar;
    QVERIFY(bar);
    QCOMPARE(bar->objectName(), QStringLiteral("KelvoToolbar"));
    QCOMPARE(form->toolBarArea(bar), Qt::TopToolBarArea);
    // Checked before the lookup below, so every position from 1 to 11 is a valid index.
    QCOMPARE(bar->actions().size(), 11);

    QAction* action = bar->actions().at(position - 1);
    if (key.isEmpty()) {
        // A separator has no name, tip or picture to compare, so its row ends here.
        QVERIFY(action->isSeparator());
        return;
    }
    QCOMPARE(action->objectName(), key);
    // The name must lead to this very action from the form as well, so a second object with the
    // same name found first would be noticed.
    QCOMPARE(Find<QAction>(key), action);
    QCOMPARE(action->toolTip(), tip);
    QVERIFY2(ShowsPicture(action->icon(), picture), qPrintable(picture));

    // a picture, no caption
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    QVERIFY(button);
    // A toolbar that is too narrow hides the buttons that do not fit and offers them in a popup. A
    // visible button shows that the window is wide enough.
    QVERIFY(button->isVisible());
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(!button->icon().isNull());
}

// The caption carries the mnemonic mark while the tip repeats the same words without it.
void tst_frmMainLayout::tabs_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("picture");
    QTest::newRow("personal") << 0 << "&Personal Records"
                              << "Personal Records"
                              << "personal.svg";
    QTest::newRow("business") << 1 << "&Business Records"
                              << "Business Records"
                              << "business.svg";
}

void tst_frmMainLayout::tabs() {
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    QFETCH(QString, picture);
    auto* strip = Find<QTabBar>(QStringLiteral("KelvoTab"));
    QVERIFY(strip);
    QCOMPARE(strip, form->KelvoTab);
    QCOMPARE(strip->count(), 2);
    // The strip starts on the personal tab, in line with the personal frame being the visible one.
    QCOMPARE(strip->currentIndex(), 0);
    QCOMPARE(strip->tabText(index), caption);
    QCOMPARE(strip->tabToolTip(index), tip);
    QVERIFY2(ShowsPicture(strip->tabIcon(index), picture), qPrintable(picture));
}

// With no record loaded, first and previous are off while next and last are on. The buttons and
// the matching menu items are listed separately because each has its own enabled state.
void tst_frmMainLayout::initialStates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::newRow("first") << "cmdNavigation_0" << false << true;
    QTest::newRow("previous") << "cmdNavigation_1" << false << true;
    QTest::newRow("next") << "cmdNavigation_2" << true << true;
    QTest::newRow("last") << "cmdNavigation_3" << true << true;
    QTest::newRow("Move First") << "mnuFirst" << false << true;
    QTest::newRow("Move Previous") << "mnuPrevious" << false << true;
    QTest::newRow("Move Next") << "mnuNext" << true << true;
    QTest::newRow("Move Last") << "mnuLast" << true << true;
    QTest::newRow("personal frame") << "fraPersonalInfo" << true << true;
    QTest::newRow("business frame") << "fraBusinessInfo" << true << false;
    QTest::newRow("address frame") << "fraAddress" << true << true;
    QTest::newRow("phone frame") << "fraPhoneNumbers" << true << true;
    // The ID boxes exist and are enabled but stay out of sight.
    QTest::newRow("person id") << "txtID" << true << false;
    QTest::newRow("business id") << "txtBusinessID" << true << false;
    QTest::newRow("first name") << "txtFirstName" << true << true;
}

void tst_frmMainLayout::initialStates() {
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    // Menu items are actions and not widgets, so the name is tried as an action first. The plain
    // findChild is used because Find would log a warning for every row that names a widget.
    if (auto* action = form->findChild<QAction*>(name)) {
        QCOMPARE(action->isEnabled(), enabled);
        QCOMPARE(action->isVisible(), visible);
        return;
    }
    auto* widget = Find<QWidget>(name);
    QVERIFY(widget);
    QCOMPARE(widget->isEnabled(), enabled);
    // isVisible is also false when a parent is hidden, so for the business ID the hidden frame
    // alone is enough to give this result.
    QCOMPARE(widget->isVisible(), visible);
}

void tst_frmMainLayout::pictures() {
    // The icon of the application is tested along with the image list. It comes last, so the
    // numbers in failure messages match the positions in the list, counted from 1.
    QList<QIcon> icons(form->KelvoImageList.begin(), form->KelvoImageList.end());
    icons << app->MainIcon;
    for (qsizetype i = 0; i < icons.size(); ++i) {
        // The real image size is used below instead of 24, because a screen with a higher pixel
        // ratio yields a larger image.
        const QImage image = icons[i].pixmap(QSize(24, 24)).toImage();
        QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("picture %1").arg(i + 1)));
        // Counts the pixels that are more than half opaque. An image of 24 by 24 has 576 pixels,
        // so from 61 to 575 of them must count.
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        // something is drawn, and not just a filled square
        QVERIFY2(opaque > 60 && opaque < image.width() * image.height(),
                 qPrintable(QStringLiteral("picture %1: %2 opaque pixels").arg(i + 1).arg(opaque)));
    }
    // the two save pictures must differ, or pending edits would not show
    QVERIFY(form->KelvoImageList[2].pixmap(24, 24).toImage() !=
            form->KelvoImageList[3].pixmap(24, 24).toImage());
    QVERIFY(ShowsPicture(form->windowIcon(), QStringLiteral("app.svg")));
}

void tst_frmMainLayout::window() {
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes make the window fixed, which goes with the missing maximise
    // button.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->size(), form->minimumSize());
    // A fixed size overrides the layout's wishes, so it must be at least what the layout needs or
    // the controls would be squeezed.
    QVERIFY(form->size().width() >= form->minimumSizeHint().width());
    QVERIFY(form->size().height() >= form->minimumSizeHint().height());
}

void tst_frmMainLayout::controlsFit() {
    // Every shown control gets at least the room its contents need and lies inside its parent.
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        // Hidden widgets may not have been laid out yet, and separate windows such as menus are
        // not placed inside their parent. The business frame's contents are checked in
        // businessFrameTakesPersonalPlace instead.
        if (!widget->isVisible() || widget->isWindow())
            continue;
        const QString what =
            QStringLiteral("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
        QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()), qPrintable(what));
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // the style's least button width is not needed for a short caption
            const int text = button->fontMetrics().horizontalAdvance(button->text().remove(u'&'));
            // Margin and frame are needed on both sides. A margin of 5 and a frame of 1 would add
            // 12 pixels to the width of the text.
            const int padding =
                2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                     button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
            // The smaller of the two widths is enough. If text and padding need 32 pixels and the
            // style suggests 80, a button 40 wide passes.
            QVERIFY2(button->width() >= qMin(text + padding, button->sizeHint().width()),
                     qPrintable(what));
            QVERIFY2(button->height() >= button->sizeHint().height(), qPrintable(what));
            // Push buttons skip the general check, whose minimum size may include the least width
            // allowed for just above.
            continue;
        }
        // A plain widget without a layout reports an invalid hint of -1 by -1, which any real size
        // satisfies.
        const QSize need = widget->minimumSizeHint();
        QVERIFY2(widget->width() >= need.width() && widget->height() >= need.height(),
                 qPrintable(what));
        // Labels, check boxes and tool buttons are held to their full preferred width, because
        // their text would be cut off in anything narrower.
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))
            QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(what));
    }
}

// Long but believable entries, one for each kind of box. They set the least width a box may have
// when the layout or the font is changed.
void tst_frmMainLayout::boxesShowTypicalEntries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::newRow("first name") << "txtFirstName"
                                << "Maximiliane";
    QTest::newRow("last name") << "txtLastName"
                               << "Brackenbury";
    QTest::newRow("contact") << "txtContactPerson"
                             << "Hannelore Brackenbury";
    QTest::newRow("address 1") << "txtAddressOne"
                               << "1200 North Harborview Boulevard, Suite 410";
    QTest::newRow("city") << "txtCity"
                          << "Saint-Jean-sur-Richelieu";
    QTest::newRow("state") << "txtState"
                           << "Saskatchewan";
    QTest::newRow("zip") << "txtZipCode"
                         << "12345-6789";
    QTest::newRow("country") << "txtCountry"
                             << "United Kingdom";
    QTest::newRow("phone") << "txtPhoneNumber_0"
                           << "(555) 123-4567";
    QTest::newRow("phone type") << "cboPhoneType_5"
                                << "Cellular";
}

void tst_frmMainLayout::boxesShowTypicalEntries() {
    QFETCH(QString, name);
    QFETCH(QString, entry);
    // The lists must be filled first. They are not editable, so setCurrentText can choose an
    // existing entry but cannot add one.
    form->FillPhoneTypeLists();
    auto* box = Find<QWidget>(name);
    QVERIFY(box);
    if (auto* list = qobject_cast<QComboBox*>(box)) {
        list->setCurrentText(entry);
        QCOMPARE(list->currentText(), entry);
        // the whole entry fits beside the drop-down arrow
        QVERIFY(list->width() >= list->minimumSizeHint().width());
        // Checks the width of the entry directly as well, leaving 24 pixels beside the text.
        QVERIFY(list->width() >= list->fontMetrics().horizontalAdvance(entry) + 24);
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(box);
    QVERIFY(line);
    // The room for text is the inner width less the margins and 8 pixels. A box 120 wide inside
    // with no margins leaves 112.
    const int room = line->contentsRect().width() - line->textMargins().left() -
                     line->textMargins().right() - 8; // frame and the box's own padding
    // The entry is measured in the box's own font and not typed in, so the input rules play no
    // part.
    QVERIFY2(line->fontMetrics().horizontalAdvance(entry) <= room,
             qPrintable(QStringLiteral("%1 px for %2 px")
                            .arg(room)
                            .arg(line->fontMetrics().horizontalAdvance(entry))));
}

void tst_frmMainLayout::businessFrameTakesPersonalPlace() {
    // The positions are recorded before the switch, because they must stay the same through it.
    const QRect personal = form->fraPersonalInfo->geometry();
    const QRect address = form->fraAddress->geometry();
    const QRect phones = form->fraPhoneNumbers->geometry();
    const QSize size = form->size();

    ShowBusinessFrame();

    // The business frame must fill the exact rectangle the personal one had. Together with the
    // checks that follow, this shows that switching kinds does not make the rest of the window
    // jump.
    QCOMPARE(form->fraBusinessInfo->geometry(), personal);
    QCOMPARE(form->fraAddress->geometry(), address);
    QCOMPARE(form->fraPhoneNumbers->geometry(), phones);
    QCOMPARE(form->size(), size);
    // controlsFit runs while this frame is hidden and skips its contents, so their sizes and
    // positions are checked here. Children that stay hidden, such as the ID box, are left out.
    for (QWidget* widget : form->fraBusinessInfo->findChildren<QWidget*>()) {
        if (widget->isVisible()) {
            QVERIFY2(widget->width() >= widget->minimumSizeHint().width(),
                     qPrintable(widget->objectName()));
            QVERIFY(form->fraBusinessInfo->rect().contains(widget->geometry()));
        }
    }
}

void tst_frmMainLayout::tabOrder() {
    // top to bottom, left to right; the disabled first and previous buttons are skipped
    QStringList expected{"txtFirstName",       "txtMiddleName", "txtLastName",   "cmdDependents",
                         "cmdAdditionalPInfo", "txtAddressOne", "txtAddressTwo", "txtCity",
                         "txtState",           "txtZipCode",    "txtCountry",    "chkAddressList"};
    // Each phone is followed directly by its type, so a user can fill in one line at a time.
    for (int i = 0; i < 6; ++i)
        expected << QStringLiteral("txtPhoneNumber_%1").arg(i)
                 << QStringLiteral("cboPhoneType_%1").arg(i);
    // Ending on the first name again shows that the order closes into a circle and that no further
    // control takes the focus in between.
    expected << "KelvoTab"
             << "cmdNavigation_2"
             << "cmdNavigation_3"
             << "txtFirstName";

    // Tab moves the focus only in an active window, and being exposed, as init ensures, is not the
    // same as being active.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->txtFirstName->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Every pass adds one name, so the loop ends after 27 presses for the 28 expected stops, even
    // when the focus goes astray. The lists are compared afterwards, which shows where the order
    // first differs.
    while (visited.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void tst_frmMainLayout::phoneTypeLists() {
    // The last entry is empty, so a phone can be left without a type.
    const QStringList types{"Home", "Work", "Fax", "Pager", "Modem", "Cellular", ""};
    for (int round = 0; round < 2; ++round) { // a second fill replaces the first
        form->FillPhoneTypeLists();
        for (QComboBox* list : form->cboPhoneType) {
            QVERIFY(!list->isEditable());
            QStringList entries;
            for (int i = 0; i < list->count(); ++i)
                entries << list->itemText(i);
            // The whole list is compared, so on the second round fourteen entries instead of seven
            // would fail.
            QCOMPARE(entries, types);
        }
    }
}

// Both the index item and the toolbar button open the contents page, so they share context 0.
void tst_frmMainLayout::helpCommands_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("context"); // 0: the contents page
    QTest::newRow("Search for Help on") << "mnuHelpIndex" << 0;
    QTest::newRow("Help button") << "HelpButton" << 0;
    QTest::newRow("Help with Main Screen") << "mnuMainScreen" << 1;
    QTest::newRow("Create New ZUK Application") << "mnuCreateNewApp" << 8;
}

void tst_frmMainLayout::helpCommands() {
    QFETCH(QString, name);
    QFETCH(int, context);
    auto* action = Find<QAction>(name);
    QVERIFY(action);
    action->trigger();
    // The list must hold exactly one context, so a command that asks for help twice fails, just
    // like one that asks for the wrong page.
    QCOMPARE(fixture->help.Contexts(), QList<int>{context});
    // Help must come up without a message box, which matters most for the command that creates a
    // new application: here it leads to a help page and nothing else.
    QVERIFY(fixture->prompter.Boxes().isEmpty());
}

void tst_frmMainLayout::helpIndexOnF1() {
    QCOMPARE(form->mnuHelpIndex->shortcut(), QKeySequence(Qt::Key_F1));
    // A shortcut reaches the menu item only while its window is active.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The key is sent to a text box, which shows that the box does not keep F1 for itself.
    QTest::keyClick(form->txtFirstName, Qt::Key_F1);
    QCOMPARE(fixture->help.Contexts(), QList<int>{0});
}

void tst_frmMainLayout::changeNameIsConnected() {
    // The answer must be waiting before the command runs, because the question is asked during the
    // trigger. The empty optional stands for an answer without any text.
    fixture->prompter.QueueInput(std::nullopt);
    form->mnuChangeName->trigger();
    // Exactly one box also means that nothing further is asked or reported after the empty answer.
    // The size is checked before the first box is read.
    QCOMPARE(fixture->prompter.Boxes().size(), 1);
    QCOMPARE(fixture->prompter.Boxes().first().title, QStringLiteral("New Application Name"));
}

// Supplies the main function and the application object. Q_OBJECT is used in a .cpp file here, so
// the generated moc code has to be included after it.
QTEST_MAIN(tst_frmMainLayout)
#include "tst_main.moc"
