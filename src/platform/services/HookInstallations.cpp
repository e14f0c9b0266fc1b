#include "platform/services/HookInstallations.h"

#include <algorithm>
#include <vector>

namespace torvik {

namespace {

// An installation's callback; removed stops a delivery already under way from calling it.
template <typename Callback> struct Entry {
    Callback callback;
    bool removed = false;
};
using KeyboardEntry = Entry<KeyCallback>;
using MouseEntry = Entry<std::function<void(QPoint)>>;

// Runs remove when the handle goes.
class Installation : public InputHookHandle {
public:
    explicit Installation(std::function<void()> remove) : remove_(std::move(remove)) {}
    ~Installation() override { remove_(); }

private:
    std::function<void()> remove_;
};

template <typename Callback>
std::unique_ptr<InputHookHandle>
Add(std::vector<std::shared_ptr<Entry<Callback>>>& entries, Callback callback,
    std::function<void(const std::shared_ptr<Entry<Callback>>&)> erase) {
    auto entry = std::make_shared<Entry<Callback>>(Entry<Callback>{std::move(callback)});
    entries.push_back(entry);
    return std::make_unique<Installation>([entry, erase = std::move(erase)] {
        entry->removed = true;
        erase(entry);
    });
}

// Every callback hears the event, with the callbacks as they were when it came: the snapshot
// keeps each alive while it runs, even when it removes itself or installs another.
template <typename Callback, typename... Args>
void Deliver(const std::vector<std::shared_ptr<Entry<Callback>>>& entries, Args... args) {
    const auto snapshot = entries;
    for (const auto& entry : snapshot) {
        if (!entry->removed) {
            entry->callback(args...);
        }
    }
}

template <typename Item> void Erase(std::vector<Item>& items, const Item& item) {
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

} // namespace

struct HookInstallations::State {
    std::function<void()> onRemoved;
    std::vector<std::shared_ptr<KeyboardEntry>> keyboards;
    std::vector<std::shared_ptr<MouseEntry>> mice;
};

HookInstallations::HookInstallations(std::function<void()> onRemoved)
    : state_(std::make_shared<State>()) {
    state_->onRemoved = std::move(onRemoved);
}

HookInstallations::~HookInstallations() = default;

std::unique_ptr<InputHookHandle> HookInstallations::AddKeyboard(KeyCallback onKey) {
    return Add<KeyCallback>(state_->keyboards, std::move(onKey),
                            [weak = std::weak_ptr<State>(state_)](const auto& entry) {
                                if (const auto state = weak.lock()) {
                                    Erase(state->keyboards, entry);
                                    state->onRemoved();
                                }
                            });
}

std::unique_ptr<InputHookHandle> HookInstallations::AddMouse(std::function<void(QPoint)> onPress) {
    return Add<std::function<void(QPoint)>>(
        state_->mice, std::move(onPress), [weak = std::weak_ptr<State>(state_)](const auto& entry) {
            if (const auto state = weak.lock()) {
                Erase(state->mice, entry);
                state->onRemoved();
            }
        });
}

void HookInstallations::Key(int virtualKey, bool released) const {
    if (virtualKey != 0) {
        Deliver(state_->keyboards, virtualKey, released);
    }
}

void HookInstallations::Press(QPoint globalPosition) const {
    Deliver(state_->mice, globalPosition);
}

bool HookInstallations::HasKeyboard() const {
    return !state_->keyboards.empty();
}

bool HookInstallations::HasMouse() const {
    return !state_->mice.empty();
}

} // namespace torvik
