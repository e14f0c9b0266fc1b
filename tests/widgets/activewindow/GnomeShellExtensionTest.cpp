// The GNOME Shell extension's state and setup against a fake shell on a private session bus, with
// the user's and the system's data folders and the gsettings tool in a temporary folder.
#include "platform/activewindow/GnomeShellExtension.h"

#include "DoctorChecks.h"
#include "FakeShellExtensions.h"
#include "PrivateSessionBus.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace torvik {
namespace {

using test::FakeShellExtensions;
using test::PrivateSessionBus;

// The shell's ExtensionState values.
constexpr int kEnabled = 1;
// In these tests an extension in this state is one the shell knows and can turn on at once.
constexpr int kDisabled = 2;
constexpr int kOutOfDate = 4;

// gsettings for the shell's enabled-extensions key, kept in a file beside the script.
constexpr const char* kFakeGsettings = R"sh(#!/bin/sh
store="$(dirname "$0")/enabled-extensions"
case "$1" in
get) cat "$store" 2>/dev/null || echo "@as []" ;;
set) printf '%s\n' "$4" >"$store" ;;
*) exit 1 ;;
esac
)sh";

// Points the data folders and the search path at a temporary folder for each test, so neither an
// extension installed on the machine nor the user's real settings are read or changed. "home"
// stands for the user's data folder, "system" for the system's, and "bin" holds the fake gsettings
// with its store.
class GnomeExtensionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        ASSERT_TRUE(folder.isValid());
        // Saved in the order TearDown puts them back; the third is also needed below to extend the
        // search path.
        saved = {qgetenv("XDG_DATA_HOME"), qgetenv("XDG_DATA_DIRS"), qgetenv("PATH")};
        qputenv("XDG_DATA_HOME", Path("home").toUtf8());
        qputenv("XDG_DATA_DIRS", Path("system").toUtf8());
        QDir().mkpath(Path("bin"));
        QFile script(Path("bin/gsettings"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kFakeGsettings);
        // Closed before anyone runs it: the text must be on disk, and Linux refuses to execute a
        // file that is open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The fake comes first and so hides a real gsettings; the old path stays behind it because
        // the script itself needs dirname and cat.
        qputenv("PATH", Path("bin").toUtf8() + ":" + saved[2]);
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", saved[0]);
        qputenv("XDG_DATA_DIRS", saved[1]);
        qputenv("PATH", saved[2]);
    }

    QString Path(const QString& name) const { return folder.filePath(name); }
    // The folder of the extension under one data folder: Installed("home") is
    // home/gnome-shell/extensions/ followed by the extension's id, inside the temporary folder.
    QString Installed(const QString& dataFolder) const {
        return Path(dataFolder) + "/gnome-shell/extensions/" + kGnomeExtensionUuid;
    }
    // A system-wide install of one form.
    void InstallSystemWide(const QString& form) const {
        const QString target = Installed("system");
        QDir().mkpath(target);
        const QString source =
            QStringLiteral(TORVIK_GNOME_EXTENSION_DIR) + "/" + form + "/" + kGnomeExtensionUuid;
        for (const QString& name : QDir(source).entryList(QDir::Files)) {
            // QFile::copy does not overwrite, so the target must not hold these files yet.
            ASSERT_TRUE(QFile::copy(source + "/" + name, target + "/" + name));
        }
    }
    // The "scripts" form installed system-wide, or nowhere.
    void InstallSystemWideOrNot(bool installed) const {
        // Removed first in either case, so a loop can call this once per case without keeping the
        // files of the one before.
        QDir(Installed("system")).removeRecursively();
        if (installed) {
            InstallSystemWide(QStringLiteral("scripts"));
        }
    }
    // The stored list as gsettings would print it, without the newline the script adds; empty if
    // nothing was ever set.
    QByteArray Enabled() const {
        QFile store(Path("bin/enabled-extensions"));
        return store.open(QIODevice::ReadOnly) ? store.readAll().trimmed() : QByteArray();
    }

    PrivateSessionBus bus;
    QTemporaryDir folder;
    std::array<QByteArray, 3> saved;
};

// The state follows from two independent facts: whether the files are in a data folder, and what
// the shell says of the extension. Files alone mean waiting for a login; once the shell knows the
// extension, its own state decides.
TEST_F(GnomeExtensionTest, TheStateAsTheShellAndTheFoldersTellIt) {
    struct Case {
        const char* what;
        bool installed;
        std::optional<int> shellState; // nullopt: not read by the shell
        GnomeExtensionState state;
    };
    const Case cases[] = {
        {"nowhere", false, std::nullopt, GnomeExtensionState::NotInstalled},
        {"copied in after the shell started", true, std::nullopt,
         GnomeExtensionState::WaitingForLogin},
        {"known and off", true, kDisabled, GnomeExtensionState::Off},
        {"known and on", true, kEnabled, GnomeExtensionState::Working},
        {"not for this version", true, kOutOfDate, GnomeExtensionState::Broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallSystemWideOrNot(c.installed);
        // Lives for one round of the loop: its destructor gives up the shell's name, so the next
        // case can register it with another state. Each case gets a connection named after it.
        FakeShellExtensions shell(bus.Connect(c.what), QStringLiteral("43.9"), c.shellState);
        ASSERT_TRUE(shell.Registered());
        const GnomeExtensionStatus status = GnomeExtensionStatusOf(bus.Connect("program"));
        EXPECT_EQ(status.state, c.state) << GnomeExtensionStateText(status.state).toStdString();
        EXPECT_EQ(status.shellVersion, "43.9");
        EXPECT_EQ(status.folder, c.installed ? Installed("system") : QString());
    }
}

TEST_F(GnomeExtensionTest, WithoutTheShellNothingIsSetUp) {
    // No fake shell is started here, so nobody owns the shell's name on the bus. The setup has no
    // version by which to choose a form and must stop before it copies anything.
    const GnomeExtensionSetup setup =
        SetUpGnomeExtension(bus.Connect("program"), QStringLiteral(TORVIK_GNOME_EXTENSION_DIR));
    EXPECT_FALSE(setup.done);
    EXPECT_EQ(setup.state, GnomeExtensionState::NoShell);
    EXPECT_FALSE(QDir(Installed("home")).exists());
}

TEST_F(GnomeExtensionTest, SetUpCopiesTheShellsFormForTheNextLoginAndTurnsItOn) {
    struct Case {
        const char* version;
        const char* form;
    };
    // The version decides the form: 43.9 is before 45 and gets "scripts", 46.2 is after it and
    // gets "modules".
    for (const Case& c : {Case{"43.9", "scripts"}, Case{"46.2", "modules"}}) {
        SCOPED_TRACE(c.version);
        // Without this the second case would find the first one's copy and its entry in the list
        // of enabled extensions.
        QDir(Installed("home")).removeRecursively();
        QFile::remove(Path("bin/enabled-extensions"));
        // With no state the shell does not know the extension, and EnableExtension answers false.
        // It can thus only be turned on through gsettings, for the next login.
        FakeShellExtensions shell(bus.Connect(c.version), c.version, std::nullopt);
        const GnomeExtensionSetup setup =
            SetUpGnomeExtension(bus.Connect("program"), QStringLiteral(TORVIK_GNOME_EXTENSION_DIR));
        EXPECT_TRUE(setup.done) << setup.message.toStdString();
        EXPECT_EQ(setup.state, GnomeExtensionState::WaitingForLogin);
        EXPECT_TRUE(setup.message.contains("log out and in again")) << setup.message.toStdString();
        QFile copied(Installed("home") + "/extension.js");
        QFile form(QStringLiteral(TORVIK_GNOME_EXTENSION_DIR) + "/" + c.form + "/" +
                   kGnomeExtensionUuid + "/extension.js");
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
        ASSERT_TRUE(form.open(QIODevice::ReadOnly));
        // The two forms share the file name, so the contents are compared to see which one was
        // copied.
        EXPECT_EQ(copied.readAll(), form.readAll());
        EXPECT_EQ(Enabled(), QByteArray("['") + kGnomeExtensionUuid + "']");
    }
}

// A user copy of the old form under a newer shell is replaced whole; a copy that fails halfway
// (a full disk) leaves the old copy as it was rather than a mix of the two forms.
TEST_F(GnomeExtensionTest, SetUpReplacesABrokenCopyWholeOrNotAtAll) {
    const QString home = Installed("home");
    const QString modules =
        QStringLiteral(TORVIK_GNOME_EXTENSION_DIR) + "/modules/" + kGnomeExtensionUuid;
    // Maps each file's name to its contents, so one comparison finds files that are missing, left
    // over or changed.
    const auto contents = [](const QString& folder) {
        std::map<std::string, std::string> files;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            QFile read(file.filePath());
            EXPECT_TRUE(read.open(QIODevice::ReadOnly));
            files[file.fileName().toStdString()] = read.readAll().toStdString();
        }
        return files;
    };
    for (const bool diskFull : {true, false}) {
        SCOPED_TRACE(diskFull ? "disk full" : "room enough");
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        const QString scripts =
            QStringLiteral(TORVIK_GNOME_EXTENSION_DIR) + "/scripts/" + kGnomeExtensionUuid;
        for (const QString& name : QDir(scripts).entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(scripts + "/" + name, home + "/" + name));
        }
        // A file that is in neither form. Overwriting the old copy file by file would leave it
        // behind, so the successful case passes only if the whole folder is replaced.
        QFile stray(home + "/left-from-an-old-version.js");
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.close();
        const auto before = contents(home);
        // The user's copy is in place and the shell, at 46.2, calls it out of date: the state in
        // which the setup has to replace an existing copy.
        FakeShellExtensions shell(bus.Connect("46"), QStringLiteral("46.2"), kOutOfDate);
        ASSERT_TRUE(shell.Registered());
        GnomeExtensionSetup setup;
        {
            // Room for the small files, not for the largest.
            std::optional<test::FileSizeLimit> limit;
            // The limit is set only for the disk-full case and ends with this block, before the
            // checks below and the next round write or read files.
            if (diskFull) {
                limit.emplace(1024);
            }
            setup = SetUpGnomeExtension(bus.Connect("program"),
                                        QStringLiteral(TORVIK_GNOME_EXTENSION_DIR));
        }
        EXPECT_EQ(contents(home), diskFull ? before : contents(modules));
        EXPECT_EQ(setup.done, !diskFull) << setup.message.toStdString();
        if (diskFull) {
            EXPECT_TRUE(setup.message.startsWith("The extension could not be installed: "))
                << setup.message.toStdString();
        }
        // Looks at the folder around the extension, hidden entries included: whether the setup
        // succeeded or failed, no half-made or set-aside copy may remain there.
        const QStringList beside =
            QDir(Path("home") + "/gnome-shell/extensions")
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_EQ(beside, QStringList{kGnomeExtensionUuid});
    }
}

TEST_F(GnomeExtensionTest, SetUpTurnsOnTheSystemsExtensionAtOnceWithoutACopy) {
    InstallSystemWide(QStringLiteral("scripts"));
    QFile store(Path("bin/enabled-extensions"));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    // Another extension is already enabled; the setup must add to this list and not write a new
    // one.
    store.write("['other@example.org']\n");
    store.close();
    // The shell already knows this extension, so EnableExtension answers true and it works without
    // a new login. As the system's files serve, the user's folder must stay empty.
    FakeShellExtensions shell(bus.Connect("shell"), QStringLiteral("43.9"), kDisabled);
    const GnomeExtensionSetup setup =
        SetUpGnomeExtension(bus.Connect("program"), QStringLiteral(TORVIK_GNOME_EXTENSION_DIR));
    EXPECT_TRUE(setup.done) << setup.message.toStdString();
    EXPECT_EQ(setup.state, GnomeExtensionState::Working);
    EXPECT_TRUE(shell.Calls().contains("EnableExtension"));
    EXPECT_FALSE(QDir(Installed("home")).exists());
    // The earlier entry keeps its place and the new one follows it.
    EXPECT_EQ(Enabled(), QByteArray("['other@example.org', '") + kGnomeExtensionUuid + "']");
}

TEST_F(GnomeExtensionTest, DoctorTellsTheStateAndWhatToDo) {
    // The check is told of the session through the environment as well as its arguments: a GNOME
    // desktop and a Wayland display. The display's path lies in the temporary folder, so it does
    // not lead to the real compositor.
    const test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
    const test::ScopedEnv compositor("WAYLAND_DISPLAY", Path("wayland-0").toUtf8().constData());
    struct Case {
        const char* what;
        bool installed;
        std::optional<int> shellState;
        const char* platform;
        torvikctl::CheckStatus status;
        std::string detail;
        std::string hint;
    };
    // Each row names the platform the program would run on. The third uses "xcb", where X11
    // windows can still be followed with the extension off; the result is a warning all the same,
    // and the detail tells of that limit.
    const Case cases[] = {
        {"nowhere", false, std::nullopt, "wayland", torvikctl::CheckStatus::Warning,
         "not installed", "torvikctl switching gnome-extension install"},
        {"copied in after the shell started", true, std::nullopt, "wayland",
         torvikctl::CheckStatus::Warning, "", "log out and in again"},
        {"known and off, through Xwayland", true, kDisabled, "xcb", torvikctl::CheckStatus::Warning,
         "meanwhile only X11 programs' windows are followed", "\"Set up GNOME\""},
        {"known and on", true, kEnabled, "wayland", torvikctl::CheckStatus::Ok, ": working", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallSystemWideOrNot(c.installed);
        FakeShellExtensions shell(bus.Connect(c.what), QStringLiteral("43.9"), c.shellState);
        ASSERT_TRUE(shell.Registered());
        const torvikctl::CheckResult result =
            torvikctl::CheckFrontWindow(QLatin1String(c.platform), bus.Connect("doctor"));
        EXPECT_EQ(result.status, c.status) << result.detail;
        // Every state starts with the same words, so the rows above hold only the part in which
        // they differ.
        EXPECT_THAT(result.detail, testing::StartsWith("GNOME Shell, through the program's "
                                                       "extension torvik-focus@torvik.github.io"));
        EXPECT_THAT(result.detail, testing::HasSubstr(c.detail));
        EXPECT_THAT(result.hint, testing::HasSubstr(c.hint));
    }
}

} // namespace
} // namespace torvik
