// Import and export of vCard and CSV files from the Database menu.
#include "app/AppFrame.h"
#include "app/FileChooser.h"
#include "app/WindowProgress.h"
#include "exchange/BookExchange.h"
#include "main/frmMain.h"
#include <QProgressDialog>

#include <QCoreApplication>
#include <QFileInfo>

using namespace zuk;

namespace {

// Imports address files into the open book and exports the book to a file, both with a progress
// window and a closing message. Both commands first pass BeginOpeningScreen, so unsaved edits are
// settled before the file work begins. An import ends in ShowBookAgain, which reloads both ID
// lists and displays the current kind again; an export leaves the shown record alone.
QString Filter() {
    return QCoreApplication::translate(
        "frmMain",
        "Address books (*.vcf *.vcard *.csv);;vCard files (*.vcf *.vcard);;CSV files (*.csv)");
}

} // namespace

void frmMain::mnuImport_Click() {
    const QString ImportTitle = tr("Import Address Book");
    if (!BeginOpeningScreen()) {
        return;
    }
    // BeginOpeningScreen left the busy pointer on; the file dialog needs the normal one.
    app_.NormalCursor();
    const QString file = files_->OpenFileName(this, ImportTitle, Filter());
    if (file.isEmpty()) {
        return;
    }
    app_.BusyCursor();
    exchange::ImportReport report;
    QString error;
    bool imported = false;
    {
        // The inner block destroys the progress window before a message box opens.
        WindowProgress progress(this);
        progress.SetTitle(ImportTitle);
        imported = exchange::ImportFileInto(app_.Db, file, &report, &error, &progress);
    }
    if (!imported) {
        app_.NormalCursor();
        app_.Prompts.Ask(error, ImportTitle, Buttons::Ok, Icon::Exclamation);
        return;
    }
    // The record index takes the new IDs; the record on screen stays.
    ShowBookAgain();
    app_.NormalCursor();
    const bool refused = report.personsRefused > 0 || report.businessesRefused > 0;
    app_.Prompts.Ask(report.Summary(), ImportTitle, Buttons::Ok,
                     refused ? Icon::Exclamation : Icon::Information);
}

void frmMain::mnuExport_Click() {
    const QString ExportTitle = tr("Export Address Book");
    if (!BeginOpeningScreen()) {
        return;
    }
    app_.NormalCursor();
    QString file = files_->SaveFileName(
        this, ExportTitle, app_.ProgramFile(QStringLiteral("Address Book.vcf")), Filter());
    if (file.isEmpty()) {
        return;
    }
    if (exchange::FormatOf(file) == exchange::FileFormat::Unknown) {
        // The ending is added, not exchanged: a name such as list.txt, if its format is unknown,
        // becomes list.txt.vcf.
        file += QStringLiteral(".vcf");
    }
    app_.BusyCursor();
    QString message;
    bool ok = false;
    {
        WindowProgress progress(this);
        progress.SetTitle(ExportTitle);
        ok = exchange::ExportFile(app_.DatabaseFile(), file, &message, &progress);
    }
    app_.NormalCursor();
    app_.Prompts.Ask(message, ExportTitle, Buttons::Ok, ok ? Icon::Information : Icon::Exclamation);
}

void frmMain::ShowBookAgain() {
    const KindFields kind = CurrentKind();
    // The ID is noted before the lists are reloaded, since the same position may hold another
    // record afterwards; 0 stands for no record shown.
    const qint32 shown = *kind.index >= 0 && size_t(*kind.index) < kind.ids->size()
                             ? (*kind.ids)[size_t(*kind.index)]
                             : 0;
    app_.LoadIdList(QStringLiteral("Person"));
    app_.LoadIdList(QStringLiteral("Business"));
    // A position past the end falls back to the last record: 5 in a list of five IDs becomes 4.
    if (!kind.ids->empty()) {
        *kind.index = qMin(app_.IndexOfId(kind.table, shown), qint32(kind.ids->size()) - 1);
        ShowRecord(kind, (*kind.ids)[size_t(*kind.index)]);
    }
}
