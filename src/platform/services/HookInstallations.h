#pragma once

// The installations of one hook service.
//
// Each installation is a keyboard callback, removed by destroying the handle
// that Add returned. Several live at once (a key capture while a recording runs), and removing one
// leaves the others. Delivery works on a snapshot, so a callback may install or remove hooks,
// its own included, while it runs; a removed installation hears nothing more.

#include "platform/services/InputHooks.h"

#include <functional>
#include <memory>

namespace torvik {

class HookInstallations {
public:
    // onRemoved runs after a handle removed its installation, so the service can let go of what
    // it no longer needs. Handles outliving this object do nothing.
    explicit HookInstallations(std::function<void()> onRemoved);
    ~HookInstallations();
    HookInstallations(const HookInstallations&) = delete;
    HookInstallations& operator=(const HookInstallations&) = delete;

    std::unique_ptr<InputHookHandle> AddKeyboard(KeyCallback onKey);

    // A key went down or up, to every keyboard callback. Code 0, a key Windows has no code for,
    // is not reported.
    void Key(int virtualKey, bool released) const;

    bool HasKeyboard() const;
    bool Empty() const { return !HasKeyboard(); }

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace torvik
