/*
 * Lets the user pick records from a list and a beginning cell on the label sheet, then fills the
 * label work table from these choices. The constructor builds the widgets, Load takes the stored
 * cell from the settings, and an edit of the cell is checked and saved at once. OK writes the
 * table within one FillScope before the dialog closes; Cancel, Escape and the window's close mark
 * the selection as cancelled in print_ instead. List entries are matched with print_.LabelIds by
 * position, so both must keep the same order.
 */
#include "reports/frmLabels.h"

#include "app/AppFrame.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"
#include "reports/Compositions.h"
#include "reports/LabelRows.h"
#include "reports/WorkTableWriter.h"
#include "reports/WorkTables.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace zuk;

namespace {

const QString BegLabelCellKey = QStringLiteral("Beg Label Cell");

template <typename T> T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

frmLabels::frmLabels(AppFrame& app, frmPrint& print, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      print_(print) {
    setObjectName(QStringLiteral("frmLabels"));
    setWindowTitle(tr("Label Selection Screen"));

    lstLabels = Named(new QListWidget(this), QStringLiteral("lstLabels"));
    lstLabels->setSelectionMode(QAbstractItemView::MultiSelection);
    lstLabels->setMinimumSize(300, 260);

    cmdOK = Named(new QPushButton(tr("OK"), this), QStringLiteral("cmdOK"));
    cmdSelectAll = Named(new QPushButton(tr("&Select All"), this), QStringLiteral("cmdSelectAll"));
    Command1 = Named(new QPushButton(tr("&Clear All"), this), QStringLiteral("Command1"));
    cmdLabelsHelp = Named(new QPushButton(tr("&Help"), this), QStringLiteral("cmdLabelsHelp"));
    cmdCancel = Named(new QPushButton(tr("Cancel"), this), QStringLiteral("cmdCancel"));
    fraBegLabelNumber =
        Named(new QGroupBox(tr("&Beginning Cell"), this), QStringLiteral("fraBegLabelNumber"));
    txtBegLabelNumber =
        Named(new QLineEdit(fraBegLabelNumber), QStringLiteral("txtBegLabelNumber"));
    txtBegLabelNumber->setMaximumWidth(60);
    txtBegLabelNumber->installEventFilter(this);
    auto* cell = new QHBoxLayout(fraBegLabelNumber);
    cell->addWidget(txtBegLabelNumber);
    cell->addStretch(1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdOK, cmdSelectAll, Command1, cmdLabelsHelp, cmdCancel}) {
        // A push button in a dialog is auto-default unless told otherwise and would take over
        // Enter when focused; with this off, OK stays the default button.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    cmdOK->setDefault(true);
    buttons->addWidget(fraBegLabelNumber);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(ScrollingPage(this));
    layout->addWidget(lstLabels, 1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmLabels::cmdOK_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmLabels::cmdSelectAll_Click);
    connect(Command1, &QPushButton::clicked, this, &frmLabels::Command1_Click);
    connect(cmdLabelsHelp, &QPushButton::clicked, this, &frmLabels::cmdLabelsHelp_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLabels::cmdCancel_Click);
    connect(txtBegLabelNumber, &QLineEdit::textChanged, this, &frmLabels::txtBegLabelNumber_Change);
}

void frmLabels::Load() {
    app_.BusyCursor();
    adjustSize();
    FitToScreen(this, true);
    AppFrame::CenterForm(this);
    setWindowIcon(app_.MainIcon);
    const QString stored = app_.Settings.GetSetting(app_.AppName, PrintSettingsSection,
                                                    BegLabelCellKey, QStringLiteral("1"));
    // setText emits textChanged only when the text really changes, so for equal text the check and
    // the save are started by hand.
    if (stored == txtBegLabelNumber->text()) {
        txtBegLabelNumber_Change();
    } else {
        txtBegLabelNumber->setText(stored);
    }
    app_.NormalCursor();
}

void frmLabels::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    app_.NormalCursor();
}

bool frmLabels::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtBegLabelNumber && e->type() == QEvent::FocusIn) {
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
            // The mouse press reaches the field after this event and would clear a selection made
            // now, so selecting waits until the event loop runs again. Focus by Tab or shortcut
            // has no such press and can select at once.
            QTimer::singleShot(0, txtBegLabelNumber, &QLineEdit::selectAll);
        } else {
            txtBegLabelNumber->selectAll();
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmLabels::txtBegLabelNumber_Change() {
    // With rejected text, setText starts a nested run that stores "1"; the outer run then goes on
    // and stores the field's text, by now "1" as well.
    if (!BeginningCellAccepted(txtBegLabelNumber->text())) {
        txtBegLabelNumber->setText(QStringLiteral("1")); // runs this rule again
    }
    if (!app_.Settings.SaveSetting(app_.AppName, PrintSettingsSection, BegLabelCellKey,
                                   txtBegLabelNumber->text())) {
        app_.ShowError(
            Error(ErrorNumber::SettingsNotSaved,
                  tr("The beginning cell could not be saved. %1").arg(app_.Settings.LastError())));
    }
}

void frmLabels::cmdSelectAll_Click() {
    for (int i = 0; i < lstLabels->count(); ++i) {
        lstLabels->item(i)->setSelected(true);
    }
}

void frmLabels::Command1_Click() {
    lstLabels->clearSelection();
}

void frmLabels::cmdLabelsHelp_Click() {
    app_.ShowHelpTopic(15);
}

void frmLabels::cmdCancel_Click() {
    // Set before the dialog closes, so that print_ already knows of the cancel when control
    // returns to it.
    print_.SetLabelsCancelled(true);
    AppFrame::DoEvents();
    // Named with its class because this dialog's own reject() calls cmdCancel_Click, and an
    // unqualified call would recurse without end.
    QDialog::reject();
}

void frmLabels::reject() {
    cmdCancel_Click();
}

void frmLabels::cmdOK_Click() {
    app_.BusyCursor();
    WriteLabelRows();
    QDialog::accept();
}

// Empties the label table, adds a row for each selected entry whose record still exists, then the
// blank cells, and commits last. A return before the commit gives up the whole selection, the
// emptying included.
void frmLabels::WriteLabelRows() {
    const QString printTable = print_.PrintTable();
    const QString table = LabelTable(printTable);
    const bool persons = printTable == QLatin1String("Person");
    Error error;
    // Shows whatever error holds at the time of the call, since it is captured by reference, and
    // puts the busy cursor back on. It does not end the fill; the caller returns or goes on.
    auto fail = [&] {
        app_.ShowError(error);
        app_.BusyCursor();
    };
    FillScope scope(app_.Db);
    if (!scope.Begin(&error) || !EmptyWorkTable(app_.Db, table, &error)) {
        return fail();
    }
    SpouseLookup spouses;
    // Spouse rows matter only for persons. LoadSpouses shows its own error box, so this leaves
    // without fail(), which would show a second one.
    if (persons && !LoadSpouses(app_, &spouses)) {
        return;
    }
    RowWriter writer(app_.Db, table, LabelRowFields(printTable));
    if (!writer.Prepare(&error)) {
        return fail();
    }
    const QString sql = persons ? QStringLiteral("Select * from Person Where ID = ?")
                                : QStringLiteral("Select * from Business Where BusinessID = ?");
    // Entry i of the list belongs to LabelIds[i]; the smaller count keeps the index inside both.
    const int entries = std::min(lstLabels->count(), int(print_.LabelIds.size()));
    for (int i = 0; i < entries; ++i) {
        if (!lstLabels->item(i)->isSelected()) {
            continue;
        }
        Recordset source;
        if (!app_.OpenRecordSet(source, sql, {print_.LabelIds[size_t(i)]},
                                QStringLiteral("Snapshot"), QStringLiteral("DayPlanner"))) {
            return; // the error box has been shown; nothing of this selection is kept
        }
        QVariantList values;
        // A record deleted since the list was filled costs only its own label: the error is shown
        // and the loop carries on with the next entry.
        if (source.IsEOF()) {
            error = Error(ErrorNumber::NoCurrentRecord,
                          tr("'%1' is no longer in the address book; it gets no label.")
                              .arg(lstLabels->item(i)->text()));
            fail();
            continue;
        }
        // The number passed is the entry's place in the whole list, counted from 1, not among the
        // selected ones: with the first and third entries selected, the rows get 1 and 3.
        if (!LabelRowValues(source, printTable, spouses, i + 1, &values, &error) ||
            !writer.Insert(values, &error)) {
            return fail();
        }
    }
    // Blank cells are rows with just one field set, to 0, so they need a writer of their own. They
    // go in after the label rows but inside the same scope.
    const int blanks = BlankCellsBefore(txtBegLabelNumber->text());
    if (blanks > 0) {
        RowWriter blank(app_.Db, table, {BlankCellField(printTable)});
        if (!blank.Prepare(&error)) {
            return fail();
        }
        for (int n = 0; n < blanks; ++n) {
            if (!blank.Insert({0}, &error)) {
                return fail();
            }
        }
    }
    if (!scope.Commit(&error)) {
        return fail();
    }
}
