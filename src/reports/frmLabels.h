#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class frmPrint;

namespace zuk {
class AppFrame;
} // namespace zuk

// The label selection: the eligible records of the printing options, of which the user picks
// those to label, and the cell of the sheet to begin with.
class frmLabels : public QDialog {
    Q_OBJECT
public:
    frmLabels(zuk::AppFrame& app, frmPrint& print, QWidget* parent = nullptr);

    // The load handler: the beginning cell from the settings.
    void Load();

    QListWidget* lstLabels = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* Command1 = nullptr; // "&Clear All"
    QPushButton* cmdLabelsHelp = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* fraBegLabelNumber = nullptr;
    QLineEdit* txtBegLabelNumber = nullptr;

    void cmdOK_Click();
    void cmdSelectAll_Click();
    void Command1_Click();
    void cmdLabelsHelp_Click();
    void cmdCancel_Click();
    void txtBegLabelNumber_Change();

    // Escape and the window manager's close go the way of Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Writes the picked records and the blank cells into the label work table.
    void WriteLabelRows();

    zuk::AppFrame& app_;
    frmPrint& print_;
};
