/*
 * Starts a gjs script as a child process and talks to it in lines: JSON commands go to its
 * standard input, "ready" and "ok" come back on its standard output. The constructor waits for
 * "ready" and keeps the outcome in ready_; after that each Do writes one command and waits for its
 * answer. The script gets its settings through environment variables.
 */
#include "FakeGnomeShell.h"

#include <QJsonDocument>
#include <QProcessEnvironment>

namespace torvik::test {

FakeGnomeShell::FakeGnomeShell(const QString& busAddress, const QString& compositorSocket) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    environment.insert(QStringLiteral("TORVIK_FAKE_SHELL_SOCKET"), compositorSocket);
    environment.insert(QStringLiteral("TORVIK_GNOME_EXTENSION_DIR"),
                       QStringLiteral(TORVIK_GNOME_EXTENSION_DIR));
    environment.insert(QStringLiteral("TORVIK_GNOME_EXTENSION_UUID"),
                       QStringLiteral(TORVIK_GNOME_EXTENSION_UUID));
    process_.setProcessEnvironment(environment);
    process_.start(QStringLiteral("gjs"),
                   {QStringLiteral("-m"), QStringLiteral(TORVIK_FAKE_GNOME_SHELL)});
    ready_ = process_.waitForStarted(kWaitMs) && WaitForLine("ready");
}

FakeGnomeShell::~FakeGnomeShell() {
    process_.closeWriteChannel(); // it ends at the end of its input
    if (!process_.waitForFinished(kWaitMs)) {
        process_.kill();
        process_.waitForFinished(kWaitMs);
    }
}

QString FakeGnomeShell::Errors() {
    return QString::fromUtf8(process_.readAllStandardError());
}

bool FakeGnomeShell::Do(const QJsonObject& command) {
    // The compact form holds no line break, so one line is one command.
    process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    return WaitForLine("ok");
}

// Lines other than the awaited one are dropped, and what follows the match stays in output_ for
// the next call. kWaitMs bounds each wait for new output, not the whole call.
bool FakeGnomeShell::WaitForLine(const QByteArray& line) {
    while (true) {
        const qsizetype end = output_.indexOf('\n');
        if (end >= 0) {
            const QByteArray written = output_.left(end);
            output_.remove(0, end + 1);
            if (written == line) {
                return true;
            }
            continue;
        }
        if (!process_.waitForReadyRead(kWaitMs)) {
            return false;
        }
        output_ += process_.readAllStandardOutput();
    }
}

} // namespace torvik::test
