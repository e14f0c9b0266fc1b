#include "platform/services/HookInstallations.h"

#include "skin/ControlMessages.h"

#include <QPointer>
#include <algorithm>
#include <vector>

namespace torvik {

namespace {

struct KeyboardEntry {
    QPointer<QObject> target;
};

struct MouseEntry {
    std::function<void(QPoint)> onPress;
    bool removed = false;
};

// Runs remove when the handle goes.
class Installation : public InputHookHandle {
public:
    explicit Installation(std::function<void()> remove) : remove_(std::move(remove)) {}
    ~Installation() override { remove_(); }

private:
    std::function<void()> remove_;
};

template <typename Entry>
void Erase(std::vector<std::shared_ptr<Entry>>& entries, const std::shared_ptr<Entry>& entry) {
    entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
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

std::unique_ptr<InputHookHandle> HookInstallations::AddKeyboard(QObject* target) {
    auto entry = std::make_shared<KeyboardEntry>(KeyboardEntry{target});
    state_->keyboards.push_back(entry);
    return std::make_unique<Installation>([weak = std::weak_ptr<State>(state_), entry] {
        if (const auto state = weak.lock()) {
            Erase(state->keyboards, entry);
            state->onRemoved();
        }
    });
}

std::unique_ptr<InputHookHandle> HookInstallations::AddMouse(std::function<void(QPoint)> onPress) {
    auto entry = std::make_shared<MouseEntry>(MouseEntry{std::move(onPress)});
    state_->mice.push_back(entry);
    return std::make_unique<Installation>([weak = std::weak_ptr<State>(state_), entry] {
        entry->removed = true;
        if (const auto state = weak.lock()) {
            Erase(state->mice, entry);
            state->onRemoved();
        }
    });
}

void HookInstallations::Key(int virtualKey, bool released) const {
    if (virtualKey == 0) {
        return;
    }
    for (const auto& entry : state_->keyboards) {
        PostKeyEventMessage(entry->target, virtualKey, released ? KeyEventMessage::kReleased : 0);
    }
}

void HookInstallations::Press(QPoint globalPosition) const {
    // The snapshot keeps every callback alive while it runs, even when it removes itself.
    const auto snapshot = state_->mice;
    for (const auto& entry : snapshot) {
        if (!entry->removed) {
            entry->onPress(globalPosition);
        }
    }
}

bool HookInstallations::HasKeyboard() const {
    return !state_->keyboards.empty();
}

bool HookInstallations::HasMouse() const {
    return !state_->mice.empty();
}

} // namespace torvik
