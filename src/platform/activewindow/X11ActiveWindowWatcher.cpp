#include "platform/activewindow/X11ActiveWindowWatcher.h"

#include "platform/activewindow/DesktopEntries.h"
#include "platform/activewindow/ProcessProgram.h"
#include "platform/activewindow/X11Connection.h"
#include "platform/services/XInput2Hooks.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply: an answer taken without waiting

namespace torvik {

namespace {

// Longest values read, in 32-bit units: WM_CLASS is two short names, the client list a window id
// per window.
constexpr uint32_t kClassLength = 256;
constexpr uint32_t kClientListLength = 4096;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

xcb_get_property_cookie_t AskProperty(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property,
                                      uint32_t length) {
    return xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, length);
}

// The first 32-bit value (a window, a pid); 0 when the property is missing or malformed.
uint32_t FirstValue(const xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply) < 4) {
        return 0;
    }
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply));
}

// WM_CLASS holds the instance and the class, each ended by a zero byte.
void ReadWmClass(const xcb_get_property_reply_t& reply, ApplicationIdentity& identity) {
    const char* value = static_cast<const char*>(xcb_get_property_value(&reply));
    const std::string both(value, static_cast<size_t>(xcb_get_property_value_length(&reply)));
    const size_t end = both.find('\0');
    identity.windowInstance = both.substr(0, end);
    if (end != std::string::npos) {
        const std::string rest = both.substr(end + 1);
        identity.windowClass = rest.substr(0, rest.find('\0'));
    }
}

} // namespace

xcb_connection_t* ConnectToX11(const char* display, xcb_window_t& root, int* screenNumber) {
    int screen = 0;
    xcb_connection_t* x = xcb_connect(display, &screen);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int skipped = 0; skipped < screen && screens.rem > 0; ++skipped) {
        xcb_screen_next(&screens);
    }
    if (xcb_connection_has_error(x) || screens.rem == 0) {
        xcb_disconnect(x);
        return nullptr;
    }
    root = screens.data->root;
    if (screenNumber != nullptr) {
        *screenNumber = screen;
    }
    return x;
}

struct X11ActiveWindowWatcher::Connection {
    // A question sent to the server, answered in the order asked.
    struct Question {
        unsigned int sequence;
        std::function<void(const xcb_get_property_reply_t* answer)> onAnswer; // null on an error
    };

    ~Connection() {
        notifier.reset();
        xcb_disconnect(x);
    }

    void Ask(xcb_window_t window, xcb_atom_t property, uint32_t length,
             std::function<void(const xcb_get_property_reply_t*)> onAnswer) {
        questions.push_back(
            {AskProperty(x, window, property, length).sequence, std::move(onAnswer)});
    }

    // Qt's windows are made on Qt's own connection, so their ids are in its range; a window of
    // a helper process of ours has our pid.
    bool Own(xcb_window_t window, uint32_t pid) const {
        return pid == static_cast<uint32_t>(::getpid()) ||
               (ownMask != 0 && (window & ~ownMask) == ownBase);
    }

    QByteArray display;
    xcb_connection_t* x = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t activeWindow = XCB_NONE;
    xcb_atom_t clientList = XCB_NONE;
    xcb_atom_t pid = XCB_NONE;
    uint32_t ownBase = 0;
    uint32_t ownMask = 0; // 0: Qt's connection is unknown
    std::unique_ptr<QSocketNotifier> notifier;
    std::deque<Question> questions;
    xcb_window_t lastReported = XCB_NONE;
};

std::unique_ptr<X11ActiveWindowWatcher> X11ActiveWindowWatcher::Connect(QObject* parent) {
    const std::optional<QString> display = XInput2HookService::QtDisplay();
    if (!display.has_value()) {
        return nullptr;
    }
    auto connection = std::make_unique<Connection>();
    connection->display = display->toLocal8Bit();
    connection->x = ConnectToX11(connection->display.constData(), connection->root);
    if (connection->x == nullptr) {
        return nullptr;
    }
    xcb_connection_t* x = connection->x;
    // The names' atoms: the one round trip made at start.
    const char* const names[] = {"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST", "_NET_WM_PID"};
    xcb_atom_t* const atoms[] = {&connection->activeWindow, &connection->clientList,
                                 &connection->pid};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i) {
        cookies[i] = xcb_intern_atom(x, 0, std::strlen(names[i]), names[i]);
    }
    for (size_t i = 0; i < std::size(names); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, cookies[i], nullptr);
        *atoms[i] = reply != nullptr ? reply->atom : XCB_NONE;
        std::free(reply);
    }
    if (connection->activeWindow == XCB_NONE) {
        return nullptr;
    }
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x, connection->root, XCB_CW_EVENT_MASK, &events);

    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* qtX11 = application != nullptr
                      ? application->nativeInterface<QNativeInterface::QX11Application>()
                      : nullptr;
    if (qtX11 != nullptr && qtX11->connection() != nullptr) {
        const xcb_setup_t* setup = xcb_get_setup(qtX11->connection());
        connection->ownBase = setup->resource_id_base;
        connection->ownMask = setup->resource_id_mask;
    }
    return std::unique_ptr<X11ActiveWindowWatcher>(
        new X11ActiveWindowWatcher(std::move(connection), parent));
}

X11ActiveWindowWatcher::X11ActiveWindowWatcher(std::unique_ptr<Connection> connection,
                                               QObject* parent)
    : ActiveWindowWatcher(parent), connection_(std::move(connection)) {
    connection_->notifier = std::make_unique<QSocketNotifier>(
        xcb_get_file_descriptor(connection_->x), QSocketNotifier::Read);
    connect(connection_->notifier.get(), &QSocketNotifier::activated, this,
            &X11ActiveWindowWatcher::ReadEvents);
    // The window in front now is reported from the event loop, once the caller is connected.
    AskForActiveWindow();
    xcb_flush(connection_->x);
}

X11ActiveWindowWatcher::~X11ActiveWindowWatcher() = default;

void X11ActiveWindowWatcher::ReadEvents() {
    Connection& c = *connection_;
    // Answers and events both come on the socket; reading one may queue the other inside xcb,
    // where the notifier does not see it, so both are emptied until neither moves.
    for (bool progress = true; progress;) {
        progress = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c.x)) {
            progress = true;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == c.root &&
                change->atom == c.activeWindow) {
                AskForActiveWindow();
            }
            std::free(event);
        }
        while (!c.questions.empty()) {
            void* answer = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (xcb_poll_for_reply(c.x, c.questions.front().sequence, &answer, &error) == 0) {
                break;
            }
            progress = true;
            const PropertyReply reply(static_cast<xcb_get_property_reply_t*>(answer));
            std::free(error);
            const auto onAnswer = std::move(c.questions.front().onAnswer);
            c.questions.pop_front();
            onAnswer(reply.get());
        }
    }
    xcb_flush(c.x);
    if (xcb_connection_has_error(c.x)) {
        c.notifier->setEnabled(false); // the server went away
    }
}

void X11ActiveWindowWatcher::AskForActiveWindow() {
    connection_->Ask(
        connection_->root, connection_->activeWindow, 1,
        [this](const xcb_get_property_reply_t* answer) { OnActiveWindow(FirstValue(answer)); });
}

void X11ActiveWindowWatcher::OnActiveWindow(unsigned int window) {
    Connection& c = *connection_;
    if (window == XCB_NONE || window == c.lastReported) {
        return;
    }
    c.lastReported = window;
    // Both questions go out together; the second answer completes the report.
    auto found = std::make_shared<std::optional<ActiveWindow>>();
    c.Ask(window, XCB_ATOM_WM_CLASS, kClassLength, [found](const xcb_get_property_reply_t* answer) {
        if (answer != nullptr) { // else the window is gone already
            found->emplace();
            ReadWmClass(*answer, (*found)->identity);
        }
    });
    c.Ask(window, c.pid, 1, [this, found, window](const xcb_get_property_reply_t* answer) {
        if (!found->has_value()) {
            return;
        }
        ActiveWindow& active = **found;
        const uint32_t pid = FirstValue(answer);
        active.identity.executable = ProgramOfProcess(pid);
        active.ownProgram = connection_->Own(window, pid);
        emit Activated(active);
    });
}

std::vector<OpenApplication> X11ActiveWindowWatcher::OpenApplications() const {
    // A connection for this alone: its waits leave the watching connection's reading alone.
    xcb_window_t root = XCB_NONE;
    xcb_connection_t* x = ConnectToX11(connection_->display.constData(), root);
    if (x == nullptr) {
        return {};
    }
    const PropertyReply list(xcb_get_property_reply(
        x, AskProperty(x, root, connection_->clientList, kClientListLength), nullptr));
    std::vector<xcb_window_t> windows;
    if (list != nullptr && list->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        windows.assign(ids, ids + xcb_get_property_value_length(list.get()) / 4);
    }
    // Every question first, then the answers: one round trip however many windows there are.
    std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> asked;
    for (const xcb_window_t window : windows) {
        asked.emplace_back(AskProperty(x, window, XCB_ATOM_WM_CLASS, kClassLength),
                           AskProperty(x, window, connection_->pid, 1));
    }
    std::vector<OpenApplication> applications;
    for (size_t i = 0; i < windows.size(); ++i) {
        const PropertyReply wmClass(xcb_get_property_reply(x, asked[i].first, nullptr));
        const PropertyReply pid(xcb_get_property_reply(x, asked[i].second, nullptr));
        if (wmClass == nullptr || connection_->Own(windows[i], FirstValue(pid.get()))) {
            continue;
        }
        ApplicationIdentity identity;
        ReadWmClass(*wmClass, identity);
        identity.executable = ProgramOfProcess(FirstValue(pid.get()));
        AddOpenApplication(applications, identity);
    }
    xcb_disconnect(x);
    return applications;
}

} // namespace torvik
