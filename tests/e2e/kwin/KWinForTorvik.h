#pragma once

// A headless KWin of its own for one test's torvik: HOME and the XDG folders inside the test's
// folder, the test's simulator as the mouse, the pointer settings recorded.
#include "../TorvikFiles.h"
#include "KWinSession.h"

#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace torvik::test {

inline std::unique_ptr<KWinSession> KWinForTorvik(const TorvikFiles& files) {
    for (const char* name : {"home", "data", "config"}) {
        ::mkdir((files.folder / name).c_str(), 0700);
    }
    return std::make_unique<KWinSession>(
        files.folder.str(), 1280, 800,
        std::vector<std::string>{
            "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + files.folder / "home",
            "XDG_DATA_HOME=" + files.folder / "data", "XDG_CONFIG_HOME=" + files.folder / "config",
            "XDG_CURRENT_DESKTOP=KDE", "TORVIK_DEVICE=sim:" + files.socket,
            "TORVIK_POINTER_SETTINGS=record:" + files.pointerRecord,
            "TORVIK_FIRST_PAINT_FILE=" + files.firstPaint});
}

} // namespace torvik::test
