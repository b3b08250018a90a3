#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <array>
#include <vector>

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
class FileChooser;
class Recordset;
struct Error;
struct RecoveredEdit;
} // namespace zuk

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
    QAction* mnuImport = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuSynchronize = nullptr;
    QAction* mnuSyncSettings = nullptr;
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

    // Record display
    void ShowPerson(qint32 id);
    void ShowBusiness(qint32 id);
    qint32 PersonIndex = 0;   // position in PersonIds of the person shown
    qint32 BusinessIndex = 0; // position in BusinessIds of the business shown
    // While true, a new ID put into txtID or txtBusinessID shows that record.
    bool RetrieveRecord = false;
    bool LoadingRecord = false;

    // Editing
    bool PersonChanged = false;
    bool BusinessChanged = false;
    bool SaveCancelled = false;
    enum class ChangeFlag { ByTable, Person, Business };
    void MarkChanged(ChangeFlag flag = ChangeFlag::ByTable);
    void PromptToSave();
    // The save question in front of a command: false, with the normal pointer, when the user
    // cancelled it (or the save failed) and the command must not go on.
    bool PromptToSaveAndGo();
    // Writes the fields on screen to the shown record's row; false when it was not stored.
    bool SaveRecord();
    void AddRecord();
    // The lowest positive ID not in the index of the kind on screen (may exceed MaxRecordId).
    qint32 NextFreeId() const;
    void DeleteRecord();
    bool DeleteDependents(qint32 personId);
    static constexpr qint32 MaxRecordId = 32767;
    // Save button pictures: no unsaved edits, and edits pending
    static constexpr int SavedPicture = 3;
    static constexpr int PendingPicture = 4;

    // Commands
    void cmdNavigation_Click(int index);
    void KelvoTab_Click(int index);
    void mnuAmericanFormat_Click(bool checked);
    void mnuPrint_Click();
    void mnuFind_Click();
    void cmdDependents_Click();
    void cmdAdditionalPInfo_Click();
    void cmdAdditionalBInfo_Click();
    // Sets the tips of Add and Delete to name the kind on screen.
    void RefreshToolTips();
    void mnuSave_Click();
    void mnuAdd_Click();
    void mnuDelete_Click();
    // Import and export of vCard and CSV files, with a file dialog and a summary box.
    void mnuImport_Click();
    void mnuExport_Click();
    void SetFileChooser(zuk::FileChooser* chooser) { files_ = chooser; }
    // Two-way sync with the book's CardDAV address book, with progress and a summary box; the
    // settings screen first when the book has no server yet.
    void mnuSynchronize_Click();
    void mnuSyncSettings_Click();

    // Unsaved edits kept through an end the user did not choose (a signal, the session's end):
    // the edits of the record on screen and of the detail screen open over it, as they differ
    // from their rows.
    QList<zuk::RecoveredEdit> UnsavedEdits();
    // Writes them to the file beside the book; true when there were none or they were kept.
    bool KeepUnsavedEdits();
    // At start: offers the edits a previous run kept back, and writes them only on Yes.
    void OfferKeptEdits();
    // The session is ending: the edits are kept, in case the program is ended before the
    // user can answer.
    void SessionEnding();
    // The user has answered for the edits after all: what this run kept is removed.
    void ForgetKeptEdits();

    // The text each record box held after its last accepted change.
    QString LastText(const QLineEdit* box) const;
    std::array<QString, 6> LastPhoneNumber;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildRecordArea();
    void ConnectCommands();
    void ConnectFields();

    // What differs between the two record kinds.
    struct KindFields {
        bool person;
        QString table;
        QString idField;
        std::array<std::pair<QLineEdit*, const char*>, 3> own;
        QLineEdit* idBox;
        std::vector<qint32>* ids;
        qint32* max;
        qint32* index;
        bool* changed;
    };
    KindFields Kind(bool person);
    KindFields CurrentKind();
    void ShowRecord(const KindFields& kind, qint32 id);
    void AskToSave(const KindFields& kind);
    void SetNavigation(bool notFirst, bool notLast);
    void ShowSavePicture(int picture);
    friend class RecordBoxValidator;
    // A change the rules have dealt with: marks it and remembers the text.
    void AcceptChange(QLineEdit* box, const QString& text, ChangeFlag flag);
    // Leaves the kind on screen for the other tab; false when the user stays.
    bool LeaveKind(const KindFields& kind, int tabToKeep);
    void ShowKindFrames(bool person);
    // Puts the record fields on screen into the row being edited, as Save stores them.
    bool WriteRecordFields(const KindFields& kind, zuk::Recordset& rs, zuk::Error* error) const;
    // The common opening steps of a command that opens another screen: the save question,
    // pending events and the hourglass. False when the user stayed; the screen then stays shut.
    bool BeginOpeningScreen();
    void IdBoxChanged(bool person);
    // After the book changed under the screen (an import, a sync): the record index again, and
    // the record shown, or its neighbour when it is gone.
    void ShowBookAgain();
    // The sync settings screen; true when the user saved them.
    bool OpenSyncSettings();
    void FocusAndSelect(QLineEdit* box);

    zuk::AppFrame& app_;
    zuk::FileChooser* files_;
    bool unloading_ = false;
    bool keptEdits_ = false; // this run wrote the file of unsaved edits
    QHash<const QLineEdit*, QString> lastText_;
    QHash<const QLineEdit*, int> phoneIndex_; // phone box -> its row
};
