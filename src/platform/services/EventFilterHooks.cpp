#include "platform/services/EventFilterHooks.h"

#include "platform/services/VirtualKeyTable.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace torvik {

// One event reaches the filter several times: at the window, then at the widget with the focus,
// then at each parent that leaves it unaccepted. Each is counted once, by remembering the last one
// counted.
class EventFilterHookService::Filter : public QObject {
public:
    explicit Filter(const HookInstallations& installations) : installations_(installations) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            OnKey(*static_cast<QKeyEvent*>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct KeySeen {
        const QEvent* event = nullptr; // compared only, never followed
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint32 scanCode = 0;
        quint64 timestamp = 0;
        bool operator==(const KeySeen&) const = default;
    };

    void OnKey(const QKeyEvent& key) {
        const KeySeen seen{&key, key.type(), key.key(), key.nativeScanCode(), key.timestamp()};
        if (seen == lastKey_) {
            return;
        }
        lastKey_ = seen;
        installations_.Key(VirtualKeyOf(key), key.type() == QEvent::KeyRelease);
    }

    // X11 and Wayland give the keysym as the native virtual key; other platforms give none.
    static int VirtualKeyOf(const QKeyEvent& key) {
        if (const int vk = VirtualKeyFromKeysym(key.nativeVirtualKey())) {
            return vk;
        }
        return VirtualKeyFromQtKey(key.key(), key.modifiers());
    }

    const HookInstallations& installations_;
    KeySeen lastKey_;
};

EventFilterHookService::EventFilterHookService()
    : installations_([this] { RemoveFilterWhenUnused(); }),
      filter_(std::make_unique<Filter>(installations_)) {}

// Destroying the filter takes it out of the application.
EventFilterHookService::~EventFilterHookService() = default;

std::unique_ptr<InputHookHandle> EventFilterHookService::InstallKeyboardHook(KeyCallback onKey) {
    return InstallFilter() ? installations_.AddKeyboard(std::move(onKey)) : nullptr;
}

bool EventFilterHookService::InstallFilter() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return false;
    }
    if (!installed_) {
        application->installEventFilter(filter_.get());
        installed_ = true;
    }
    return true;
}

// Called from inside the filter too (a callback removing the last hook), so the filter object
// stays; the application skips a filter removed while it runs the filters.
void EventFilterHookService::RemoveFilterWhenUnused() {
    if (installed_ && installations_.Empty() && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(filter_.get());
        installed_ = false;
    }
}

} // namespace torvik
