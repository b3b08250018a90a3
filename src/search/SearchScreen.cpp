/*
 * Builds the shared parts of a search dialog and runs it in turn with its result list. A click on
 * Search clears the list flag and calls the subclass's Search, which can leave the dialog open,
 * hide it, or hide it through RequestList, which also raises the flag. When the dialog has closed,
 * Run reads the flag to choose between opening the list and ending. The flag outlives the dialog's
 * event loop, so it is cleared before each showing and each search.
 */
#include "search/SearchScreen.h"

#include "app/AppFrame.h"
#include "main/frmMain.h"
#include "search/LookupScreen.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zuk {

// The window flags ask for a title bar without a close button, which leaves Close and Escape as
// the usual ways out.
SearchScreen::SearchScreen(frmMain& main, const Names& names, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(main),
      app_(main.App()) {
    setObjectName(QString::fromLatin1(names.form));
    setWindowTitle(QCoreApplication::translate("zuk::SearchScreen", names.title));

    label_ = new QLabel(QCoreApplication::translate("zuk::SearchScreen", names.labelText), this);
    label_->setObjectName(QString::fromLatin1(names.label));
    text_ = new QLineEdit(this);
    text_->setObjectName(QString::fromLatin1(names.box));
    text_->installEventFilter(this);
    label_->setBuddy(text_);

    frame_ = new QGroupBox(tr("Search Options"), this);
    frame_->setObjectName(QString::fromLatin1(names.frame));
    optionGroup_ = new QButtonGroup(this);
    auto* optionLayout = new QVBoxLayout(frame_);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(
            QCoreApplication::translate("zuk::SearchScreen", names.captions[size_t(i)]), frame_);
        option->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(names.options)).arg(i));
        // The button's id is its index, which SelectedOption gives back and subclasses map to a
        // field.
        optionGroup_->addButton(option, i);
        optionLayout->addWidget(option);
        options_[size_t(i)] = option;
    }
    options_[0]->setChecked(true);

    search_ = new QPushButton(tr("&Search"), this);
    search_->setObjectName(QStringLiteral("cmdSearch"));
    search_->setDefault(true);
    help_ = new QPushButton(tr("&Help"), this);
    help_->setObjectName(QString::fromLatin1(names.help));
    // Without this, Help would become the default button while it has the focus, and Enter would
    // no longer start the search.
    help_->setAutoDefault(false);
    close_ = new QPushButton(tr("&Close"), this);
    close_->setObjectName(QStringLiteral("cmdClose"));
    close_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(search_);
    buttons->addWidget(help_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(ScrollingPage(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label_);
    layout->addWidget(text_);
    layout->addWidget(frame_);
    layout->addLayout(buttons);
    text_->setMinimumWidth(260);

    connect(search_, &QPushButton::clicked, this, &SearchScreen::cmdSearch_Click);
    connect(help_, &QPushButton::clicked, this, &SearchScreen::cmdHelp_Click);
    connect(close_, &QPushButton::clicked, this, &SearchScreen::cmdClose_Click);

    // The load steps of the first opening.
    adjustSize();
    FitToScreen(this, true);
    AppFrame::CenterForm(this);
    setWindowIcon(app_.MainIcon);
}

int SearchScreen::SelectedOption() const {
    // checkedId is -1 when nothing is checked; that counts as the first option.
    return qMax(0, optionGroup_->checkedId());
}

void SearchScreen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimizing, and
    // must not select text the user is in the middle of editing.
    if (e->spontaneous()) {
        return;
    }
    // Each opening: the previous text selected, ready to be typed over.
    text_->setFocus(Qt::OtherFocusReason);
    text_->selectAll();
    app_.NormalCursor();
}

bool SearchScreen::eventFilter(QObject* watched, QEvent* e) {
    if (watched == text_ && e->type() == QEvent::FocusIn) {
        text_->selectAll();
    }
    // The filter only looks on: the focus event still reaches the text box.
    return QDialog::eventFilter(watched, e);
}

bool SearchScreen::RefuseEmptyText() {
    // The text is not trimmed, so a single blank counts as a value.
    if (!text_->text().isEmpty()) {
        return false;
    }
    app_.Prompts.Ask(tr("Please enter a value to search on."), tr("No value was specified"),
                     Buttons::Ok, Icon::Exclamation);
    text_->setFocus(Qt::OtherFocusReason);
    return true;
}

void SearchScreen::NothingFound() {
    app_.Prompts.Ask(tr("No matching record was found."), tr("Search Results"), Buttons::Ok,
                     Icon::Exclamation);
    text_->setFocus(Qt::OtherFocusReason);
    text_->selectAll();
}

void SearchScreen::RequestList() {
    // Hiding ends the event loop inside exec, so Run continues and finds the flag set once the
    // click handler has returned. Processing events here lets the dialog leave the screen before
    // the list is loaded.
    listRequested_ = true;
    hide();
    app_.BusyCursor();
    AppFrame::DoEvents();
}

void SearchScreen::cmdSearch_Click() {
    listRequested_ = false;
    Search();
}

void SearchScreen::cmdClose_Click() {
    // The busy pointer lasts until Run leaves its loop and restores the normal one.
    app_.BusyCursor();
    hide();
}

void SearchScreen::cmdHelp_Click() {
    app_.ShowHelpTopic(4);
}

void SearchScreen::reject() {
    // The base class's reject is not called; hiding is enough to end exec, and Run does not look
    // at its result.
    cmdClose_Click();
}

void SearchScreen::Run() {
    for (;;) {
        listRequested_ = false;
        exec();
        // With the flag down, the condition is settled before Lookup() is called, so a plain Close
        // never touches the list. A true result from ShowModal brings the search screen back, a
        // false one ends the run.
        if (!listRequested_ || !Lookup().ShowModal()) {
            break;
        }
    }
    // Back on the main screen, as its activation would.
    app_.NormalCursor();
}

} // namespace zuk
