#include "macros/MacroSet.h"

#include "macros/FolderSwap.h"
#include "macros/MacroFile.h"
#include "profiles/Folders.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace torvik {

namespace fs = std::filesystem;

namespace {

// Tolerates "Macros/" so that the staging folder lands beside the folder, not inside it.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool SyncFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A staging folder left by an interrupted save is ours to delete; anything else at that path is
// not, and blocks the save.
bool ClearStaging(const std::string& staging) {
    std::error_code ec;
    const auto status = fs::symlink_status(staging, ec);
    if (!fs::exists(status))
        return true;
    if (!fs::is_directory(status))
        return false;
    fs::remove_all(staging, ec);
    return !ec;
}

// Orders the saves of the process: each save, and each snapshot when it is taken, draws the next
// number; a folder remembers the number of the state it last received.
std::atomic<std::uint64_t> gNextAge{1};
std::mutex gSaveLock;
std::map<std::string, std::uint64_t> gSavedAge; // by folder, under gSaveLock

} // namespace

MacroSet::MacroSet(MacroOwner* owner) : owner_(owner), writer_(WriteWholeFile) {}

CMacro* MacroSet::FindMacro(std::int32_t id) const {
    auto it = std::find_if(macros_.begin(), macros_.end(),
                           [id](const auto& macro) { return macro->id == id; });
    return it == macros_.end() ? nullptr : it->get();
}

CMacro& MacroSet::SelectMacro(const std::u16string& name, std::int32_t id) {
    CMacro* macro = FindMacro(id);
    if (!macro) {
        auto created = std::make_unique<CMacro>();
        created->owner = owner_;
        created->viewRect = owner_ ? owner_->ClientRect() : Rect32{};
        created->id = id;
        created->name = name;
        macro = created.get();
        macros_.push_back(std::move(created));
    }
    currentMacro_ = macro;
    return *macro;
}

bool MacroSet::DeleteMacro(std::int32_t id) {
    auto it = std::find_if(macros_.begin(), macros_.end(),
                           [id](const auto& macro) { return macro->id == id; });
    if (it == macros_.end())
        return false;
    if (it->get() == currentMacro_)
        currentMacro_ = nullptr;
    macros_.erase(it);
    return true;
}

std::optional<ProfileMacro> MacroSet::CopyMacroForProfile(std::int32_t id) const {
    const CMacro* macro = FindMacro(id);
    if (!macro)
        return std::nullopt;
    ProfileMacro copy;
    copy.name = macro->name;
    copy.id = macro->id;
    copy.events.reserve(macro->events.size());
    for (const auto& event : macro->events)
        copy.events.push_back({event.kind, event.code, event.state, event.delay});
    return copy;
}

bool MacroSet::IsHoldMacro() const {
    if (!currentMacro_ || currentMacro_->events.empty())
        return false;
    return std::none_of(
        currentMacro_->events.begin(), currentMacro_->events.end(),
        [](const CEventItem& event) { return event.state == std::uint8_t(EventState::Release); });
}

std::vector<std::string> ReadMacroFolder(const std::string& folder, MacroOwner* owner,
                                         std::vector<std::unique_ptr<CMacro>>& macros) {
    std::vector<std::string> refused;
    const std::string listPath = folder + "/" + kMacroListFileName;
    DataStream list;
    if (const FileResult read = ReadWholeFile(listPath, MaxMacroListBytes(folder), list); !read) {
        if (read.status != FileResult::Status::Missing)
            refused.push_back(read.Describe(listPath));
        return refused;
    }
    for (const auto& path : ParseMacroList(list)) {
        // A ghost macro for an entry without a file would be saved back as an empty macro under
        // its id; skipping it lets bindings to it fall back to their defaults.
        DataStream file;
        const FileResult read = ReadWholeFile(path, kMaxMacroFileBytes, file);
        auto macro = std::make_unique<CMacro>();
        macro->owner = owner;
        if (read && ReadMacroFile(file, *macro))
            macros.push_back(std::move(macro));
        else if (read)
            refused.push_back(path + ": damaged: it ends before its events");
        else if (read.status != FileResult::Status::Missing)
            refused.push_back(read.Describe(path));
    }
    return refused;
}

MacroLoadReport MacroSet::LoadMacros() {
    macros_.clear();
    currentMacro_ = nullptr;
    MacroLoadReport report;
    if (macroFolder_.empty())
        return report;
    const std::string folder = WithoutTrailingSlashes(macroFolder_);
    RecoverInterruptedSwap(folder);
    report.refused = ReadMacroFolder(folder, owner_, macros_);
    if (!report.refused.empty())
        report.keptAs = KeepAside(folder);
    return report;
}

std::vector<std::string> MacroSet::MakeNamesUnique() {
    std::vector<std::string> fileNames;
    fileNames.reserve(macros_.size());
    for (const auto& macro : macros_) {
        const std::string stem = SafeFileName(macro->name);
        std::string ones;
        while (std::find(fileNames.begin(), fileNames.end(), stem + ones + kMacroFileExtension) !=
               fileNames.end()) {
            ones += '1';
            macro->name += u'1';
            if (owner_)
                owner_->Repaint();
        }
        fileNames.push_back(stem + ones + kMacroFileExtension);
    }
    return fileNames;
}

bool MacroSet::WriteAll(const std::string& staging, const std::string& folder) {
    // The list names the files where they will be once the staging folder is switched in.
    const std::vector<std::string> fileNames = MakeNamesUnique();
    std::vector<std::string> paths;
    paths.reserve(macros_.size());
    for (std::size_t i = 0; i < macros_.size(); ++i) {
        if (!writer_(staging + "/" + fileNames[i], WriteMacroFile(*macros_[i])))
            return false;
        paths.push_back(folder + "/" + fileNames[i]);
    }
    return writer_(staging + "/" + kMacroListFileName, BuildMacroList(paths));
}

bool MacroSet::SaveMacros() {
    if (Utf8ToUtf16(macroFolder_).size() < 4)
        return false;
    const std::uint64_t age = snapshotAge_ != 0 ? snapshotAge_ : gNextAge++;
    const std::string folder = WithoutTrailingSlashes(macroFolder_);
    const std::lock_guard lock(gSaveLock);
    std::uint64_t& savedAge = gSavedAge[folder];
    if (savedAge > age)
        return true; // a newer state is there already
    if (!WriteFolder(folder))
        return false;
    savedAge = age;
    return true;
}

bool MacroSet::WriteFolder(const std::string& folder) {
    const fs::path parent = fs::path(folder).parent_path();
    if (fs::path(folder).filename().empty())
        return false; // the root cannot be switched out

    std::error_code ec;
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec)
            return false;
    }
    RecoverInterruptedSwap(folder);
    if (Exists(folder) && !fs::is_directory(fs::status(folder, ec)))
        return false;

    // The staging folder starts empty, as the macro folder would after being emptied, so only
    // names used earlier in this save are taken.
    const std::string staging = StagingFolderFor(folder);
    if (!ClearStaging(staging) || !fs::create_directory(staging, ec))
        return false;
    if (!WriteAll(staging, folder) || !SyncFolder(staging) || !SwapInFolder(staging, folder)) {
        fs::remove_all(staging, ec);
        return false;
    }
    return true;
}

MacroSet MacroSet::Snapshot() const {
    MacroSet copy(nullptr);
    copy.snapshotAge_ = snapshotAge_ != 0 ? snapshotAge_ : gNextAge++;
    copy.macroFolder_ = macroFolder_;
    copy.writer_ = writer_;
    for (const auto& macro : macros_) {
        auto clone = std::make_unique<CMacro>(*macro);
        clone->owner = nullptr;
        if (macro.get() == currentMacro_)
            copy.currentMacro_ = clone.get();
        copy.macros_.push_back(std::move(clone));
    }
    return copy;
}

} // namespace torvik
