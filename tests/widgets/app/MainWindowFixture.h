#pragma once
// A main window on an in-process virtual mouse, with pages that record the page protocol, a
// recording pointer-settings backend, warnings collected instead of shown, and its own data and
// settings folders.
#include "GatedMouseBackend.h"
#include "TestFiles.h"
#include "app/CRavoDlg.h"
#include "device/DeviceLink.h"
#include "pages/PageDialog.h"
#include "platform/services/FileDialogs.h"
#include "platform/services/PointerSettingsBackend.h"
#include "sim/VirtualMouse.h"
#include "skin/WarningMessage.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace torvik::test {

// Every protocol pause returns at once.
class InstantClock : public Clock {
public:
    void Sleep(std::chrono::milliseconds) override {}
    std::chrono::milliseconds Now() const override { return std::chrono::milliseconds(0); }
};

class RecordingPointerSettings : public PointerSettingsBackend {
public:
    bool Apply(const PointerSettingValues& values) override {
        const std::lock_guard lock(mutex);
        applied.push_back(values);
        return true;
    }
    bool SetFullWindowDragging(bool on) override {
        fullWindowDragging = on;
        return true;
    }
    std::size_t AppliedCount() {
        const std::lock_guard lock(mutex);
        return applied.size();
    }
    std::mutex mutex;
    std::vector<PointerSettingValues> applied;
    bool fullWindowDragging = false;
};

// "load <page> <profile name>" / "store <page> <profile name>" for each protocol call.
using ProtocolLog = std::vector<std::string>;

class RecordingPage : public ProfilePage {
public:
    RecordingPage(QWidget* parent, std::string name, ProtocolLog& log)
        : ProfilePage(parent, SkinFamily::MousePage), name_(std::move(name)), log_(log) {}
    void LoadProfile(const Profile& profile) override { Record("load", profile); }
    void StoreProfile(Profile& profile) override { Record("store", profile); }

private:
    void Record(const char* what, const Profile& profile) {
        log_.push_back(std::string(what) + " " + name_ + " " +
                       QString::fromStdU16String(profile.name).toStdString());
    }
    std::string name_;
    ProtocolLog& log_;
};

class TestMainWindow : public CRavoDlg {
public:
    using CRavoDlg::CRavoDlg;
    ProtocolLog log;
    bool inFront = true;
    bool realPages = false; // the program's own pages instead of recording ones

protected:
    ProfilePage* CreateProfilePage(Page page, CMacroSettingsDlg& macroPage) override {
        if (realPages) {
            return CRavoDlg::CreateProfilePage(page, macroPage);
        }
        static const char* const kNames[] = {"mouse", "sensor", "lighting"};
        return new RecordingPage(this, kNames[page], log);
    }
    bool IsInFront() const override { return inFront; }
    bool TrayAvailable() const override { return trayAvailable; }
    void EndProgram() override {
        ++endRequests;
        if (endsForReal) {
            CRavoDlg::EndProgram();
        }
    }

public:
    bool trayAvailable = true;
    int endRequests = 0;
    bool endsForReal = false; // EndProgram ends the event loop as in the program
};

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() {
        qputenv("XDG_DATA_HOME", data.str().c_str());
        qputenv("XDG_CONFIG_HOME", (data / "config").c_str());
        SetWarningHandler(
            [this](QWidget*, const QString& text) { warnings.push_back(text.toStdString()); });
    }
    ~MainWindowTest() override {
        window.reset();
        SetWarningHandler(nullptr);
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Builds and initialises the window (no device watcher unless given), and lets the start's
    // version read end unless told not to.
    TestMainWindow& Open(std::unique_ptr<DeviceWatcher> watcher = nullptr,
                         bool waitForStart = true) {
        window = std::make_unique<TestMainWindow>(link, pointerSettings);
        window->realPages = realPages;
        window->Follower().SetPollPeriod(pollPeriod);
        window->Initialise(std::move(watcher));
        window->show();
        window->FinishStart(); // as after the first paint
        if (waitForStart) {
            FinishDeviceJobs();
        }
        warnings.clear();
        window->log.clear();
        return *window;
    }

    // Lets the device thread finish every job (the Applies too) and their results arrive.
    void FinishDeviceJobs() {
        window->Worker().WaitForAll();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A bounded wait for a condition the event loop brings about.
    static bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 10000);
    }

    // Keeps each transfer the mouse carries out from now on, on whichever thread.
    void RecordTrace() {
        mouse.SetTraceListener([this](const TraceRecord& record) {
            const std::lock_guard lock(traceMutex_);
            trace_.push_back(record);
        });
    }
    std::vector<TraceRecord> Trace() {
        const std::lock_guard lock(traceMutex_);
        return trace_;
    }

    TempFolder data;
    VirtualMouse mouse;
    GatedMouseBackend backend{mouse};
    InstantClock clock;
    DeviceLink link{backend, clock};
    RecordingPointerSettings pointerSettings;
    std::vector<std::string> warnings;
    bool realPages = false;
    // The window's own poll; by default none, so that only the test's polls run however slowly
    // it goes.
    std::chrono::milliseconds pollPeriod{0};
    std::unique_ptr<TestMainWindow> window;

private:
    // Here rather than in a test's own fixture, whose members die before the window and its
    // device thread, which may still be carrying out a transfer.
    std::mutex traceMutex_;
    std::vector<TraceRecord> trace_;
};

// Answers the next modal pop-up with result.
inline void AnswerNextPopup(int result) {
    QTimer::singleShot(0, [result] {
        if (auto* popup = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            popup->done(result);
        }
    });
}

// Answers the export and import dialogs with a fixed path, or cancels.
class AnsweringDialogs : public FileDialogs {
public:
    std::optional<QString> AskSavePath(QWidget*, const QString& proposed,
                                       const QString& filter) override {
        asked.push_back(proposed + " | " + filter);
        return answer;
    }
    std::optional<QString> AskOpenPath(QWidget*, const QString& proposed,
                                       const QString& filter) override {
        asked.push_back(proposed + " | " + filter);
        return answer;
    }
    std::optional<QString> answer;
    std::vector<QString> asked;
};

class ProfileMenuTest : public MainWindowTest {
protected:
    ProfileMenuTest() { SetDialogs(&dialogs); }
    ~ProfileMenuTest() override { SetDialogs(nullptr); }
    AnsweringDialogs dialogs;
};

} // namespace torvik::test
