#pragma once

#include "macros/Macro.h"
#include "profiles/DataStream.h"
#include "profiles/Profile.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvik {

// What a load could not use: each refused file as "PATH: REASON", and where the macro folder was
// moved when something was refused (the next save replaces the folder and would delete it).
struct MacroLoadReport {
    std::vector<std::string> refused;
    std::string keptAs; // empty when nothing was refused or the folder could not be moved
};

// Reads the macros named by folder's list file (a path without a trailing slash) into macros, in
// list order, changing no file. Entries whose file is missing are skipped. Returns each refused
// file as "PATH: REASON": a list or entry that is not a regular file, is larger than its format
// allows, cannot be read or ends before its event count.
std::vector<std::string> ReadMacroFolder(const std::string& folder, MacroOwner* owner,
                                         std::vector<std::unique_ptr<CMacro>>& macros);

// The user's macros as the editor control holds them: the set in list order (load order, then
// creation order), the macro shown, and the folder the set is saved in.
//
// Not thread-safe. A save on another thread works on a Snapshot() taken on the owning thread.
class MacroSet {
public:
    // Writes one file; replaceable so tests can make a write fail.
    using FileWriter = std::function<bool(const std::string& path, const DataStream& data)>;

    explicit MacroSet(MacroOwner* owner = nullptr);

    const std::vector<std::unique_ptr<CMacro>>& Macros() const { return macros_; }
    CMacro* CurrentMacro() const { return currentMacro_; }
    CMacro* FindMacro(std::int32_t id) const;

    const std::string& Folder() const { return macroFolder_; }
    void SetFolder(std::string folder) { macroFolder_ = std::move(folder); }
    void SetFileWriter(FileWriter writer) { writer_ = std::move(writer); }

    // Makes the macro with this id current, creating it (with the owner's client rectangle as
    // its view and no events) at the end of the list when there is none. An existing macro keeps
    // its name. The control then adjusts its scroll bar and repaints.
    CMacro& SelectMacro(const std::u16string& name, std::int32_t id);
    // Removes the macro with this id; the current macro becomes none when it was that one.
    // False when no macro has the id.
    bool DeleteMacro(std::int32_t id);

    // The profile's copy of the macro with this id: name, id and every event in order.
    std::optional<ProfileMacro> CopyMacroForProfile(std::int32_t id) const;

    // True when the current macro has events and none of them is a Release.
    bool IsHoldMacro() const;

    // Replaces the set with the macros of the folder (ReadMacroFolder). When a file was refused,
    // the folder is moved aside, so the user's files outlive the next save.
    MacroLoadReport LoadMacros();

    // Writes every macro and the list file. The files go to a fresh staging folder beside the
    // macro folder, which then takes the macro folder's place in one step; on any failure the
    // old folder stays as it was. False when nothing was saved: a failure, or a folder path
    // shorter than 4 characters.
    //
    // Saves of one folder from several threads (an Apply's snapshot, a recording's end) run one
    // at a time, and the newest state wins: a set older than the one last saved there (a snapshot
    // taken before it) writes nothing and counts as saved.
    bool SaveMacros();

    // Gives each macro the name its file gets in a save and returns those file names, in order:
    // a "1" is added to a name while an earlier macro's file name is the same. A file name is the
    // name made safe, plus the "1"s, plus ".macro": it never leaves the folder, and every "1"
    // changes it even when the safe name was cut short. Called before a save is copied for
    // another thread, so that the names shown and copied into profiles are the names saved.
    std::vector<std::string> MakeNamesUnique();

    // A deep copy for a save or copy on another thread: no owner, so nothing reaches the control.
    MacroSet Snapshot() const;

private:
    bool WriteFolder(const std::string& folder);
    bool WriteAll(const std::string& staging, const std::string& folder);

    MacroOwner* owner_;
    // When a snapshot was taken, in the order of every snapshot and save; 0 for the live set,
    // whose state is as new as the save.
    std::uint64_t snapshotAge_ = 0;
    std::vector<std::unique_ptr<CMacro>> macros_;
    CMacro* currentMacro_ = nullptr;
    std::string macroFolder_;
    FileWriter writer_;
};

} // namespace torvik
