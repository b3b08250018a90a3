#pragma once

#include "details/BirthdayFields.h"

#include <QDialog>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zuk {
class AppFrame;
class GuardedBoxes;
class Recordset;
struct RecoveredEdit;
} // namespace zuk

// What the two other-information screens share: the e-mail, internet and planner-notes
// boxes, the memo, Help and Close with its save question.
class frmMemoScreen : public QDialog {
    Q_OBJECT
public:
    ~frmMemoScreen() override;

    // The load handler: fills the boxes from the record's row.
    void Load();
    void cmdClose_Click();
    void cmdHelp_Click();
    // Escape and the window's close go through Close and its question.
    void reject() override;
    // The edits on this screen as they differ from the record's row, without a box; false
    // when there are none.
    bool UnsavedEdit(zuk::RecoveredEdit* edit);

    bool LoadingRecord = false;
    bool InfoChanged = false;

    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtInternet = nullptr;
    QLineEdit* txtPlannerNotes = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    // table "Person" or "Business"; idText the main screen's hidden ID box text
    frmMemoScreen(zuk::AppFrame& app, QString table, QString idField, QString idText,
                  QWidget* parent);
    // Makes the shared boxes in rows `row` to `row` + 2 of the frame's grid, with their rules.
    void CreateSharedBoxes(QWidget* frame, QGridLayout* grid, int row);
    // Lays out the two frames over the Help and Close buttons.
    void Finish(QWidget* upper, QWidget* lower, QPushButton* help);
    virtual void ShowFields(const zuk::Recordset& rs) = 0;
    virtual bool WriteFields(zuk::Recordset& rs, zuk::Error* error) const = 0;
    QPlainTextEdit* NewMemoBox(const char* name, QWidget* parent);
    void MarkChanged();

    zuk::AppFrame& app_;
    zuk::GuardedBoxes* boxes_ = nullptr;

private:
    // The record's row; false (after the error box) when it cannot be opened.
    bool OpenRow(zuk::Recordset& rs, bool forUpdate);
    bool Save();

    QString table_;
    QString idField_;
    QString idText_;
    bool closing_ = false;
};

// The other information of the person shown on the main screen.
class frmPMemo : public frmMemoScreen {
    Q_OBJECT
public:
    frmPMemo(zuk::AppFrame& app, const QString& personIdText, QWidget* parent = nullptr);

    QGroupBox* fraPMemo1 = nullptr;
    QLabel* lblBirthday = nullptr;
    QComboBox* cboBirthMonth = nullptr;
    QLineEdit* txtBirthDate = nullptr;
    QLineEdit* txtBirthYear = nullptr;
    QLabel* lblCompany = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLabel* lblSSN = nullptr;
    QLineEdit* txtSSN = nullptr;
    QLabel* lblAge = nullptr;
    QLabel* pnlAge = nullptr;
    QGroupBox* fraPMemo2 = nullptr;
    QPlainTextEdit* txtPMemo = nullptr;
    QPushButton* cmdPMemoHelp = nullptr;

protected:
    void ShowFields(const zuk::Recordset& rs) override;
    bool WriteFields(zuk::Recordset& rs, zuk::Error* error) const override;

private:
    zuk::BirthdayFields birthday_;
};

// The other information of the business shown on the main screen.
class frmBMemo : public frmMemoScreen {
    Q_OBJECT
public:
    frmBMemo(zuk::AppFrame& app, const QString& businessIdText, QWidget* parent = nullptr);

    QGroupBox* fraAdditionalInfo = nullptr;
    QGroupBox* fraBMemo = nullptr;
    QPlainTextEdit* txtBMemo = nullptr;
    QPushButton* cmdBMemoHelp = nullptr;

protected:
    void ShowFields(const zuk::Recordset& rs) override;
    bool WriteFields(zuk::Recordset& rs, zuk::Error* error) const override;
};
