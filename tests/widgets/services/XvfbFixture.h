#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace torvik::test {

inline constexpr int kXWaitMs = 5000;

// A private X server: Xvfb picks a free display number itself (-displayfd) and writes it once it
// accepts clients. -noreset: an X server resets when its last client leaves and refuses
// connections meanwhile. On a desktop Qt's own connection keeps it up; here, with Qt offscreen,
// the connection under test is often the only client, and reopening it would race the reset.
class Xvfb {
public:
    Xvfb() {
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp",
                               "-noreset"});
        if (!server_.waitForStarted(kXWaitMs)) {
            return;
        }
        QByteArray written;
        while (!written.contains('\n') && server_.waitForReadyRead(kXWaitMs)) {
            written += server_.readAllStandardOutput();
        }
        if (written.contains('\n')) {
            display_ = ':' + QString::fromLatin1(written.trimmed());
        }
    }
    ~Xvfb() {
        server_.terminate();
        if (!server_.waitForFinished(kXWaitMs)) {
            server_.kill();
            server_.waitForFinished(kXWaitMs);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Empty when the server did not come up.
    const QString& Display() const { return display_; }

    // Runs xdotool against this server; false when it failed.
    bool XDoTool(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", arguments);
        return tool.waitForFinished(kXWaitMs) && tool.exitStatus() == QProcess::NormalExit &&
               tool.exitCode() == 0;
    }

private:
    QProcess server_;
    QString display_;
};

// One Xvfb per test suite; the tests are skipped only where Xvfb is not installed.
class OnXvfb : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QStandardPaths::findExecutable("Xvfb").isEmpty()) {
            server = new Xvfb;
        }
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        if (server == nullptr) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_FALSE(server->Display().isEmpty()) << "Xvfb did not start";
    }

    static inline Xvfb* server = nullptr;
};

} // namespace torvik::test
