/*
 * Reads and changes the rules file that decides which profile each application gets.
 * SwitchingCommand picks the action by its first positional; list goes through Load and one of the
 * two printers, while the changing actions hand a small function to Update, which applies it to
 * the rules in the file. Arguments are checked before Update is called, so a bad profile number
 * never gets as far as the file. Problems leave as UsageError or CommandError for main to report.
 * The gnome-extension action is passed on to GnomeExtensionCommand and does not use the rules
 * here.
 */
#include "SwitchingCommands.h"

#include "CommandLine.h"
#include "GnomeExtensionCommand.h"
#include "JsonOutput.h"
#include "switching/SwitchingRulesFile.h"
#include "switching/SwitchingRulesUpdate.h"

#include <QJsonArray>
#include <QJsonValue>
#include <charconv>
#include <iostream>

namespace torvikctl {

namespace {

constexpr const char* kUsage =
    "usage: torvikctl switching list [--json]\n"
    "       torvikctl switching add APPLICATION PROFILE\n"
    "       torvikctl switching remove APPLICATION\n"
    "       torvikctl switching fallback PROFILE|none\n"
    "       torvikctl switching on|off\n"
    "       torvikctl switching gnome-extension install|status [--json]\n\n"
    "While torvik runs, it selects a profile (1..5) on the mouse when an application's window\n"
    "comes to the front. APPLICATION is a Wayland app id, an X11 window class or instance, or a\n"
    "program's file name; case and a trailing \".desktop\" do not matter. An application\n"
    "without a rule gets the fallback profile, or keeps the profile with \"none\".\n"
    "The rules are kept in $XDG_CONFIG_HOME/Velmor/TORVIK/switching.conf.\n"
    "On GNOME the program learns the window in front from its GNOME Shell extension:\n"
    "\"gnome-extension install\" installs it for this user (unless the system has it) and\n"
    "turns it on; GNOME finds a newly installed extension at the next login.\n";

// The whole text must be the number: from_chars stops at the x of "3x", so end falls short and the
// text is refused. It also takes no leading space or plus sign, and reports an error for empty
// text or a number too large for int. "9" parses but fails IsSwitchProfile.
int ProfileArgument(const std::string& text) {
    int profile = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), profile);
    if (error != std::errc() || end != text.data() + text.size() ||
        !torvik::IsSwitchProfile(profile)) {
        throw UsageError("PROFILE takes a profile number from 1 to 5");
    }
    return profile;
}

// Returns the name in the form rules use. An empty result covers two cases, so the original text
// is looked at again to choose the message: only spaces and tabs, or nothing at all, counts as
// empty, and the rest is blamed on control characters or length.
std::string ApplicationArgument(const std::string& text) {
    std::string application = torvik::ApplicationNameForRule(text);
    if (application.empty()) {
        throw UsageError(text.find_first_not_of(" \t") == std::string::npos
                             ? "APPLICATION must not be empty"
                             : "APPLICATION must be text without control characters, at most " +
                                   std::to_string(torvik::kMaxApplicationNameBytes) + " bytes");
    }
    return application;
}

torvik::SwitchingRules Load(const std::string& path) {
    torvik::SwitchingRulesLoad load = torvik::LoadSwitchingRules(path);
    switch (load.state) {
    // Without readable rules there is nothing to list, so these two states end the command.
    case torvik::SwitchingFileState::Damaged:
    case torvik::SwitchingFileState::Unreadable:
        throw CommandError(load.message);
    // A newer file is still listed with what could be loaded; the message goes to stderr to keep
    // the list on stdout unmixed.
    case torvik::SwitchingFileState::Newer:
        std::cerr << "torvikctl: " << load.message << "\n";
        break;
    case torvik::SwitchingFileState::Read:
    case torvik::SwitchingFileState::Missing:
        break;
    }
    // A member of a local is not moved on return by itself, so without std::move the rules would
    // be copied.
    return std::move(load.rules);
}

// Applies the change to the file as it is now, under the lock other writers take too.
void Update(const std::string& path, const torvik::SwitchingRulesChange& change) {
    const torvik::SwitchingRulesUpdate update = torvik::UpdateSwitchingRules(path, change);
    switch (update.status) {
    // Success may still come with a message, which is shown as a note and does not change the exit
    // code.
    case torvik::SwitchingUpdateStatus::Saved:
    case torvik::SwitchingUpdateStatus::Unchanged:
        if (!update.message.empty()) {
            std::cerr << "torvikctl: " << update.message << "\n";
        }
        break;
    // For these states the message is the error, and the exception keeps SwitchingCommand from
    // returning kExitOk.
    case torvik::SwitchingUpdateStatus::Busy:
    case torvik::SwitchingUpdateStatus::NotRead:
    case torvik::SwitchingUpdateStatus::Failed:
        throw CommandError(update.message);
    }
}

void PrintRulesJson(const torvik::SwitchingRules& rules) {
    QJsonArray list;
    for (const torvik::SwitchingRule& rule : rules.rules) {
        list.append(QJsonObject{{"application", QString::fromStdString(rule.application)},
                                {"profile", rule.profile}});
    }
    // Without a fallback the key is still present, with null as its value: {"enabled": true,
    // "fallback": null, "rules": []}.
    PrintJson({{"enabled", rules.enabled},
               {"fallback", rules.fallback ? QJsonValue(*rules.fallback) : QJsonValue()},
               {"rules", list}});
}

void PrintRules(const torvik::SwitchingRules& rules) {
    std::cout << "switching: " << (rules.enabled ? "on" : "off") << "\n";
    if (rules.fallback) {
        std::cout << "fallback: profile " << *rules.fallback << "\n";
    } else {
        std::cout << "fallback: none (other applications keep the profile)\n";
    }
    if (rules.rules.empty()) {
        std::cout << "rules: none\n";
        return;
    }
    std::cout << "rules:\n";
    for (const torvik::SwitchingRule& rule : rules.rules) {
        std::cout << "  profile " << rule.profile << "  " << rule.application << "\n";
    }
}

} // namespace

int SwitchingCommand(const std::vector<std::string>& rawArgs) {
    const Arguments args(rawArgs, {}, {kJsonFlag});
    if (args.Help()) {
        std::cout << kUsage;
        return kExitOk;
    }
    // The range 1 to 3 only has to fit the widest action, add. Each known action asks again with
    // its own exact count, so "list extra" passes here but not below.
    const std::string& action = args.Positionals(1, 3)[0];
    const std::string path = torvik::SwitchingRulesPath();
    if (action == "list") {
        // Called for its check of the count alone; the result is not needed.
        args.Positionals(1, 1);
        args.Flag(kJsonFlag) ? PrintRulesJson(Load(path)) : PrintRules(Load(path));
    } else if (action == "add") {
        const std::vector<std::string>& positionals = args.Positionals(3, 3);
        const std::string application = ApplicationArgument(positionals[1]);
        const int profile = ProfileArgument(positionals[2]);
        // The change captures locals by reference, so it has to run before Update returns and must
        // not be kept for later.
        Update(path, [&](torvik::SwitchingRules& rules) {
            if (!rules.Add({application, profile})) {
                // A false result from Add is reported as a full list. The exception passes through
                // UpdateSwitchingRules and skips the status handling in Update.
                throw CommandError("there are " + std::to_string(torvik::kMaxSwitchingRules) +
                                   " rules already; remove one first");
            }
            return true;
        });
    } else if (action == "remove") {
        // The name is handed to Remove as typed, without ApplicationArgument, and the error quotes
        // it in the same form.
        const std::string& application = args.Positionals(2, 2)[1];
        Update(path, [&](torvik::SwitchingRules& rules) {
            if (!rules.Remove(application)) {
                throw CommandError("no rule for '" + application + "' in " + path);
            }
            return true;
        });
    } else if (action == "fallback") {
        const std::string& value = args.Positionals(2, 2)[1];
        // "none" becomes an empty optional, which clears the fallback, and "3" becomes profile 3.
        // "6" throws a UsageError here, before the file is opened for the update.
        const std::optional<int> fallback =
            value == "none" ? std::nullopt : std::optional<int>(ProfileArgument(value));
        Update(path, [&](torvik::SwitchingRules& rules) {
            rules.fallback = fallback;
            return true;
        });
    } else if (action == "gnome-extension") {
        // Returns that command's own exit code instead of falling through to kExitOk.
        return GnomeExtensionCommand(args.Positionals(2, 2)[1], args.Flag(kJsonFlag));
    } else if (action == "on" || action == "off") {
        args.Positionals(1, 1);
        Update(path, [&](torvik::SwitchingRules& rules) {
            // Both words share this branch, so whatever is not "on" here is "off".
            rules.enabled = action == "on";
            return true;
        });
    } else {
        throw UsageError("unknown action '" + action + "'");
    }
    return kExitOk;
}

} // namespace torvikctl
