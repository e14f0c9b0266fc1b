/*
 * Applies pointer settings on KDE in two ways: through an optional live backend, and by writing
 * Plasma's configuration files with a kwriteconfig tool. Apply reads the input device list, lets
 * PointerNames pick the mice with the expected vendor and product, and has Commands build the
 * writes for the general mouse settings and for each of those names. The commands run one after
 * another, and the last one sends the notice that makes Plasma read the files again.
 */
#include "platform/services/KdePointerSettings.h"

#include "platform/hidraw/HidrawEnumeration.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace torvik {

namespace {

const QStringList kWriters = {"kwriteconfig6", "kwriteconfig5"};
// libinput's profile flags, which KWin stores as they are.
const QString kFlatProfile = "1";
const QString kAdaptiveProfile = "2";
// KGlobalSettings' change type SettingsChanged (3) for the category SETTINGS_MOUSE (0).
const QStringList kNotice = {"dbus-send",
                             "--session",
                             "--type=signal",
                             "/KGlobalSettings",
                             "org.kde.KGlobalSettings.notifyChange",
                             "int32:3",
                             "int32:0"};
// A writer that hangs must not hold the Apply up for long.
constexpr int kRunTimeoutMs = 5000;

// The first tool found wins, so kwriteconfig6 is preferred where both are installed. An empty
// result means there is none, which makes Available false and limits Apply to the live backend.
QString Writer() {
    for (const QString& writer : kWriters) {
        if (!QStandardPaths::findExecutable(writer).isEmpty()) {
            return writer;
        }
    }
    return {};
}

// Each group adds its own --group, and their order gives the nesting: {"Libinput", "1", "2",
// "Name"} addresses the group [Libinput][1][2][Name]. The writer stays the first element, which
// Run takes as the program and Apply compares to tell writes from the notice.
QStringList Write(const QString& writer, const QString& file, const QStringList& groups,
                  const QString& key, const QString& value, bool boolean = false) {
    QStringList command{writer, "--file", file};
    for (const QString& group : groups) {
        command << "--group" << group;
    }
    command << "--key" << key;
    if (boolean) {
        command << "--type"
                << "bool";
    }
    // Ends the options, so that a negative speed is not read as one.
    command << "--" << value;
    return command;
}

// Waited for, so that the files are written before the notice asks Plasma to read them.
bool Run(const QStringList& command) {
    const QString program = QStandardPaths::findExecutable(command.first());
    if (program.isEmpty()) {
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(command.mid(1));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    // waitForFinished is false when the program could not start or is still running at the
    // timeout; in the latter case the QProcess destructor kills it on return.
    return process.waitForFinished(kRunTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A file that cannot be opened reads as empty text, which gives no pointer names, so just the
// general settings are written.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

// One entry of the input device list, filled line by line.
struct InputDevice {
    // Set when the entry's vendor and product are those of kMouseVendor and kMouseProduct.
    bool torvik = false;
    bool pointer = false;
    QString name;
};

} // namespace

KdePointerSettings::KdePointerSettings(std::unique_ptr<PointerSettingsBackend> live,
                                       QString inputDevices)
    : live_(std::move(live)), inputDevices_(std::move(inputDevices)) {}

bool KdePointerSettings::Available() {
    return CurrentDesktopIs({"KDE"}) && !Writer().isEmpty();
}

// Builds the full command list without running it. With a wheel value of 3 lines and one pointer
// name there are seven: double-click, wheel, two general pointer writes, two for the device, and
// the notice.
std::vector<QStringList> KdePointerSettings::Commands(const PointerSettingValues& values,
                                                      const QString& writer,
                                                      const QStringList& pointerNames) {
    const QString speed = QString::number(DesktopPointerSpeed(values.mouseSpeed), 'f', 3);
    const bool accelerated = values.acceleration[2] != 0;
    std::vector<QStringList> commands{Write(writer, "kdeglobals", {"KDE"}, "DoubleClickInterval",
                                            QString::number(values.doubleClickTimeMs))};
    // Without a line count, or with the page-scroll value, no command is added and the stored
    // WheelScrollLines stays as it is.
    if (values.wheelScrollLines.has_value() &&
        *values.wheelScrollLines != PointerSettingValues::kWheelPageScroll) {
        commands.push_back(Write(writer, "kdeglobals", {"KDE"}, "WheelScrollLines",
                                 QString::number(*values.wheelScrollLines)));
    }
    commands.push_back(Write(writer, "kcminputrc", {"Mouse"}, "XLbInptPointerAcceleration", speed));
    commands.push_back(Write(writer, "kcminputrc", {"Mouse"}, "XLbInptAccelProfileFlat",
                             accelerated ? "false" : "true", true));
    for (const QString& name : pointerNames) {
        // The ids become decimal text here, although the device list has them in hex: 22D4 would
        // be written as 8916.
        const QStringList device = {"Libinput", QString::number(kMouseVendor),
                                    QString::number(kMouseProduct), name};
        commands.push_back(Write(writer, "kcminputrc", device, "PointerAcceleration", speed));
        commands.push_back(Write(writer, "kcminputrc", device, "PointerAccelerationProfile",
                                 accelerated ? kAdaptiveProfile : kFlatProfile));
    }
    // Must stay last, since Plasma reads the files when the notice arrives.
    commands.push_back(kNotice);
    return commands;
}

// Walks the device list, whose entries are blocks of lines separated by blank ones. A name is kept
// when its block has both the right ids and a mouse handler, so another interface of the same
// device, such as a keyboard, is left out.
QStringList KdePointerSettings::PointerNames(const QString& inputDevices) {
    static const QRegularExpression ids(R"(\bVendor=([0-9a-fA-F]+) Product=([0-9a-fA-F]+))");
    const QString namePrefix = "N: Name=\"";
    const QString handlersPrefix = "H: Handlers=";
    QStringList names;
    InputDevice device;
    const auto finish = [&] {
        // Interfaces can share one name, and a single set of writes covers them all.
        if (device.torvik && device.pointer && !names.contains(device.name)) {
            names.push_back(device.name);
        }
        // Without the reset, flags from one block would carry over into the next.
        device = {};
    };
    for (const QString& line : inputDevices.split('\n')) {
        if (line.trimmed().isEmpty()) {
            finish();
        } else if (line.startsWith("I:")) {
            const QRegularExpressionMatch match = ids.match(line);
            device.torvik = match.hasMatch() &&
                            match.captured(1).toUInt(nullptr, 16) == kMouseVendor &&
                            match.captured(2).toUInt(nullptr, 16) == kMouseProduct;
        } else if (line.startsWith(namePrefix)) {
            // Spaces inside the quotes belong to the name KWin files the device under.
            device.name = line.mid(namePrefix.size());
            // Drops just the closing quote: N: Name="My Mouse" gives My Mouse.
            device.name.chop(device.name.endsWith('"') ? 1 : 0);
        } else if (line.startsWith(handlersPrefix)) {
            // For example, "mouse0 event5" splits into two handlers, and the first one marks a
            // pointer.
            const QStringList handlers = line.mid(handlersPrefix.size()).split(' ');
            device.pointer = std::any_of(handlers.begin(), handlers.end(),
                                         [](const QString& h) { return h.startsWith("mouse"); });
        }
    }
    // The text may end without a blank line, which would lose the last block. After a blank line
    // this adds nothing, as the flags are already cleared.
    finish();
    return names;
}

bool KdePointerSettings::Apply(const PointerSettingValues& values) {
    // The live backend may be null. Its success counts even if no writer is found or the writes
    // fail.
    bool applied = live_ && live_->Apply(values);
    const QString writer = Writer();
    if (writer.isEmpty()) {
        return applied;
    }
    const QStringList pointerNames = PointerNames(ReadText(inputDevices_));
    for (const QStringList& command : Commands(values, writer, pointerNames)) {
        const bool ran = Run(command);
        // True once one write has succeeded. The notice is run too but does not count, since
        // sending it stores no setting.
        applied = (ran && command.first() == writer) || applied;
    }
    return applied;
}

// Changes nothing: a request to turn it on reports success, one to turn it off reports failure.
bool KdePointerSettings::SetFullWindowDragging(bool on) {
    return on;
}

} // namespace torvik
