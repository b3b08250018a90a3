/*
 * Holds the counts, label and stop flag of long work and turns changes into a redrawn terminal
 * line. The non-virtual methods store the state first and then call the hooks, so an override can
 * read Done and Total at once. TerminalProgress sends OnBegin and OnStep through Write, which
 * limits how often the line is drawn, and OnEnd wipes it.
 */
#include "data/Progress.h"

#include <QCoreApplication>
#include <QLocale>
#include <unistd.h>

namespace zuk {

void Progress::Begin(const QString& label, qint64 total) {
    label_ = label;
    total_ = qMax<qint64>(0, total);
    done_ = 0;
    running_ = true;
    OnBegin();
}

bool Progress::Step(qint64 done, const QString& label) {
    done_ = qMax<qint64>(0, done);
    if (!label.isEmpty()) {
        label_ = label;
    }
    if (running_) {
        OnStep();
    }
    return !cancelled_;
}

void Progress::SetTotal(qint64 total) {
    total_ = qMax<qint64>(0, total);
    if (running_) {
        OnStep();
    }
}

void Progress::End() {
    if (!running_) {
        return;
    }
    running_ = false;
    OnEnd();
}

QString ProgressLine(const QString& label, qint64 done, qint64 total) {
    const QLocale c;
    if (total <= 0) {
        return QCoreApplication::translate("Progress", "%1: %2").arg(label, c.toString(done));
    }
    // 45 of 40 would give 112, so the result is held at 100; the division cuts down, so 1 of 3
    // shows 33.
    const qint64 percent = qMin<qint64>(100, done * 100 / total);
    return QCoreApplication::translate("Progress", "%1: %2 of %3 (%4%)")
        .arg(label, c.toString(done), c.toString(total))
        .arg(percent);
}

TerminalProgress::TerminalProgress(std::FILE* stream)
    : stream_(stream), shows_(stream && ::isatty(::fileno(stream)) == 1) {}

void TerminalProgress::OnBegin() {
    sinceWrite_.invalidate();
    Write(true);
}

void TerminalProgress::OnStep() {
    // The last step is forced past the time limit, so the full count is drawn.
    Write(Done() >= Total() && Total() > 0);
}

void TerminalProgress::OnEnd() {
    if (shows_ && written_) {
        std::fputs("\r\x1b[K", stream_); // wipe the line
        std::fflush(stream_);
    }
    written_ = false;
}

void TerminalProgress::Write(bool force) {
    if (!shows_) {
        return;
    }
    if (!force && sinceWrite_.isValid() && sinceWrite_.elapsed() < 100) {
        return;
    }
    sinceWrite_.start();
    const QByteArray line = ProgressLine(Label(), Done(), Total()).toLocal8Bit();
    std::fprintf(stream_, "\r%s\x1b[K", line.constData());
    std::fflush(stream_);
    written_ = true;
}

} // namespace zuk
