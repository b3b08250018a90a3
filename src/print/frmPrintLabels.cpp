// The label selection of the printing options screen: which records get labels, written
// into the label work table before the label report runs.
#include "app/AppFrame.h"
#include "print/frmPrint.h"
#include "reports/Compositions.h"
#include "reports/LabelRows.h"
#include "reports/Labels.h"
#include "reports/WorkTables.h"
#include "reports/frmLabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

using namespace zuk;

// The outcome is ok: it turns true when the label screen closes without a cancel, or when the
// answer is No and the rows were written. The busy cursor then stays on for the caller; each way
// out that leaves ok false puts the normal cursor back.
void frmPrint::AskLabelSelection(bool& ok) {
    ok = false;
    const QString group = chkBatchReport->isChecked() ? QString() : cboPrint->currentText();
    const Answer answer = app_.Prompts.Ask(
        tr("Do you want to select specific People (or Businesses) to print labels for?\r\nIf "
           "you choose 'No' here, ALL of the %1 records will be printed.")
            .arg(group),
        tr("Select Specific Records?"), Buttons::YesNoCancel, Icon::Question);
    auto noneFound = [this] {
        app_.NormalCursor();
        app_.Prompts.Ask(tr("No matching %1 Records were found.").arg(PrintTable()),
                         tr("No matching records were found"), Buttons::Ok, Icon::Exclamation);
    };
    bool found = false;
    if (answer == Answer::Yes) {
        app_.BusyCursor();
        LoadLabelRecords(false, found);
        if (found && labelScreen_) {
            labelScreen_->exec();
            delete labelScreen_;
            labelScreen_ = nullptr;
            if (LabelsCancelled()) {
                app_.NormalCursor();
                // The cancel mark outlives the deleted screen, so it is cleared here; otherwise
                // the next selection would count as cancelled too.
                SetLabelsCancelled(false);
            } else {
                ok = true;
            }
        } else {
            noneFound();
        }
    } else if (answer == Answer::No) {
        app_.BusyCursor();
        LoadLabelRecords(true, found);
        if (found) {
            ok = true;
        } else {
            noneFound();
        }
    } else {
        app_.NormalCursor();
    }
    // A selection that ended before its screen was shown leaves no screen behind.
    delete labelScreen_;
    labelScreen_ = nullptr;
}

// With all set, the rows go straight to the work table and no screen is made; otherwise the screen
// is filled but not shown, which is left to AskLabelSelection. found stays false when the query
// fails or gives no records, or when the spouses cannot be read.
void frmPrint::LoadLabelRecords(bool all, bool& found) {
    found = false;
    const bool persons = PrintTable() == QLatin1String("Person");
    QVariantList bounds;
    const QString sql = LabelSelectionSql(PrintTable(), chkBatchReport->isChecked(),
                                          cboPrint->currentText(), &bounds);

    LabelIdCount = 0;
    // LabelIds is one longer than LabelIdCount, so that the loop can write to the slot at
    // LabelIdCount before it counts up: after 3 records the IDs are in slots 0 to 2 and slot 3
    // holds 0.
    LabelIds.assign(1, 0);

    Recordset selection;
    if (!app_.OpenRecordSet(selection, sql, bounds, QStringLiteral("Snapshot"),
                            QStringLiteral("DayPlanner"))) {
        return;
    }
    if (selection.RecordCount() == 0) {
        return;
    }
    SpouseLookup spouses;
    if (persons && !LoadSpouses(app_, &spouses)) {
        return;
    }

    if (all) {
        found = WriteAllLabelRows(app_, PrintTable(), selection, spouses);
        return;
    }

    if (!labelScreen_) {
        labelScreen_ = new frmLabels(app_, *this, this);
        labelScreen_->Load();
    }
    for (selection.MoveFirst(); !selection.IsEOF(); selection.MoveNext()) {
        LabelIds[size_t(LabelIdCount)] = LabelRecordId(selection, PrintTable());
        labelScreen_->lstLabels->addItem(LabelListEntry(selection, PrintTable(), spouses));
        ++LabelIdCount;
        LabelIds.resize(size_t(LabelIdCount) + 1);
    }
    found = true;
}
