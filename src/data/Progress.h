#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace zuk {

// What long work (a batch of pages, a label run, an import, an export, a sync) shows while it
// runs, and how it learns that the user wants it to stop. The work calls Begin once, Step after
// each piece it has finished (a page, a record) and End when it is over, however it ends. Once
// Step returns false the work stops there: what was finished stays finished, and the work
// tells the user how far it got.
//
// This base shows nothing and never stops by itself; the window and the terminal forms show
// the steps, and Cancel may be called by anyone (a button, a signal handler's flag, a test).
class Progress {
public:
    virtual ~Progress() = default;

    // Work of `total` steps begins (0 when the count is not known); `label` says what it is,
    // in words ("Printing the address pages").
    void Begin(const QString& label, qint64 total);
    // `done` of the total steps are finished; `label`, when given, replaces the label. False
    // once the work is asked to stop.
    bool Step(qint64 done, const QString& label = QString());
    // The work is over; the progress is shown no more.
    void End();
    // The count of steps, once it is known (or when it grows).
    void SetTotal(qint64 total);

    // Asks the work to stop after the step it is doing.
    void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }

    QString Label() const { return label_; }
    qint64 Done() const { return done_; }
    qint64 Total() const { return total_; }
    bool IsRunning() const { return running_; }

protected:
    // The state above changed; the forms show it.
    virtual void OnBegin() {}
    virtual void OnStep() {}
    virtual void OnEnd() {}

private:
    QString label_;
    qint64 done_ = 0;
    qint64 total_ = 0;
    bool running_ = false;
    bool cancelled_ = false;
};

// The progress of a command: one line on stderr, "label: done of total (n%)", rewritten in
// place at most ten times a second and wiped at the end, so the command's own output stays as
// it was. It shows only when the stream is a terminal; into a file or a pipe it writes nothing.
class TerminalProgress : public Progress {
public:
    explicit TerminalProgress(std::FILE* stream = stderr);
    bool Shows() const { return shows_; }

protected:
    void OnBegin() override;
    void OnStep() override;
    void OnEnd() override;

private:
    void Write(bool force);

    std::FILE* stream_;
    bool shows_;
    bool written_ = false;
    QElapsedTimer sinceWrite_;
};

// The line TerminalProgress writes for a state, its numbers in the user's language: "Printing: 12
// of 40 (30%)", or "Printing: 12" when the total is not known.
QString ProgressLine(const QString& label, qint64 done, qint64 total);

} // namespace zuk
