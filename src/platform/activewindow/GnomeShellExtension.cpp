/*
 * Finds out whether the shell extension is installed and running, and sets it up on request.
 * GnomeExtensionStatusOf combines what lies on disk with what the shell answers over D-Bus.
 * SetUpGnomeExtension acts on that state: it copies the files if needed, turns the extension on
 * both through the shell and in the settings, then reads the state again for its result. The D-Bus
 * calls and gsettings runs block the calling thread, and failures come back as texts for the user.
 */
#include "platform/activewindow/GnomeShellExtension.h"

#include "macros/FolderSwap.h"
#include "profiles/DataFile.h"
#include "profiles/Folders.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace torvik {

namespace {

// The limit in milliseconds for one D-Bus call or one gsettings run, not for a whole setup, which
// makes several of them in a row.
constexpr int kAnswerWaitMs = 5000;
// The extension's files are a few kilobytes of script.
constexpr std::size_t kMaxExtensionFileBytes = 1 << 20;
constexpr const char* kShellService = "org.gnome.Shell";
constexpr const char* kShellPath = "/org/gnome/Shell";
constexpr const char* kExtensionsInterface = "org.gnome.Shell.Extensions";
// The shell's ExtensionState values.
constexpr int kEnabled = 1;
constexpr int kError = 3;
constexpr int kOutOfDate = 4;

QDBusMessage ExtensionsCall(const char* method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kShellService), QLatin1String(kShellPath),
                                       QLatin1String(kExtensionsInterface), QLatin1String(method));
    call << QLatin1String(kGnomeExtensionUuid);
    return call;
}

QString ShellVersion(QDBusConnection& bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QLatin1String(kShellService), QLatin1String(kShellPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QLatin1String(kShellService) << QStringLiteral("ShellVersion");
    // Properties.Get wraps its value in a variant, hence the QDBusVariant that is unwrapped first.
    // An error or a timeout gives an empty string, which GnomeExtensionStatusOf takes as no shell.
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, kAnswerWaitMs);
    return reply.isValid() ? reply.value().variant().toString() : QString();
}

QString UserExtensionFolder() {
    return QString::fromStdString(AppDataFolder()) + QStringLiteral("/gnome-shell/extensions/") +
           QLatin1String(kGnomeExtensionUuid);
}

QStringList SystemExtensionFolders() {
    QString dirs = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_DATA_DIRS"));
    // These are the XDG default folders, for a variable that is unset or empty.
    if (dirs.isEmpty()) {
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    }
    QStringList folders;
    // Without SkipEmptyParts a doubled or trailing colon would add a folder at the root of the
    // file system, "/gnome-shell/extensions/...".
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        folders << dir + QStringLiteral("/gnome-shell/extensions/") +
                       QLatin1String(kGnomeExtensionUuid);
    }
    return folders;
}

// The folder alone does not count: the shell needs metadata.json to load an extension.
bool HasExtension(const QString& folder) {
    return QFileInfo(folder + QStringLiteral("/metadata.json")).isFile();
}

// 42 to 44 run scripts, 45 and later ES modules.
QString FormFor(const QString& shellVersion) {
    // "46.2" gives 46 and so the modules, "43.9" gives 43 and the scripts. A version that does not
    // start with a number gives 0, so scripts as well.
    return shellVersion.section(QLatin1Char('.'), 0, 0).toInt() >= 45 ? QStringLiteral("modules")
                                                                      : QStringLiteral("scripts");
}

// Fills a staging folder beside the user's copy and switches the two over, so a failed or
// interrupted copy (a full disk, a crash) leaves the earlier copy whole, never a mix of two forms.
bool InstallFolder(const QString& from, const QString& to, QString* failure) {
    // failure is written only on the paths that return false.
    const std::string target = to.toStdString();
    RecoverInterruptedSwap(target);
    const QString staging = QString::fromStdString(StagingFolderFor(target));
    QDir(staging).removeRecursively(); // left by an interrupted setup
    // mkpath makes the parent folders too, which may not exist before the user's first extension.
    if (!QDir().mkpath(staging)) {
        *failure = QStringLiteral("%1 could not be made").arg(staging);
        return false;
    }
    // Only files directly in the folder are copied. Subfolders and hidden files are left out, so
    // an extension that gains a subfolder needs more than this loop.
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files)) {
        std::vector<std::uint8_t> bytes;
        FileResult result =
            ReadDataFile(file.filePath().toStdString(), kMaxExtensionFileBytes, bytes);
        const QString written = staging + QLatin1Char('/') + file.fileName();
        // One result serves both steps: after a failed read nothing is written, and the reason
        // told below belongs to the step that failed.
        if (result) {
            result = WriteDataFile(written.toStdString(), bytes);
        }
        if (!result) {
            *failure = QStringLiteral("%1 could not be copied: %2")
                           .arg(file.filePath(), QString::fromStdString(result.reason));
            QDir(staging).removeRecursively();
            return false;
        }
    }
    // Reached only once every listed file has been written to staging.
    if (!SwapInFolder(staging.toStdString(), target)) {
        *failure = QStringLiteral("%1 could not be replaced").arg(to);
        QDir(staging).removeRecursively();
        return false;
    }
    return true;
}

// Adds the extension to the shell's enabled-extensions setting, which the shell reads when it
// starts (and at once for an extension it knows).
bool EnableInSettings(QString* failure) {
    QProcess get;
    get.start(QStringLiteral("gsettings"),
              {QStringLiteral("get"), QStringLiteral("org.gnome.shell"),
               QStringLiteral("enabled-extensions")});
    // waitForFinished is also false when gsettings could not be started, so a system without it
    // ends here as well.
    if (!get.waitForFinished(kAnswerWaitMs) || get.exitCode() != 0) {
        *failure =
            QStringLiteral("the setting org.gnome.shell enabled-extensions could not be read");
        return false;
    }
    QString list = QString::fromUtf8(get.readAllStandardOutput()).trimmed();
    // With its quotes the uuid matches only as a whole item: 'a@b' is not found in a list that
    // holds 'a@bc'.
    const QString quoted =
        QLatin1Char('\'') + QLatin1String(kGnomeExtensionUuid) + QLatin1Char('\'');
    if (list.contains(quoted)) {
        return true;
    }
    // gsettings prints an empty list with its type, as "@as []". That becomes "[]" and then
    // "['uuid']". A filled list such as "['a@b']" loses its closing bracket and becomes "['a@b',
    // 'uuid']".
    list.remove(QStringLiteral("@as "));
    list = list == QStringLiteral("[]")
               ? QLatin1Char('[') + quoted + QLatin1Char(']')
               : list.left(list.size() - 1) + QStringLiteral(", ") + quoted + QLatin1Char(']');
    QProcess set;
    // The list goes to the program as a single argument and through no command shell, so its
    // quotes and spaces need no escaping.
    set.start(QStringLiteral("gsettings"),
              {QStringLiteral("set"), QStringLiteral("org.gnome.shell"),
               QStringLiteral("enabled-extensions"), list});
    if (!set.waitForFinished(kAnswerWaitMs) || set.exitCode() != 0) {
        *failure =
            QStringLiteral("the setting org.gnome.shell enabled-extensions could not be set");
        return false;
    }
    return true;
}

} // namespace

QString GnomeExtensionStateText(GnomeExtensionState state) {
    switch (state) {
    case GnomeExtensionState::NoShell:
        return QStringLiteral("GNOME Shell is not running in this session");
    case GnomeExtensionState::NotInstalled:
        return QStringLiteral("The GNOME Shell extension of TORVIK Config is not installed");
    case GnomeExtensionState::Off:
        return QStringLiteral("The GNOME Shell extension of TORVIK Config is installed but off");
    case GnomeExtensionState::WaitingForLogin:
        return QStringLiteral("The GNOME Shell extension of TORVIK Config is on from the next "
                              "login: GNOME reads new extensions only when it starts");
    case GnomeExtensionState::Broken:
        return QStringLiteral("GNOME Shell could not run the extension of TORVIK Config");
    case GnomeExtensionState::Working:
        return QStringLiteral(
            "The GNOME Shell extension of TORVIK Config tells the window in front");
    }
    // The switch has no default, which lets compilers warn when a state is added without a text.
    // This return serves values outside the enum.
    return {};
}

GnomeExtensionStatus GnomeExtensionStatusOf(QDBusConnection bus) {
    GnomeExtensionStatus status;
    // The user's folder comes first, so a copy there hides one in a system folder.
    for (const QString& folder : QStringList{UserExtensionFolder()} + SystemExtensionFolders()) {
        if (HasExtension(folder)) {
            status.folder = folder;
            break;
        }
    }
    status.shellVersion = ShellVersion(bus);
    // Decided before the folder is looked at: without a shell the state is NoShell even when the
    // files are installed, and folder is still filled in.
    if (status.shellVersion.isEmpty()) {
        status.state = GnomeExtensionState::NoShell;
        return status;
    }
    if (status.folder.isEmpty()) {
        status.state = GnomeExtensionState::NotInstalled;
        return status;
    }
    // An empty answer: the shell has not read the folder, it was made after the shell started.
    const QDBusReply<QVariantMap> info =
        bus.call(ExtensionsCall("GetExtensionInfo"), QDBus::Block, kAnswerWaitMs);
    // An error or a timeout of this call ends in the same state as an empty answer.
    if (!info.isValid() || info.value().isEmpty()) {
        status.state = GnomeExtensionState::WaitingForLogin;
        return status;
    }
    // Only 1 counts as Working, and 3 and 4 as Broken. Any other number, or a missing key, which
    // reads as 0, ends as Off.
    const int state = info.value().value(QStringLiteral("state")).toInt();
    status.state = state == kEnabled                        ? GnomeExtensionState::Working
                   : state == kError || state == kOutOfDate ? GnomeExtensionState::Broken
                                                            : GnomeExtensionState::Off;
    return status;
}

GnomeExtensionSetup SetUpGnomeExtension(QDBusConnection bus, const QString& sourceFolder) {
    GnomeExtensionSetup setup;
    GnomeExtensionStatus status = GnomeExtensionStatusOf(bus);
    if (status.state == GnomeExtensionState::NoShell) {
        setup.message = GnomeExtensionStateText(status.state);
        return setup;
    }
    if (status.state == GnomeExtensionState::Working) {
        setup.done = true;
        setup.state = status.state;
        setup.message = GnomeExtensionStateText(status.state);
        return setup;
    }
    QString failure;
    // Off and WaitingForLogin skip the copying, since the files are already in place, and go
    // straight to turning the extension on.
    if (status.state == GnomeExtensionState::NotInstalled ||
        status.state == GnomeExtensionState::Broken) {
        // A system folder of the wrong form for this shell is covered by the user's copy.
        const QString form = sourceFolder + QLatin1Char('/') + FormFor(status.shellVersion) +
                             QLatin1Char('/') + QLatin1String(kGnomeExtensionUuid);
        if (!HasExtension(form)) {
            setup.message = QStringLiteral("The extension's files are missing from %1").arg(form);
            return setup;
        }
        if (!InstallFolder(form, UserExtensionFolder(), &failure)) {
            setup.message = QStringLiteral("The extension could not be installed: ") + failure;
            return setup;
        }
    }
    // Both ways of turning it on are tried. EnableInSettings stands first in the condition below,
    // so it runs even when the shell has said yes, and the setup gives up only if both fail.
    const QDBusReply<bool> enabled =
        bus.call(ExtensionsCall("EnableExtension"), QDBus::Block, kAnswerWaitMs);
    // The shell turns on only what it knows; the setting covers the next login.
    if (!EnableInSettings(&failure) && !(enabled.isValid() && enabled.value())) {
        setup.message = QStringLiteral("The extension could not be turned on: ") + failure;
        return setup;
    }
    // Read again because the files and settings may have changed. If the state is still Off or
    // Broken, done is false and the message is that state's text.
    status = GnomeExtensionStatusOf(bus);
    setup.state = status.state;
    setup.done = status.state == GnomeExtensionState::Working ||
                 status.state == GnomeExtensionState::WaitingForLogin;
    setup.message = status.state == GnomeExtensionState::WaitingForLogin
                        ? QStringLiteral("The extension is installed and on. GNOME reads new "
                                         "extensions only when it starts: log out and in again "
                                         "for automatic switching.")
                        : GnomeExtensionStateText(status.state);
    return setup;
}

QString GnomeExtensionSourceFolder() {
    // Found relative to the program, so the installation may lie under any prefix: /usr/bin leads
    // to /usr/share/torvik/gnome-shell. cleanPath removes the ".." from the text without looking
    // at the disk.
    return QDir::cleanPath(QString::fromStdString(ProgramFolder()) +
                           QStringLiteral("/../share/torvik/gnome-shell"));
}

} // namespace torvik
