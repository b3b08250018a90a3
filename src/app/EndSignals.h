#pragma once

#include <QObject>

class QSocketNotifier;

namespace zuk {

// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, a system shutdown, Ctrl+C) delivered
// to the event loop as the signal Received, instead of ending the program at once. The
// handler writes one byte to a pipe; everything else happens in the event loop.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

    bool IsValid() const { return notifier_ != nullptr; }

    // Ends the process as the signal would have, once the program has done its part.
    [[noreturn]] static void EndAsSignalled(int signal);

signals:
    void Received(int signal);

private:
    void Read();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zuk
