#pragma once

// The front window of an X11 desktop: the window manager keeps it in the root window's
// _NET_ACTIVE_WINDOW (EWMH), and the server reports each change of that property. The window's
// WM_CLASS and _NET_WM_PID tell whose it is.
//
// A connection of its own, read through a QSocketNotifier. Nothing on the way from a change to the
// signal waits for the server: each question is sent and its answer taken when it arrives, so
// the program never stalls on a busy server.

#include "platform/activewindow/ActiveWindowWatcher.h"

#include <memory>

namespace torvik {

class X11ActiveWindowWatcher final : public ActiveWindowWatcher {
    Q_OBJECT
public:
    // On the X display Qt's windows are on; null when it cannot be opened.
    static std::unique_ptr<X11ActiveWindowWatcher> Connect(QObject* parent);
    ~X11ActiveWindowWatcher() override;

    // The window manager's client list (_NET_CLIENT_LIST); waits for the server's answers.
    std::vector<OpenApplication> OpenApplications() const override;

private:
    struct Connection;

    X11ActiveWindowWatcher(std::unique_ptr<Connection> connection, QObject* parent);

    void ReadEvents();
    void AskForActiveWindow();
    void OnActiveWindow(unsigned int window);

    std::unique_ptr<Connection> connection_;
};

} // namespace torvik
