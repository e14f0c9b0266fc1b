#pragma once

// Hooks through an application-wide Qt event filter: the fallback where no X server can be asked
// for global events (Wayland, the offscreen platform of the tests). It sees only the program's
// own windows. Keys are converted from the event's keysym when the platform gives one, else from
// the Qt key. The filter is installed only while at least one hook is.

#include "platform/services/HookInstallations.h"
#include "platform/services/InputHooks.h"

#include <memory>

namespace torvik {

class EventFilterHookService : public InputHookService {
public:
    EventFilterHookService();
    ~EventFilterHookService() override;

    // Null without a QCoreApplication.
    std::unique_ptr<InputHookHandle> InstallKeyboardHook(KeyCallback onKey) override;
    KeyReach KeyboardReach() const override { return KeyReach::OwnWindows; }

private:
    class Filter;

    bool InstallFilter();
    void RemoveFilterWhenUnused();

    HookInstallations installations_;
    std::unique_ptr<Filter> filter_;
    bool installed_ = false;
};

} // namespace torvik
