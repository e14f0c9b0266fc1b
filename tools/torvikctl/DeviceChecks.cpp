// The doctor's checks of the mouse: found, allowed, free, and its firmware.

#include "DoctorChecks.h"
#include "FileHolders.h"
#include "device/Clock.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/DeviceTiming.h"
#include "device/Reports.h"
#include "platform/MouseClaims.h"
#include "platform/hidraw/HidrawEnumeration.h"
#include "platform/hidraw/HidrawTransport.h"
#include "platform/hidraw/ReportDescriptor.h"
#include "profiles/Folders.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace torvikctl {

namespace {

// For a check that cannot run because an earlier one found an obstacle. It is a warning, so that a
// missing mouse counts as a failure once, in CheckMouse.
CheckResult NotChecked(const char* name, const std::string& why) {
    return {name, CheckStatus::Warning, "not checked: " + why, ""};
}

// Pads with zeros up to digits and never cuts: Hex(2, 4) is "0002". A 32-bit value needs at most 8
// digits, which fit the buffer.
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// "/dev/hidraw3: 22d4:1316, configuration interface ff01:0002, feature reports 0x60 64 bytes,
// 0x61 1041 bytes".
std::string Identity(const torvik::HidrawCandidate& mouse) {
    const std::map<std::uint8_t, std::size_t> lengths =
        torvik::FeatureReportLengths(mouse.descriptor);
    std::string reports;
    for (const std::uint8_t id : {torvik::CommandReport::Id, torvik::UploadReportLayout::Id}) {
        const auto length = lengths.find(id);
        // A report id missing from the descriptor is shown as "not declared" rather than left out,
        // so both reports appear in the text.
        reports +=
            std::string(reports.empty() ? "" : ", ") + "0x" + Hex(id, 2) + " " +
            (length == lengths.end() ? "not declared" : std::to_string(length->second) + " bytes");
    }
    return mouse.node + ": " + Hex(mouse.vendor, 4) + ":" + Hex(mouse.product, 4) +
           ", configuration interface " + Hex(torvik::kConfigUsagePage, 4) + ":" +
           Hex(torvik::kConfigUsage, 4) + ", feature reports " + reports;
}

// A node named by the user: its identity from the node itself, else (when this user may not open
// it) from the kernel's sysfs entry of the device number. False, with errno, when neither tells.
bool ReadNamedNode(const std::string& node, torvik::HidrawCandidate& mouse) {
    mouse.node = node;
    // O_NONBLOCK keeps the open from waiting when the user names something like a FIFO by mistake.
    const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        const bool read = torvik::ReadOpenNodeIdentity(fd, mouse);
        // close may change errno, and the caller reads it after a failed read.
        const int error = errno;
        ::close(fd);
        errno = error;
        return read;
    }
    // Kept because stat and the sysfs read may overwrite errno, while CheckMouse needs the reason
    // why the open failed.
    const int openError = errno;
    struct stat device {};
    // Entries under /sys/dev/char exist only for character devices and are named by device number:
    // major 240, minor 3 is /sys/dev/char/240:3. Reading them does not take permission to open the
    // node itself.
    if (::stat(node.c_str(), &device) == 0 && S_ISCHR(device.st_mode)) {
        const std::string syspath = "/sys/dev/char/" + std::to_string(major(device.st_rdev)) + ":" +
                                    std::to_string(minor(device.st_rdev));
        if (torvik::ReadHidrawCandidate(syspath, mouse)) {
            return true;
        }
    }
    errno = openError;
    return false;
}

// The paths are filled in before the simulator is tried, so the failure text can name the socket.
// The lock is a file beside the socket, "/tmp/m.sock.lock" for "/tmp/m.sock", and
// CheckOtherPrograms opens that file instead of the socket.
CheckResult CheckSimulator(const torvik::DeviceSelection& selection, FoundMouse& found) {
    found.simulator = true;
    found.path = selection.socketPath;
    found.lockPath = selection.socketPath + ".lock";
    const std::unique_ptr<torvik::DeviceBackend> backend = selection.MakeBackend();
    // A simulator that does not run and one whose mouse is unplugged are not told apart here, so
    // the hint covers both.
    if (backend->Open().status != torvik::OpenStatus::Opened) {
        return {"mouse", CheckStatus::Failed, "no plugged-in simulator at " + found.path,
                "start 'torvik-sim --socket " + found.path +
                    "', or plug it in with 'torvik-sim ctl " + found.path + " plug'"};
    }
    found.found = true;
    found.identified = true;
    found.usable = true;
    return {"mouse", CheckStatus::Ok, "torvik-sim at " + found.path + ", plugged in", ""};
}

// Shared by the named node and the search. A mouse whose reports do not fit is still found and
// identified, so the permission and the other programs are checked all the same; only usable is
// false, and CheckFirmware stops at that.
CheckResult FoundAt(const torvik::HidrawCandidate& mouse, FoundMouse& found) {
    found.found = true;
    found.path = mouse.node;
    // A real mouse is locked on its own node, unlike the simulator with its separate lock file.
    found.lockPath = mouse.node;
    found.identified = true;
    std::string reason;
    found.usable = torvik::MouseFeatureLengths(mouse.descriptor, reason).has_value();
    if (!found.usable) {
        return {"mouse", CheckStatus::Failed,
                torvik::OpenFailureText(torvik::OpenStatus::Unsupported, mouse.node, reason),
                "a newer TORVIK Config may talk with this firmware"};
    }
    return {"mouse", CheckStatus::Ok, Identity(mouse), ""};
}

// Without an entry in the user database only the number is shown: "this user (uid 1000)" instead
// of "this user (NAME, uid 1000)".
std::string UserName() {
    const uid_t uid = ::getuid();
    const passwd* user = ::getpwuid(uid);
    return std::string("this user (") + (user ? user->pw_name : "") + (user ? ", " : "") + "uid " +
           std::to_string(uid) + ")";
}

// "mode 0660, owner root, group input, with an access list (ACL)".
std::string NodeAccess(const std::string& node) {
    struct stat file {};
    // The failure is returned as text because callers put the result straight after the node's
    // path.
    if (::stat(node.c_str(), &file) != 0) {
        return "cannot be looked at: " + std::string(std::strerror(errno));
    }
    char mode[8];
    // The mask drops the file type and keeps the permission bits: a character device with st_mode
    // 020660 is shown as 0660.
    std::snprintf(mode, sizeof mode, "%04o", unsigned(file.st_mode & 07777));
    const passwd* owner = ::getpwuid(file.st_uid);
    std::string access = std::string("mode ") + mode + ", owner " +
                         (owner ? owner->pw_name : std::to_string(file.st_uid));
    // udev's "uaccess" tag becomes an ACL entry for the user at the seat.
    if (::getxattr(node.c_str(), "system.posix_acl_access", nullptr, 0) > 0) {
        // A size of 0 asks getxattr only for the length of the attribute, so no buffer is needed.
        // Without an access list it gives -1 and nothing is added.
        access += ", with an access list (ACL)";
    }
    return access;
}

// The first folder that has the rule wins, so the order of ruleFolders decides which path is
// reported. An empty string means that none has it.
std::string InstalledRule(const std::vector<std::string>& ruleFolders) {
    for (const std::string& folder : ruleFolders) {
        const std::string rule = folder + "/" + kUdevRuleName;
        if (std::filesystem::is_regular_file(rule)) {
            return rule;
        }
    }
    return {};
}

// Where to copy the rule from: the copy an install under another prefix put beside the program.
std::string RuleInstallHint() {
    const std::filesystem::path besideProgram =
        std::filesystem::path(torvik::ProgramFolder()) / "../lib/udev/rules.d" / kUdevRuleName;
    // The path goes into a command for the user to copy, so weakly_canonical resolves its "..": a
    // program in /opt/torvik/bin gives /opt/torvik/lib/udev/rules.d.
    const std::string source = std::filesystem::is_regular_file(besideProgram)
                                   ? std::filesystem::weakly_canonical(besideProgram).string()
                                   : std::string(kUdevRuleName) +
                                         " (from lib/udev/rules.d of the install, or packaging/ "
                                         "of the source)";
    return "install the udev rule: 'sudo cp " + source +
           " /etc/udev/rules.d/', then 'sudo udevadm control --reload-rules' and 'sudo udevadm "
           "trigger --subsystem-match=hidraw', or plug the mouse in again";
}

// For a rule that is installed while the node still refuses this user. udev applies rules when it
// handles a device's event, so a node that was there before the rule needs a trigger or a new
// plug-in.
constexpr const char* kApplyRuleHint =
    "run 'sudo udevadm control --reload-rules' and 'sudo udevadm trigger "
    "--subsystem-match=hidraw', or plug the mouse in again; the rule lets in the user at the "
    "desktop's seat, not a login over ssh";

} // namespace

const char* CheckStatusName(CheckStatus status) {
    switch (status) {
    case CheckStatus::Ok:
        return "ok";
    case CheckStatus::Warning:
        return "warning";
    case CheckStatus::Failed:
        return "failed";
    }
    return "";
}

// In udev's order of precedence, with the administrator's folder first, so InstalledRule reports
// the copy that udev prefers.
std::vector<std::string> UdevRuleFolders() {
    return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d",
            "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
}

// Has to run before the other device checks, which take the node, the lock path and the flags from
// found. There are three ways in: the simulator, a node the user named, and a search of all hidraw
// nodes.
CheckResult CheckMouse(const torvik::DeviceSelection& selection, FoundMouse& found) {
    if (selection.kind == torvik::DeviceSelection::Kind::Simulator) {
        return CheckSimulator(selection, found);
    }
    if (!selection.node.empty()) {
        torvik::HidrawCandidate mouse;
        if (ReadNamedNode(selection.node, mouse)) {
            // A mouse has one hidraw node per HID interface, so a node of the right mouse is
            // refused too unless it is the configuration interface.
            if (!torvik::IsMouseConfiguration(mouse)) {
                return {"mouse", CheckStatus::Failed,
                        selection.node + " is " + Hex(mouse.vendor, 4) + ":" +
                            Hex(mouse.product, 4) + ", not the TORVIK's configuration interface",
                        "name the TORVIK's node, or leave --device at hidraw to search for it"};
            }
            return FoundAt(mouse, found);
        }
        // errno still comes from ReadNamedNode; a call placed between the two could change it and
        // send the user to the wrong hint.
        if (errno == EACCES || errno == EPERM) {
            // The permission check tells what to do; the node may well be the mouse.
            found.found = true;
            found.path = selection.node;
            found.lockPath = selection.node;
            // identified is not set on this path, and CheckFirmware does not talk to a mouse
            // without it. CheckPermission goes ahead, since found is set.
            return {"mouse", CheckStatus::Warning,
                    selection.node + " is there, but what it is cannot be read without the "
                                     "permission to open it",
                    ""};
        }
        return {"mouse", CheckStatus::Failed,
                "no TORVIK mouse at " + selection.node + " (" + std::strerror(errno) + ")",
                "plug the mouse in, or name its node: 'ls -l /dev/hidraw*' lists them"};
    }
    std::vector<torvik::HidrawCandidate> mice;
    // Matters only when no configuration interface turns up: it separates a mouse that is plugged
    // in but incomplete from no mouse at all.
    bool otherInterfaces = false;
    for (torvik::HidrawCandidate& candidate : torvik::EnumerateHidraw()) {
        if (torvik::IsMouseConfiguration(candidate)) {
            mice.push_back(std::move(candidate));
        } else if (candidate.vendor == torvik::kMouseVendor &&
                   candidate.product == torvik::kMouseProduct) {
            otherInterfaces = true;
        }
    }
    if (mice.empty()) {
        return {"mouse", CheckStatus::Failed,
                otherInterfaces ? "the TORVIK's hidraw nodes are there, but none carries its "
                                  "configuration interface"
                                : "no TORVIK mouse (" + Hex(torvik::kMouseVendor, 4) + ":" +
                                      Hex(torvik::kMouseProduct, 4) + ") among the hidraw nodes",
                "plug the mouse in (directly, not through an unpowered hub); 'ls -l "
                "/dev/hidraw*' lists the nodes"};
    }
    // The first mouse in the enumeration is the one the later checks look at; the others are only
    // named.
    CheckResult result = FoundAt(mice.front(), found);
    for (std::size_t i = 1; i < mice.size(); ++i) {
        // With mice at hidraw1, hidraw2 and hidraw4 the detail ends in "; more TORVIK mice, not
        // used: /dev/hidraw2, /dev/hidraw4".
        result.detail += (i == 1 ? "; more TORVIK mice, not used: " : ", ") + mice[i].node;
    }
    return result;
}

// Opens the node for real instead of judging its mode, since groups and access lists decide as
// well. The mode, the owner and the rule only explain the outcome.
CheckResult CheckPermission(const FoundMouse& found, const std::vector<std::string>& ruleFolders) {
    if (!found.found) {
        return NotChecked("permission", "no mouse was found");
    }
    if (found.simulator) {
        return {"permission", CheckStatus::Ok,
                UserName() + " may connect to " + found.path + "; the simulator needs no udev rule",
                ""};
    }
    // Opened for writing too, so a node that ReadNamedNode could open read-only may still fail
    // here.
    const int fd = ::open(found.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    // Saved at once, because close and the lookups below may change errno before it is tested.
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    const std::string rule = InstalledRule(ruleFolders);
    const std::string access = found.path + ": " + NodeAccess(found.path);
    if (fd >= 0) {
        // Access works now, but not because of an installed rule, so it is a warning and not Ok.
        if (rule.empty()) {
            return {"permission", CheckStatus::Warning,
                    UserName() + " may open " + access +
                        "; but the udev rule is not where udev reads it, so other users, and "
                        "this one after a re-plug, may not",
                    RuleInstallHint()};
        }
        return {"permission", CheckStatus::Ok,
                UserName() + " may open " + access + "; udev rule " + rule, ""};
    }
    // Something other than permission, for example a mouse unplugged since CheckMouse ran; advice
    // about the udev rule would not help.
    if (error != EACCES && error != EPERM) {
        return {"permission", CheckStatus::Failed,
                found.path + " cannot be opened: " + std::strerror(error),
                "plug the mouse in again"};
    }
    return {"permission", CheckStatus::Failed,
            UserName() + " may not open " + access + " (" + std::strerror(error) + ")" +
                (rule.empty() ? "; the udev rule is not installed where udev reads it"
                              : "; the udev rule " + rule +
                                    " is installed, but not applied to "
                                    "this node"),
            rule.empty() ? RuleInstallHint() : kApplyRuleHint};
}

CheckResult CheckOtherPrograms(const FoundMouse& found, bool& analysisElsewhere) {
    // Set before the early returns, so CheckFirmware gets a defined value even when nothing could
    // be checked.
    analysisElsewhere = false;
    if (!found.found) {
        return NotChecked("other-programs", "no mouse was found");
    }
    const int fd = ::open(found.lockPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return NotChecked("other-programs",
                          found.lockPath + " cannot be opened (" + std::strerror(errno) + ")");
    }
    torvik::MouseClaims claims(fd);
    // Listed once, before any waiting, so the names in the result are those of the programs that
    // had the mouse open at this moment.
    const std::vector<FileHolder> holders = FileHolders(found.lockPath);
    // The pointer to member picks the claim to look at, so one lambda names the programs behind an
    // analysis or behind an exchange.
    auto holding = [&holders](bool FileHolder::*claim) {
        std::vector<FileHolder> claimants;
        for (const FileHolder& holder : holders) {
            if (holder.*claim) {
                claimants.push_back(holder);
            }
        }
        return HolderNames(claimants);
    };
    CheckResult result{"other-programs", CheckStatus::Ok, "no other program holds the mouse", ""};
    // Asked first, and the exchange lock is then left alone: a running analysis is expected to
    // take long and is a warning, while a stuck exchange is a failure.
    if (claims.AnalysisElsewhere()) {
        analysisElsewhere = true;
        result = {"other-programs", CheckStatus::Warning,
                  holding(&FileHolder::analysisClaim) +
                      " is measuring the surface: other programs' commands wait for it, for up "
                      "to " +
                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                         torvik::DeviceTiming::kAnalysisLockWait)
                                         .count()) +
                      " s",
                  "wait for the analysis to end; ending the program that runs it frees the mouse"};
    } else {
        // An exchange takes at most a select's 1.5 s: what holds it as long as a command waits
        // has hung.
        const auto giveUp =
            std::chrono::steady_clock::now() + torvik::DeviceTiming::kExchangeLockWait;
        // The first try comes before the loop, so a free mouse costs no waiting. A busy one is
        // tried again at each poll interval until the time a command would wait has passed.
        bool free = claims.TryLockExchange();
        while (!free && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(torvik::DeviceTiming::kExchangeLockPoll);
            free = claims.TryLockExchange();
        }
        if (free) {
            // The lock was taken only to see whether it is free. Keeping it would block the
            // exchanges of other programs while this check finishes.
            claims.UnlockExchange();
        } else {
            result = {"other-programs", CheckStatus::Failed,
                      holding(&FileHolder::exchangeClaim) +
                          " has held the mouse longer than a command waits for it",
                      "end that program: its exchange with the mouse has hung"};
        }
    }
    ::close(fd);
    // Having the mouse open without holding it up is no problem, so those programs are only added
    // to the Ok text.
    if (result.status == CheckStatus::Ok && !holders.empty()) {
        result.detail += "; open in " + HolderNames(holders);
    }
    return result;
}

// Runs last, as it needs what CheckMouse and CheckOtherPrograms found. Each obstacle they reported
// ends it with its own "not checked" reason, before the mouse is opened.
CheckResult CheckFirmware(const torvik::DeviceSelection& selection, const FoundMouse& found,
                          bool analysisElsewhere) {
    if (!found.found) {
        return NotChecked("firmware", "no mouse was found");
    }
    if (!found.identified) {
        return NotChecked("firmware", "this user may not open the mouse");
    }
    if (!found.usable) {
        return NotChecked("firmware", "this program cannot talk with the mouse");
    }
    if (analysisElsewhere) {
        return NotChecked("firmware", "another program's surface analysis holds the mouse");
    }
    torvik::DeviceSelection chosen = selection;
    if (!found.simulator) {
        // Pins the link to the node that was checked; with several mice, a new search could settle
        // on another one. The simulator's selection already holds its socket path.
        chosen.node = found.path;
    }
    const std::unique_ptr<torvik::DeviceBackend> backend = chosen.MakeBackend();
    torvik::SystemClock clock;
    // The link works through the backend and the clock, so both are declared before it and outlive
    // it.
    torvik::DeviceLink link(*backend, clock);
    if (!link.OpenDevice()) {
        // Possible even for an identified mouse, since sysfs can identify it without the
        // permission to open it. CheckPermission reports that as the failure, so here it is only
        // "not checked".
        if (link.LastOpenStatus() == torvik::OpenStatus::PermissionDenied) {
            return NotChecked("firmware", "this user may not open the mouse");
        }
        return {"firmware", CheckStatus::Failed, link.LastOpenFailureText(),
                "plug the mouse in again"};
    }
    std::uint16_t version = 0;
    // version holds the mouse's answer only after Done, so it is not used before this test.
    if (torvik::ReadDeviceInfo(link, version) != torvik::CommandStatus::Done) {
        return {"firmware", CheckStatus::Failed,
                torvik::ExchangeFailureText(link, "reading the firmware version"),
                "plug the mouse in again; if that does not help, try another USB port"};
    }
    const std::string needed =
        torvik::FirmwareVersionText(torvik::kMinimumFirmwareVersion) + " or later is needed";
    // Firmware versions count in hundredths, 393 being shown as 3.93, so they are compared as
    // whole numbers and turned into text only for the message.
    if (torvik::IsFirmwareOutOfDate(version)) {
        return {"firmware", CheckStatus::Failed,
                "firmware " + torvik::FirmwareVersionText(version) + " is out of date (" + needed +
                    "): Apply, OK and Reset show the firmware notice instead of writing",
                "update the mouse's firmware with the maker's updater from its support site"};
    }
    return {"firmware", CheckStatus::Ok,
            "firmware " + torvik::FirmwareVersionText(version) + " (" + needed + ")", ""};
}

} // namespace torvikctl
