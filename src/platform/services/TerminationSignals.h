#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace torvik {

// Turns the signals that ask the program to end (SIGTERM from the session or `kill`, SIGHUP when
// the session or terminal goes, SIGINT from Ctrl+C) into a call on the user-interface thread, so
// the program ends by its normal path and saves what it holds. The handler only writes the
// signal's number into a pipe, which a QSocketNotifier reads.
//
// One at a time per process; the handlers it replaced come back when it goes.
class TerminationSignals : public QObject {
public:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

    // onSignal runs with the signal's number, once for each signal received.
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe could not be made: the signals then keep their handlers.
    bool Installed() const { return notifier_ != nullptr; }

private:
    void Drain();

    std::array<int, 2> pipe_{-1, -1}; // read end, write end
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, kSignals.size()> previous_{};
    std::function<void(int)> onSignal_;
};

} // namespace torvik
