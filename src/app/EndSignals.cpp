/*
 * Turns process signals into a Qt signal: the handler writes the signal number to a pipe, and a
 * notifier on the other end reads it back in the event loop.
 */
#include "app/EndSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zuk {

namespace {

int pipeEnds[2] = {-1, -1};
constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};

void Note(int signal) {
    // write may be called inside a signal handler, where most Qt calls may not.
    const unsigned char byte = static_cast<unsigned char>(signal);
    (void)!::write(pipeEnds[1], &byte, 1);
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::Read);
    // Handlers go in last, once the pipe is there to write to.
    for (const int signal : Handled) {
        struct sigaction action {};
        action.sa_handler = Note;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

EndSignals::~EndSignals() {
    // Restores the default action, so a later signal ends the process directly.
    for (const int signal : Handled) {
        ::signal(signal, SIG_DFL);
    }
}

void EndSignals::Read() {
    unsigned char byte = 0;
    if (::read(pipeEnds[0], &byte, 1) == 1) {
        emit Received(int(byte));
    }
}

void EndSignals::EndAsSignalled(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    ::_exit(128 + signal); // a signal that was blocked
}

} // namespace zuk
