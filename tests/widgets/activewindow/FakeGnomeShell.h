#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace torvik::test {

// GNOME Shell with the program's extension on a private bus: a gjs process that owns
// org.gnome.Shell, listens on the compositor's socket and runs the extension's 45+ form against
// stand-in windows (tests/gnomeshell/fake-gnome-shell.js).
class FakeGnomeShell {
public:
    static constexpr int kWaitMs = 10000;

    // Started on the bus at busAddress; listens at compositorSocket.
    FakeGnomeShell(const QString& busAddress, const QString& compositorSocket);
    ~FakeGnomeShell();
    FakeGnomeShell(const FakeGnomeShell&) = delete;
    FakeGnomeShell& operator=(const FakeGnomeShell&) = delete;

    // It owns the name and the extension runs.
    bool Ready() const { return ready_; }
    qint64 Pid() const { return process_.processId(); }
    // What the process wrote on stderr, for a failure's message.
    QString Errors();

    // Runs one command ({"add": {...}}, {"focus": id}, ...) and waits until the shell did it.
    bool Do(const QJsonObject& command);

private:
    bool WaitForLine(const QByteArray& line);

    QProcess process_;
    QByteArray output_;
    bool ready_ = false;
};

} // namespace torvik::test
