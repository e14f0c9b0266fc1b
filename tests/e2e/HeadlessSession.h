#pragma once

#include "Process.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace torvik::test {

// A headless compositor of its own for one test, and the programs run on it, each with only the
// session's environment. Compositors refuse to run as root, and the tests run as root in CI:
// then the compositor and every program on it run as nobody, so the session's folder is handed
// to that user.
class HeadlessSession {
public:
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    bool Running() const { return running_; }

    ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds timeout = std::chrono::seconds(10)) const;
    std::unique_ptr<BackgroundProcess> Start(const std::string& program,
                                             const std::vector<std::string>& args,
                                             const std::string& errorFile = {}) const;

protected:
    // The session's runtime folder ($XDG_RUNTIME_DIR) is made in `folder`.
    HeadlessSession(const std::string& folder, std::vector<std::string> environment);
    ~HeadlessSession() = default;

    std::string Runtime() const { return folder_ + "/runtime"; }
    // Gives the folder and all in it to the user the session's programs run as.
    void HandOver() const;
    // The first file in the runtime folder whose name starts with `prefix` and does not end with
    // `notEnd`; empty when there is none.
    std::string FindInRuntime(const std::string& prefix, const std::string& notEnd) const;
    // Starts a program with this environment instead of the session's.
    static std::unique_ptr<BackgroundProcess> StartWith(const std::vector<std::string>& environment,
                                                        const std::string& program,
                                                        const std::vector<std::string>& args,
                                                        const std::string& errorFile);

    std::string folder_;
    std::vector<std::string> environment_;
    bool running_ = false;

private:
    // The program run with only the environment given (env -i), as the unprivileged user when
    // the test runs as root: Launcher() with these arguments.
    static const char* Launcher();
    static std::vector<std::string> Command(const std::vector<std::string>& environment,
                                            const std::string& program,
                                            const std::vector<std::string>& args);
};

} // namespace torvik::test
