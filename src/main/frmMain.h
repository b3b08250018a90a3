#pragma once

#include <QMainWindow>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QToolBar;

namespace zuk {
class AppFrame;
}

// The main record screen.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(zuk::AppFrame& app, QWidget* parent = nullptr);
    ~frmMain() override;

    // The load handler: the start-up sequence, run before the window is first shown.
    // False when the program ended during it.
    bool Load();

    zuk::AppFrame& App() const { return app_; }

    // Toolbar and its pictures (1..10 at indexes 0..9)
    QToolBar* KelvoToolbar = nullptr;
    std::array<QIcon, 10> KelvoImageList;
    QAction* AddButton = nullptr;
    QAction* DeleteButton = nullptr;
    QAction* SaveButton = nullptr;
    QAction* PrintButton = nullptr;
    QAction* FindButton = nullptr;
    QAction* HelpButton = nullptr;
    QAction* ExitButton = nullptr;

    QTabBar* KelvoTab = nullptr;
    std::array<QPushButton*, 4> cmdNavigation{};
    QLabel* pnlMainTitle = nullptr;

    QGroupBox* fraPersonalInfo = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QPushButton* cmdDependents = nullptr;
    QPushButton* cmdAdditionalPInfo = nullptr;
    QLineEdit* txtID = nullptr;

    QGroupBox* fraBusinessInfo = nullptr;
    QLineEdit* txtBusinessName = nullptr;
    QLineEdit* txtContactPerson = nullptr;
    QLineEdit* txtAccountNumber = nullptr;
    QPushButton* cmdAdditionalBInfo = nullptr;
    QLineEdit* txtBusinessID = nullptr;

    QGroupBox* fraAddress = nullptr;
    QLineEdit* txtAddressOne = nullptr;
    QLineEdit* txtAddressTwo = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtZipCode = nullptr;
    QLineEdit* txtCountry = nullptr;
    QCheckBox* chkAddressList = nullptr;

    QGroupBox* fraPhoneNumbers = nullptr;
    std::array<QLineEdit*, 6> txtPhoneNumber{};
    std::array<QComboBox*, 6> cboPhoneType{};

    // Menu bar
    QMenu* mnuDatabase = nullptr;
    QAction* mnuPersonal = nullptr;
    QAction* mnuBusiness = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuAdd = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuChangeName = nullptr;
    QAction* mnuCreateNewApp = nullptr;
    QAction* mnuAmericanFormat = nullptr;
    QMenu* mnuNavigate = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnuFirst = nullptr;
    QAction* mnuPrevious = nullptr;
    QAction* mnuNext = nullptr;
    QAction* mnuLast = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuMainScreen = nullptr;
    QAction* mnuAbout = nullptr;

    // Menu commands of the application frame
    void mnuExit_Click();
    void mnuChangeName_Click();
    void mnuCreateNewApp_Click();
    void mnuHelpIndex_Click();
    void mnuMainScreen_Click();
    void mnuAbout_Click();

    // Fills the six phone-type lists with their seven entries.
    void FillPhoneTypeLists();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildRecordArea();
    void ConnectCommands();
    // Stands in for a command whose screen or rule is not built yet.
    void NotBuiltYet(const QString& command);

    zuk::AppFrame& app_;
    bool unloading_ = false;
};
