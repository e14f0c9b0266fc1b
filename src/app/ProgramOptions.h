#pragma once

#include <optional>
#include <string>
#include <vector>

namespace torvik {

// The GUI's command line: torvik [--device hidraw[:NODE]|sim:PATH] [--render-pages OUT_DIR]
// [--help]
// [--version].
struct ProgramOptions {
    std::optional<std::string> device;
    std::optional<std::string> renderPagesFolder;
    bool help = false;
    bool version = false;

    // Nothing, with the reason in error, for an unknown option or a missing value.
    static std::optional<ProgramOptions> Parse(const std::vector<std::string>& args,
                                               std::string& error);
};

inline constexpr const char* kProgramUsage =
    "usage: torvik [--device hidraw[:NODE]|sim:PATH] [--render-pages OUT_DIR]\n"
    "       torvik --version\n"
    "\n"
    "  --device          how to reach the mouse (default: $TORVIK_DEVICE, else hidraw)\n"
    "  --render-pages    draw the main window with each page and every pop-up into PNG files\n"
    "                    in OUT_DIR and exit (needs no display)\n";

} // namespace torvik
