#pragma once

#include <QDialog>
#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmMain;

namespace zuk {

class AppFrame;
class LookupScreen;

// What the two search screens share: the text box, the three options, Search, Help and Close.
// The screen is only hidden between uses, so its text, option and position stay.
class SearchScreen : public QDialog {
    Q_OBJECT
public:
    // The object names and captions of a screen; the title, label text and captions marked
    // with QT_TRANSLATE_NOOP("zuk::SearchScreen", ...).
    struct Names {
        const char* form;
        const char* title;
        const char* label;
        const char* labelText;
        const char* box;
        const char* frame;
        const char* options;
        std::array<const char*, 3> captions;
        const char* help;
    };

    // Shows the screen modally; while a search asks for its result list, the list follows, and a
    // list left with Cancel shows the screen again.
    void Run();

    // The search hands its hits to the result list (the screen has hidden itself).
    bool ListRequested() const { return listRequested_; }
    // The selected option, 0 to 2.
    int SelectedOption() const;

    void cmdClose_Click();
    void cmdHelp_Click();
    void cmdSearch_Click();

    // Escape and the window manager's close work as Close.
    void reject() override;

protected:
    SearchScreen(frmMain& main, const Names& names, QWidget* parent);

    // The search of the screen's kind.
    virtual void Search() = 0;
    // The result list of this screen, made at its first use as a child of the main screen.
    virtual LookupScreen& Lookup() = 0;
    // Hides the screen and leaves the list to the opener.
    void RequestList();
    // The "Please enter a value" message when the text is empty; true when it was shown.
    bool RefuseEmptyText();
    void NothingFound();

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    frmMain& main_;
    AppFrame& app_;
    // Built here, published by each screen under its own names.
    QLabel* label_ = nullptr;
    QLineEdit* text_ = nullptr;
    QGroupBox* frame_ = nullptr;
    std::array<QRadioButton*, 3> options_{};
    QButtonGroup* optionGroup_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* close_ = nullptr;

private:
    bool listRequested_ = false;
};

} // namespace zuk
