/*
 * Resolves a pid to its program's path through the kernel's symlink; pid 0 and a failed read give
 * an empty string.
 */
#include "platform/activewindow/ProcessProgram.h"

#include <filesystem>

namespace torvik {

std::string ProgramOfProcess(unsigned pid) {
    if (pid == 0) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return error ? std::string() : program.string();
}

} // namespace torvik
