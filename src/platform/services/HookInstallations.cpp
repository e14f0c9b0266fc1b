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

// Runs remove when the handle goes.
class Installation : public InputHookHandle {
public:
    explicit Installation(std::function<void()> remove) : remove_(std::move(remove)) {}
    ~Installation() override { remove_(); }

private:
    std::function<void()> remove_;
};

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

// Adds the callback to the list of state; the handle takes it out again while state lives.
template <typename State, typename Callback>
std::unique_ptr<InputHookHandle> Add(const std::shared_ptr<State>& state,
                                     std::vector<std::shared_ptr<Entry<Callback>>> State::*list,
                                     Callback callback) {
    auto entry = std::make_shared<Entry<Callback>>(Entry<Callback>{std::move(callback)});
    ((*state).*list).push_back(entry);
    return std::make_unique<Installation>([weak = std::weak_ptr<State>(state), list, entry] {
        entry->removed = true;
        if (const auto alive = weak.lock()) {
            Erase((*alive).*list, entry);
            alive->onRemoved();
        }
    });
}

} // namespace

struct HookInstallations::State {
    std::function<void()> onRemoved;
    std::vector<std::shared_ptr<KeyboardEntry>> keyboards;
};

HookInstallations::HookInstallations(std::function<void()> onRemoved)
    : state_(std::make_shared<State>()) {
    state_->onRemoved = std::move(onRemoved);
}

HookInstallations::~HookInstallations() = default;

std::unique_ptr<InputHookHandle> HookInstallations::AddKeyboard(KeyCallback onKey) {
    return Add(state_, &State::keyboards, std::move(onKey));
}

void HookInstallations::Key(int virtualKey, bool released) const {
    if (virtualKey != 0) {
        Deliver(state_->keyboards, virtualKey, released);
    }
}

bool HookInstallations::HasKeyboard() const {
    return !state_->keyboards.empty();
}

} // namespace torvik
