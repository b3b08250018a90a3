/*
 * Holds the procedures shared by the whole program: message boxes, help, cursor, window size and
 * position, file lookup, opening the database and ending the run. Boxes go through the Prompter,
 * and the constructor routes the print engine's questions there as well. OpenAppDatabase ends the
 * program itself when the database can't be opened, so its caller only has to stop on false. Help
 * lookup goes language by language, and for each one from the book's directory to the copies
 * FindProgramHelpFile can supply.
 */
#include "app/AppFrame.h"

#include "app/InstalledFiles.h"
#include "app/Translations.h"
#include "app/WindowProgress.h"
#include "engine/PrintEngine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace zuk {

namespace {
// The frame whose prompter the print engine asks; a newer frame takes it over.
const AppFrame* engineAsker = nullptr;
} // namespace

AppFrame::AppFrame(QString programDir, SettingsStore& settings, Prompter& prompter,
                   HelpOpener& help)
    : ProgramDir(std::move(programDir)), Languages(QLocale::system().uiLanguages()),
      Settings(settings), Prompts(prompter), Help(help) {
    MakeProgress = [](QWidget* parent) -> std::unique_ptr<Progress> {
        return std::make_unique<WindowProgress>(parent);
    };
    // The print engine's boxes (the preview's refeed prompt and print failure) are the
    // prompter's too.
    engineAsker = this;
    // The callback holds the prompter by reference, so the prompter must outlive this
    // registration. A Proceed question offers OK and Cancel, other kinds only OK, and any answer
    // but Ok comes back as false.
    engine::PESetAskFunction(
        [&prompter](const QString& text, const QString& title, engine::MessageKind kind) {
            const bool proceed = kind == engine::MessageKind::Proceed;
            return prompter.Ask(text, title, proceed ? Buttons::OkCancel : Buttons::Ok,
                                proceed ? Icon::Information : Icon::Exclamation) == Answer::Ok;
        });
}

AppFrame::~AppFrame() {
    // Only the frame that registered last removes the callback, so destroying an older frame
    // leaves a newer one's in place. When the newer frame goes first, the callback is cleared and
    // doesn't return to the older one.
    if (engineAsker == this) {
        engineAsker = nullptr;
        engine::PESetAskFunction(nullptr);
    }
}

QString AppFrame::ProgramFile(const QString& name) const {
    return QDir::cleanPath(ProgramDir + QDir::separator() + name);
}

QString ElideName(const QString& text, qsizetype maxLength) {
    // Below 2 there is no room for a character and the ellipsis, so the text comes back uncut.
    // Past this check keep is at least 1, which makes the index keep - 1 valid.
    if (text.size() <= maxLength || maxLength < 2) {
        return text;
    }
    qsizetype keep = maxLength - 1;
    // With maxLength 5 and a longer text, keep is 4; if unit 3 is the first half of a pair, keep
    // drops to 3 and the result has 4 units.
    if (text.at(keep - 1).isHighSurrogate()) {
        --keep;
    }
    return text.left(keep) + QChar(0x2026);
}

QString AppFrame::ShownAppName() const {
    return ElideName(AppName);
}

void AppFrame::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AppFrame::NormalCursor() {
    // Override cursors form a stack, so each one has to be popped before the normal cursor shows.
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
    DoEvents();
}

void AppFrame::BusyCursor() {
    // Changing the top cursor in place keeps repeated calls from deepening the stack.
    if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    DoEvents();
}

namespace {

// Room the window manager's frame and title bar take around a window not yet shown.
QSize FrameExtra(const QWidget* window) {
    // Only a visible window has a frame to measure; one that is hidden, or shows no difference
    // between the two sizes, gets the fixed allowance below.
    if (window->isVisible()) {
        const QSize extra = window->frameGeometry().size() - window->size();
        if (extra.width() > 0 || extra.height() > 0) {
            return extra;
        }
    }
    return {8, 32};
}

// The scroll area of a window's page: as large as the page wants, and content to be small.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea limits its own hint, so the page's full hint is returned instead, plus the
    // border on both sides. FitToScreen relies on this to see how much room the contents really
    // want.
    QSize sizeHint() const override {
        const int f = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(f, f) : QScrollArea::sizeHint();
    }
    // A small minimum lets FitToScreen shrink the window well below its page's size.
    QSize minimumSizeHint() const override { return {120, 80}; }
};

} // namespace

void AppFrame::CenterForm(QWidget* form) {
    if (!form) {
        return;
    }
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // Centred in the free area of the screen, and never above or left of it, so the title bar
    // and the menus stay reachable.
    const QRect room = screen->availableGeometry();
    QSize outer = form->frameGeometry().size();
    // Before it is shown, a form's frame geometry lacks the title bar and its size may not be
    // final, so the larger of size and hint is used with the frame allowance added.
    if (!form->isVisible() || outer.isEmpty()) {
        outer = form->size().expandedTo(form->sizeHint()) + FrameExtra(form);
    }
    const int x = room.x() + (room.width() - outer.width()) / 2;
    const int y = room.y() + (room.height() - outer.height()) / 2;
    // A form 1200 wide in a free area 1000 wide starting at 0 gives x = -100, which is raised to
    // 0.
    form->move(qMax(room.x(), x), qMax(room.y(), y));
}

QWidget* ScrollingPage(QWidget* window) {
    // The caller puts its controls on the returned page, which the scroll area owns. The window
    // must not have a layout yet, since one is installed here.
    auto* area = new PageScrollArea(window);
    area->setObjectName(QStringLiteral("scrollPage"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    area->setWidget(page);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return page;
}

void FitToScreen(QWidget* window, bool fixed) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // Polishing and activating the layout bring the size hint up to date for a window that hasn't
    // been shown.
    window->ensurePolished();
    if (window->layout()) {
        window->layout()->activate();
    }
    const QSize hint = window->sizeHint();
    // Window sizes here exclude the frame, so its share is taken off the free area first.
    const QSize room = screen->availableGeometry().size() - FrameExtra(window);
    if (hint.width() <= room.width() && hint.height() <= room.height()) {
        if (fixed) {
            window->setFixedSize(hint);
        }
        return;
    }
    // A page that scrolls one way takes the room of that scroll bar too, so that it need not
    // scroll the other way as well where the screen has that room.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    // With room 800x600, a bar of 16 and a hint of 790x700, down is true, and 790 + 16 exceeds
    // 800, so across becomes true too. The size is then 806x716, cut to 800x600 by the resize.
    bool down = hint.height() > room.height();
    const bool across = hint.width() + (down ? bar : 0) > room.width();
    down = down || hint.height() + (across ? bar : 0) > room.height();
    const QSize size = hint + QSize(down ? bar : 0, across ? bar : 0);
    // Both limits are set before the resize, because Qt holds a resize within them. A fixed window
    // may still be enlarged, but only up to its full contents.
    window->setMinimumSize(window->minimumSizeHint().boundedTo(room));
    window->setMaximumSize(fixed ? size : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window->resize(size.boundedTo(room));
}

void AppFrame::ShowError(const Error& error) {
    // The wait cursor is removed first so that it doesn't stay over the box.
    NormalCursor();
    Prompts.Beep();
    Prompts.Ask(tr("Error %1: %2").arg(error.Message, error.Description), QStringLiteral("ZUK"),
                Buttons::Ok, Icon::Critical);
}

int AppFrame::OpenHelp(int context) {
    QString why;
    // Returns 1 when the help opened and 0 after the failure has been shown to the user.
    if (!Help.Open(HelpFile(), context, &why)) {
        ShowError(Error(ErrorNumber::HelpFailed, tr("The help could not be opened: %1").arg(why)));
        return 0;
    }
    return 1;
}

int AppFrame::ShowHelpTopic(int context) {
    return OpenHelp(context);
}

int AppFrame::ShowHelpIndex() {
    return OpenHelp(0);
}

QString AppFrame::HelpFile() const {
    QString found;
    // Besides answering yes or no, this leaves the path in found, which the code below returns.
    // The empty language stands for English.
    const auto find = [&](const QString& language) {
        found = ProgramFile(HelpFileNameIn(language));
        if (!QFileInfo(found).isFile()) {
            found = FindProgramHelpFile(language);
        }
        return !found.isEmpty();
    };
    if (!ChooseLanguage(Languages, find).isEmpty() || find({})) {
        return found;
    }
    // Reached when not even the English help was found; the caller still gets a path, though no
    // file is there.
    return ProgramFile(HelpFileName);
}

void ShowBoxesFromStart(QWidget* screen) {
    for (QLineEdit* box : screen->findChildren<QLineEdit*>()) {
        const qsizetype length = box->text().size();
        // A focused box whose text is fully selected keeps that selection, redone with the caret
        // at the start. Setting the cursor position in the other boxes also drops any selection
        // they had.
        if (box->hasFocus() && length > 0 && box->selectedText().size() == length) {
            SelectWholeText(box);
        } else {
            box->setCursorPosition(0);
        }
    }
}

void SelectWholeText(QLineEdit* box) {
    const int length = int(box->text().size());
    // The negative length selects backwards from the end, which leaves the caret at position 0.
    box->setSelection(length, -length);
}

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QCoreApplication::setApplicationVersion(ProductVersion);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.quorvane"));
}

QString HelpFileNameIn(const QString& language) {
    return language.isEmpty() ? HelpFileName : QStringLiteral("ZUKHelp_%1.html").arg(language);
}

QString FindProgramHelpFile(const QString& language) {
    const QString name = HelpFileNameIn(language);
#ifdef ZUK_INSTALL_HELP_DIR
    const QString installed =
        InstalledPath(QStringLiteral(ZUK_INSTALL_HELP_DIR) + QLatin1Char('/') + name);
    if (QFileInfo(installed).isFile()) {
        return installed;
    }
#endif
#ifdef ZUK_BUILD_HELP_DIR
    const QString built = QDir::cleanPath(QStringLiteral(ZUK_BUILD_HELP_DIR "/") + name);
    if (QFileInfo(built).isFile()) {
        return built;
    }
#endif
    // The text built into the program, for a browser to open.
    QFile builtIn(QStringLiteral(":/help/") + name);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/quorvane/help");
    const QString copy = folder + QLatin1Char('/') + name;
    // An empty result also means the language has no built-in text, which lets HelpFile go on to
    // another one.
    if (!builtIn.open(QIODevice::ReadOnly) || !QDir().mkpath(folder)) {
        return {};
    }
    // The copy is rewritten on each call that gets this far. QSaveFile replaces the old file only
    // on commit, so a failed write leaves the earlier copy whole.
    QSaveFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(builtIn.readAll()) < 0 || !out.commit()) {
        return {};
    }
    return copy;
}

QString FindSystemDirectory() {
    // The variable wins without a check that the directory exists.
    const QString fromEnv = qEnvironmentVariable("ZUK_SYSTEM_DIR");
    if (!fromEnv.isEmpty()) {
        return fromEnv;
    }
#ifdef ZUK_INSTALL_TEMPLATE_DIR
    const QString installed = InstalledPath(QStringLiteral(ZUK_INSTALL_TEMPLATE_DIR));
    if (QFileInfo(installed).isDir()) {
        return installed;
    }
#endif
#ifdef ZUK_BUILD_TEMPLATE_DIR
    return QDir::cleanPath(QStringLiteral(ZUK_BUILD_TEMPLATE_DIR));
#else
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/templates"));
#endif
}

void AppFrame::LoadSystemDirectory() {
    QString dir = FindSystemDirectory();
    // Turns "/a/b//" into "/a/b", while a lone "/" stays as it is.
    while (dir.size() > 1 && dir.endsWith(QDir::separator())) {
        dir.chop(1);
    }
    SystemDir = dir;
}

bool AppFrame::OpenAppDatabase() {
    const QString path = DatabaseFile();
    Error error;
    if (Db.Open(path, &error)) {
        return true;
    }
    // Every failure closes the database, shows one box suited to the error, ends the program and
    // returns false.
    Db.Close();
    if (error.Number == ErrorNumber::BookInUse) {
        NormalCursor();
        Prompts.Ask(error.Description, tr("Address Book in Use"), Buttons::Ok, Icon::Exclamation);
    } else if (error.Number == ErrorNumber::FileNotFound ||
               error.Number == ErrorNumber::InvalidPath) {
        const Answer answer =
            Prompts.Ask(tr("The ZUK database file (%1) was not found.  Do you want to read the "
                           "help topic to learn how to resolve this problem?")
                            .arg(path),
                        tr("Database File is needed"), Buttons::YesNo, Icon::Question);
        if (answer == Answer::Yes) {
            ShowHelpTopic(11);
        }
    } else {
        ShowError(error);
    }
    EndProgram();
    return false;
}

void AppFrame::EndProgram() {
    if (Ended) {
        return;
    }
    // Set before anything else runs, so a second call made while the program is ending returns at
    // once.
    Ended = true;
    // With a hook set, the cursor, database, windows and event loop are left untouched.
    if (EndHook) {
        EndHook();
        return;
    }
    // NormalCursor isn't used here, as it would also process pending events.
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
    // The database closes before the windows, so their close handlers must not count on it being
    // open.
    Db.Close();
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::closeAllWindows();
    }
    // This only asks the event loop to stop; the call returns, and the callers carry on to their
    // own end.
    QCoreApplication::exit(0);
}

} // namespace zuk
