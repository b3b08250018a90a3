#pragma once

#include "data/Progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

namespace zuk {

// The progress of work started from a window: nothing for the first half second, then a
// modal progress dialog over the window with the label, a bar and Cancel. Cancel (or Escape)
// asks the work to stop after its current step. While the dialog is up, each step lets the
// window events run, so Cancel is heard; other windows take no input meanwhile.
class WindowProgress : public Progress {
public:
    explicit WindowProgress(QWidget* parent, int delayMs = DefaultDelayMs);
    ~WindowProgress() override;

    static constexpr int DefaultDelayMs = 500;

    // The dialog's title; the program's name when none is set.
    void SetTitle(const QString& title) { title_ = title; }

    // The dialog once it is shown, else null.
    QProgressDialog* Dialog() const { return dialog_; }

protected:
    void OnBegin() override;
    void OnStep() override;
    void OnEnd() override;

private:
    void ShowDialog();
    void Update();

    QPointer<QWidget> parent_;
    int delayMs_;
    QString title_;
    QElapsedTimer sinceBegin_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace zuk
