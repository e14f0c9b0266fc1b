/*
 * Follows the focused window over a Wayland connection separate from Qt's and keeps a record of
 * each open one. Connect finds the manager global in one blocking roundtrip; the constructor binds
 * it and leaves the answers to ReadEvents, which the socket notifier calls. Dispatching there runs
 * the listener callbacks, which add, update and drop the Toplevel records held by the Connection.
 * A window newly in front at its done event becomes an Activated signal. OpenApplications reads
 * the same records, so it is empty until the event loop has run.
 */
#include "platform/activewindow/WlrootsActiveWindowWatcher.h"

#include "platform/activewindow/DesktopEntries.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cstring>
#include <vector>
#include <wayland-client.h>

namespace torvik {

namespace {

// The newest version whose events this knows; the later ones (fullscreen, parents) change
// nothing here.
constexpr uint32_t kManagerVersion = 3;

// This program's windows carry its desktop file name as app id; on Xwayland the compositor takes
// their X11 class instead, which Qt makes from the application name.
bool IsOwnAppId(const std::string& appId) {
    // Without this, a window that has no app id would match a desktop file name that was never
    // set.
    if (appId.empty()) {
        return false;
    }
    if (appId == QGuiApplication::desktopFileName().toStdString()) {
        return true;
    }
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           appId == QCoreApplication::applicationName().toStdString();
}

} // namespace

// Owns one protocol handle and destroys it with itself, hence no copies: a second owner would
// destroy the handle twice. Libwayland holds this object's address as listener data, so it must
// not move either.
struct WlrootsActiveWindowWatcher::Toplevel {
    Toplevel(WlrootsActiveWindowWatcher* watcher, zwlr_foreign_toplevel_handle_v1* handle)
        : watcher(watcher), handle(handle) {}
    ~Toplevel() { zwlr_foreign_toplevel_handle_v1_destroy(handle); }
    Toplevel(const Toplevel&) = delete;
    Toplevel& operator=(const Toplevel&) = delete;

    WlrootsActiveWindowWatcher* watcher;
    zwlr_foreign_toplevel_handle_v1* handle;
    std::string appId;
    // A handle's state changes take effect together at its "done" event.
    bool activated = false;
    bool activatedPending = false;
};

struct WlrootsActiveWindowWatcher::Connection {
    // The order matters: the notifier goes before the socket it watches is closed, and the
    // protocol objects go before the display, since destroying one sends through it. A Connection
    // that Connect gives up on halfway ends here too, hence the null checks.
    ~Connection() {
        notifier.reset();
        toplevels.clear();
        if (manager != nullptr) {
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
        }
        if (registry != nullptr) {
            wl_registry_destroy(registry);
        }
        // None when the compositor could not be reached.
        if (display != nullptr) {
            wl_display_disconnect(display);
        }
    }

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    uint32_t managerName = 0; // of the global; 0 when the compositor offers none
    uint32_t managerVersion = 0;
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    std::vector<std::unique_ptr<Toplevel>> toplevels;
    // The window of the last Activated signal, only compared and not followed. It stays set when
    // that window loses the focus and is cleared when it closes.
    const Toplevel* lastReported = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
};

std::unique_ptr<WlrootsActiveWindowWatcher> WlrootsActiveWindowWatcher::Connect(QObject* parent,
                                                                                bool* reached) {
    *reached = false;
    auto connection = std::make_unique<Connection>();
    connection->display = wl_display_connect(nullptr);
    if (connection->display == nullptr) {
        return nullptr;
    }
    // Static because libwayland keeps a pointer to the table instead of copying it; the same holds
    // for the other listeners.
    static const wl_registry_listener registryListener = {
        .global =
            [](void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
                if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
                    auto* found = static_cast<Connection*>(data);
                    found->managerName = name;
                    found->managerVersion = version;
                }
            },
        .global_remove = [](void*, wl_registry*, uint32_t) {},
    };
    connection->registry = wl_display_get_registry(connection->display);
    wl_registry_add_listener(connection->registry, &registryListener, connection.get());
    // The compositor sends its globals before it answers the roundtrip, so a managerName still 0
    // afterwards means it offers no manager.
    if (wl_display_roundtrip(connection->display) < 0) {
        return nullptr;
    }
    *reached = true;
    if (connection->managerName == 0) {
        return nullptr;
    }
    return std::unique_ptr<WlrootsActiveWindowWatcher>(
        new WlrootsActiveWindowWatcher(std::move(connection), parent));
}

WlrootsActiveWindowWatcher::WlrootsActiveWindowWatcher(std::unique_ptr<Connection> connection,
                                                       QObject* parent)
    : ActiveWindowWatcher(parent), connection_(std::move(connection)) {
    static const zwlr_foreign_toplevel_manager_v1_listener managerListener = {
        .toplevel =
            [](void* data, zwlr_foreign_toplevel_manager_v1*,
               zwlr_foreign_toplevel_handle_v1* handle) {
                static_cast<WlrootsActiveWindowWatcher*>(data)->AddToplevel(handle);
            },
        .finished =
            [](void* data, zwlr_foreign_toplevel_manager_v1* manager) {
                zwlr_foreign_toplevel_manager_v1_destroy(manager);
                // Keeps ~Connection from destroying the manager a second time.
                static_cast<WlrootsActiveWindowWatcher*>(data)->connection_->manager = nullptr;
            },
    };
    Connection& c = *connection_;
    // Binding above the offered version is a protocol error: an offer of 1 binds 1, an offer of 4
    // binds 3.
    c.manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wl_registry_bind(c.registry, c.managerName, &zwlr_foreign_toplevel_manager_v1_interface,
                         std::min(c.managerVersion, kManagerVersion)));
    zwlr_foreign_toplevel_manager_v1_add_listener(c.manager, &managerListener, this);
    // The compositor answers the bind with every window there is, the one in front among them:
    // read from the event loop, once the caller is connected.
    wl_display_flush(c.display);
    c.notifier =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(c.display), QSocketNotifier::Read);
    connect(c.notifier.get(), &QSocketNotifier::activated, this,
            &WlrootsActiveWindowWatcher::ReadEvents);
}

// Defined here because the unique_ptr needs the complete Connection to delete it, and the header
// only declares that type.
WlrootsActiveWindowWatcher::~WlrootsActiveWindowWatcher() = default;

void WlrootsActiveWindowWatcher::ReadEvents() {
    wl_display* display = connection_->display;
    // Events another call read into the queue come first; then the socket, which the notifier
    // says has data, so the read does not wait.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            break;
        }
    }
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
        // A closed socket stays readable, so an enabled notifier would fire again and again.
        connection_->notifier->setEnabled(false); // the compositor went away
        return;
    }
    // Requests made by the handlers, such as destroying a closed handle, wait in the client's
    // buffer until flushed.
    wl_display_flush(display);
}

void WlrootsActiveWindowWatcher::AddToplevel(zwlr_foreign_toplevel_handle_v1* handle) {
    static const zwlr_foreign_toplevel_handle_v1_listener handleListener = {
        .title = [](void*, zwlr_foreign_toplevel_handle_v1*, const char*) {},
        .app_id = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                     const char* appId) { static_cast<Toplevel*>(data)->appId = appId; },
        .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
        .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
        .state =
            [](void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
                // The array's size is in bytes: 8 bytes hold two states. Each event carries the
                // whole list, so a missing activated entry means the window lost the focus.
                const auto* begin = static_cast<const uint32_t*>(states->data);
                const auto* end = begin + states->size / sizeof(uint32_t);
                static_cast<Toplevel*>(data)->activatedPending =
                    std::find(begin, end, ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) != end;
            },
        .done =
            [](void* data, zwlr_foreign_toplevel_handle_v1*) {
                auto* toplevel = static_cast<Toplevel*>(data);
                toplevel->watcher->OnDone(*toplevel);
            },
        .closed =
            [](void* data, zwlr_foreign_toplevel_handle_v1*) {
                auto* toplevel = static_cast<Toplevel*>(data);
                toplevel->watcher->OnClosed(*toplevel);
            },
        .parent = [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
    };
    // Held by pointer so that a growing vector moves no Toplevel: the listener data and
    // lastReported both rely on its address.
    auto& toplevel = connection_->toplevels.emplace_back(std::make_unique<Toplevel>(this, handle));
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &handleListener, toplevel.get());
}

// Reports a window only on the step from not activated to activated. A done event after a mere
// title change finds both flags true and emits nothing. If A loses the focus and gets it back with
// no other window reported between, lastReported is still A and the signal is not repeated.
void WlrootsActiveWindowWatcher::OnDone(Toplevel& toplevel) {
    const bool cameToFront = toplevel.activatedPending && !toplevel.activated;
    toplevel.activated = toplevel.activatedPending;
    if (cameToFront && &toplevel != connection_->lastReported) {
        connection_->lastReported = &toplevel;
        emit Activated(WindowOf(toplevel));
    }
}

void WlrootsActiveWindowWatcher::OnClosed(Toplevel& toplevel) {
    // A later Toplevel could be allocated at the same address and would then pass for the one
    // already reported.
    if (connection_->lastReported == &toplevel) {
        connection_->lastReported = nullptr;
    }
    // Destroys the Toplevel and its handle, so the reference must not be used after this, here or
    // in the closed callback.
    std::erase_if(connection_->toplevels,
                  [&](const std::unique_ptr<Toplevel>& open) { return open.get() == &toplevel; });
}

ActiveWindow WlrootsActiveWindowWatcher::WindowOf(const Toplevel& toplevel) const {
    ActiveWindow window;
    window.identity.appId = toplevel.appId;
    window.ownProgram = IsOwnAppId(toplevel.appId);
    return window;
}

std::vector<OpenApplication> WlrootsActiveWindowWatcher::OpenApplications() const {
    std::vector<OpenApplication> applications;
    for (const auto& toplevel : connection_->toplevels) {
        const ActiveWindow window = WindowOf(*toplevel);
        // The app id comes in an event after the handle itself, so a record can still be without
        // one.
        if (!window.identity.appId.empty() && !window.ownProgram) {
            AddOpenApplication(applications, window.identity);
        }
    }
    return applications;
}

} // namespace torvik
