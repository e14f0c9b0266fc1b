/*
 * Runs a test's programs with nothing but the session's environment, and without root's rights
 * when the test has them. Run and Start both go through Launcher and Command, which pick the
 * wrapper program and build its arguments. The constructor makes the runtime folder; HandOver
 * passes the session's folder to the unprivileged user and covers just what exists at that moment,
 * so files made by root afterwards need another call.
 */
#include "HeadlessSession.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace torvik::test {

namespace {

constexpr const char* kEnv = "/usr/bin/env";
constexpr const char* kSetpriv = "/usr/bin/setpriv";
// nobody and nogroup.
constexpr unsigned kUnprivileged = 65534;

bool RunsAsRoot() {
    return ::geteuid() == 0;
}

} // namespace

HeadlessSession::HeadlessSession(const std::string& folder, std::vector<std::string> environment)
    : folder_(folder), environment_(std::move(environment)) {
    ::mkdir(Runtime().c_str(), 0700);
    environment_.push_back("XDG_RUNTIME_DIR=" + Runtime());
}

void HeadlessSession::HandOver() const {
    if (!RunsAsRoot()) {
        return;
    }
    ::chown(folder_.c_str(), kUnprivileged, kUnprivileged);
    // lchown changes a symbolic link itself and not its target, which may lie outside the folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
        ::lchown(entry.path().c_str(), kUnprivileged, kUnprivileged);
    }
}

std::string HeadlessSession::FindInRuntime(const std::string& prefix,
                                           const std::string& notEnd) const {
    // With error passed, a runtime folder that cannot be opened gives no entries instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Runtime(), error)) {
        const std::string name = entry.path().filename().string();
        // Every name ends with the empty string, so an empty notEnd matches nothing. The order of
        // the entries is not fixed, so "first" is whichever comes up first.
        if (name.starts_with(prefix) && !name.ends_with(notEnd)) {
            return name;
        }
    }
    return {};
}

// setpriv and env replace themselves with the program, so the process stopped later is it.
const char* HeadlessSession::Launcher() {
    return RunsAsRoot() ? kSetpriv : kEnv;
}

// With the environment "A=1" and the program "p", root gets "--reuid=65534 --regid=65534
// --clear-groups /usr/bin/env -i A=1 p" for setpriv; any other user gets "-i A=1 p" for env.
// Launcher makes the same test for root, so the two must change together.
std::vector<std::string> HeadlessSession::Command(const std::vector<std::string>& environment,
                                                  const std::string& program,
                                                  const std::vector<std::string>& args) {
    std::vector<std::string> all;
    if (RunsAsRoot()) {
        all = {"--reuid=" + std::to_string(kUnprivileged),
               "--regid=" + std::to_string(kUnprivileged), "--clear-groups", kEnv};
    }
    all.push_back("-i");
    all.insert(all.end(), environment.begin(), environment.end());
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

ProcessResult HeadlessSession::Run(const std::string& program, const std::vector<std::string>& args,
                                   std::chrono::seconds timeout) const {
    return RunProcess(Launcher(), Command(environment_, program, args), timeout);
}

std::unique_ptr<BackgroundProcess> HeadlessSession::Start(const std::string& program,
                                                          const std::vector<std::string>& args,
                                                          const std::string& errorFile) const {
    return StartWith(environment_, program, args, errorFile);
}

std::unique_ptr<BackgroundProcess>
HeadlessSession::StartWith(const std::vector<std::string>& environment, const std::string& program,
                           const std::vector<std::string>& args, const std::string& errorFile) {
    return std::make_unique<BackgroundProcess>(Launcher(), Command(environment, program, args),
                                               errorFile);
}

} // namespace torvik::test
