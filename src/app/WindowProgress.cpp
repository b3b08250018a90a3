#include "app/WindowProgress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <limits>

namespace zuk {

WindowProgress::WindowProgress(QWidget* parent, int delayMs)
    : parent_(parent), delayMs_(qMax(0, delayMs)) {}

WindowProgress::~WindowProgress() {
    delete dialog_.data();
}

void WindowProgress::OnBegin() {
    sinceBegin_.start();
    if (dialog_) {
        Update();
    } else if (delayMs_ == 0) {
        ShowDialog();
    }
}

void WindowProgress::OnStep() {
    if (!dialog_ && sinceBegin_.isValid() && sinceBegin_.elapsed() >= delayMs_) {
        ShowDialog();
    }
    if (!dialog_) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    Update();
    // The dialog is modal: of the user's input only Cancel and Escape reach anything.
    QCoreApplication::processEvents();
}

void WindowProgress::OnEnd() {
    if (dialog_) {
        dialog_->hide();
        dialog_->deleteLater();
        dialog_ = nullptr;
    }
    sinceBegin_.invalidate();
}

void WindowProgress::ShowDialog() {
    auto* dialog = new QProgressDialog(parent_);
    dialog->setObjectName(QStringLiteral("dlgProgress"));
    dialog->setWindowTitle(title_.isEmpty() ? QGuiApplication::applicationDisplayName() : title_);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // Shown here, not by the dialog's own clock.
    dialog->setMinimumDuration(std::numeric_limits<int>::max());
    dialog->setMinimumWidth(360);
    dialog->setCancelButtonText(QCoreApplication::translate("WindowProgress", "Cancel"));
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] { Cancel(); });
    QObject::connect(dialog, &QDialog::rejected, dialog, [this] { Cancel(); }); // Escape
    dialog_ = dialog;
    Update();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The pointer tells that the work goes on and that Cancel can be clicked.
    if (const QCursor* cursor = QGuiApplication::overrideCursor();
        cursor && cursor->shape() == Qt::WaitCursor) {
        QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WindowProgress::Update() {
    const qint64 total = Total();
    // The bar counts in int; a larger count is shown in thousandths.
    const bool scaled = total > std::numeric_limits<int>::max();
    const int maximum = scaled ? 1000 : int(total);
    const int value =
        total <= 0 ? 0
                   : (scaled ? int(qMin(Done(), total) * 1000 / total) : int(qMin(Done(), total)));
    dialog_->setLabelText(
        total > 0 ? QCoreApplication::translate("WindowProgress", "%1\n%2 of %3")
                        .arg(Label(), QLocale().toString(Done()), QLocale().toString(total))
                  : Label());
    dialog_->setRange(0, maximum); // 0 to 0: a bar that only shows it is busy
    dialog_->setValue(value);
}

} // namespace zuk
