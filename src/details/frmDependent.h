#pragma once

#include "details/BirthdayFields.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zuk {
class AppFrame;
class GuardedBoxes;
class Recordset;
struct Error;
struct RecoveredEdit;
} // namespace zuk

// The dependents of the person shown on the main screen, one at a time.
class frmDependent : public QDialog {
    Q_OBJECT
public:
    // The main screen's hidden person ID text and the person's shown names.
    frmDependent(zuk::AppFrame& app, QString personIdText, const QString& firstName,
                 const QString& lastName, QWidget* parent = nullptr);
    ~frmDependent() override;

    // The load handler: lists the dependents and shows the first.
    void Load();

    void lstDependent_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void cmdDependentHelp_Click();
    // Escape and the window's close go through Close and its question.
    void reject() override;
    // The edits of the dependent shown as they differ from its row, without a box; false when
    // there are none.
    bool UnsavedEdit(zuk::RecoveredEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    qint32 DependentIndex = 0;
    bool LoadingRecord = false;
    bool DependentChanged = false;
    bool SaveCancelled = false;

    QGroupBox* fraDependent = nullptr;
    QListWidget* lstDependent = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QGroupBox* fraName = nullptr;
    QLabel* lblFirstName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLabel* lblMiddleName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLabel* lblLastName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QCheckBox* chkSpouse = nullptr;
    QGroupBox* fraOtherInfo = nullptr;
    QLabel* lblBirthday = nullptr;
    QComboBox* cboBirthMonth = nullptr;
    QLineEdit* txtBirthDate = nullptr;
    QLineEdit* txtBirthYear = nullptr;
    QLabel* lblSSN = nullptr;
    QLineEdit* txtSSN = nullptr;
    QLabel* lblAge = nullptr;
    QLabel* pnlAge = nullptr;
    QLabel* lblMemo = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDependentHelp = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void PromptToSaveDependent();
    bool SaveDependent();
    // Puts the boxes into the row being edited, as Save stores them.
    bool WriteDependentFields(zuk::Recordset& rs, zuk::Error* error);
    void ShowSelectedDependent();
    void ClearDependentFields();
    void EnableDependentFields() { SetDependentFieldsEnabled(true); }
    void DisableDependentFields() { SetDependentFieldsEnabled(false); }
    void SetDependentFieldsEnabled(bool enabled);
    qint32 SelectedDependentIndex() const;
    void MarkChanged();
    void SetChanged(bool changed);
    void Reselect();
    void SelectRow(int row);
    // The save question before leaving the dependent shown (`ask`); true, back on it, when
    // the user stayed.
    bool StayedOnDependent(bool ask);
    bool ShownId(qint32* id) const;

    zuk::AppFrame& app_;
    QString personIdText_;
    zuk::GuardedBoxes* boxes_ = nullptr;
    zuk::BirthdayFields birthday_;
    bool closing_ = false;
    bool reselecting_ = false;
    bool keepShown_ = false;
};
