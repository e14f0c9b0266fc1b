#pragma once

// Tests on a FuseHidrawNode skip where FUSE cannot be mounted (no /dev/fuse, no permission) and
// fail there instead when TORVIK_REQUIRE_FUSE is set, as scripts/test does.
//
//   void SetUp() override { MountOrSkip(node); }   // the test body is then not run
//   TEST(...) { if (!MountOrSkip(node)) return; ... }
//   TEST(...) { if (!FuseOrSkip()) return; ... start hidraw-node ... }

#include "FuseHidrawNode.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace torvik::test {

// Records the skip, or the failure under TORVIK_REQUIRE_FUSE, for a mount that failed.
inline void SkipWithoutFuse(const std::string& error) {
    const std::string message = "cannot mount a FUSE file system here: " + error;
    if (std::getenv("TORVIK_REQUIRE_FUSE")) {
        // FAIL and GTEST_SKIP return from the function they are in: this lambda.
        [&] {
            FAIL() << message << " (TORVIK_REQUIRE_FUSE is set)";
        }();
    } else {
        [&] {
            GTEST_SKIP() << message;
        }();
    }
}

// Mounts the node; false, with the test skipped or failed, when FUSE is not usable here.
inline bool MountOrSkip(FuseHidrawNode& node) {
    std::string error;
    if (node.Mount(error)) {
        return true;
    }
    SkipWithoutFuse(error);
    return false;
}

// For tests that run hidraw-node as a program of its own: whether a FUSE file system can be
// mounted here, found out once by a trial mount; skips or fails the test as MountOrSkip does.
inline bool FuseOrSkip() {
    static const std::string error = [] {
        VirtualMouse mouse;
        FuseHidrawNode node(mouse);
        std::string reason;
        return node.Mount(reason) ? std::string() : reason;
    }();
    if (error.empty()) {
        return true;
    }
    SkipWithoutFuse(error);
    return false;
}

} // namespace torvik::test
