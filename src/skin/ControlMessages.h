#pragma once

#include <QEvent>
#include <QWidget>
#include <functional>

namespace torvik {

// How controls talk to their windows. Every control has a control ID; it never calls its
// window, it notifies it with two synchronous messages:
//   - a command (a click; the Windows WM_COMMAND/BN_CLICKED) carrying the control ID, and
//   - a system command (WM_SYSCOMMAND) carrying two numbers, wParam (usually the control ID or
//     a custom code) and lParam (a value).
// Receivers switch on the ID and leave every other code to the default handling (ignored).
// Key events of the global hooks arrive as a posted message.

inline constexpr int kMenuClosing = 2234; // wParam: a menu is about to hide (1), has hidden (0)

namespace MessageType {
inline const QEvent::Type Command = static_cast<QEvent::Type>(QEvent::User + 1);
inline const QEvent::Type SysCommand = static_cast<QEvent::Type>(QEvent::User + 2);
inline const QEvent::Type KeyEventMessage = static_cast<QEvent::Type>(QEvent::User + 3); // 0x4A8
} // namespace MessageType

class CommandMessage : public QEvent {
public:
    explicit CommandMessage(int controlId) : QEvent(MessageType::Command), controlId_(controlId) {}
    int ControlId() const { return controlId_; }

private:
    int controlId_;
};

class SysCommandMessage : public QEvent {
public:
    SysCommandMessage(int wParam, qintptr lParam)
        : QEvent(MessageType::SysCommand), wParam_(wParam), lParam_(lParam) {}
    int WParam() const { return wParam_; }
    qintptr LParam() const { return lParam_; }

private:
    int wParam_;
    qintptr lParam_;
};

// A key went down or up anywhere on the desktop: the Windows virtual-key code, and lParam 0x80
// for a release (0 for a press).
class KeyEventMessage : public QEvent {
public:
    static constexpr qintptr kReleased = 0x80;
    KeyEventMessage(int virtualKey, qintptr lParam)
        : QEvent(MessageType::KeyEventMessage), virtualKey_(virtualKey), lParam_(lParam) {}
    int VirtualKey() const { return virtualKey_; }
    qintptr LParam() const { return lParam_; }
    bool Released() const { return (lParam_ & kReleased) != 0; }

private:
    int virtualKey_;
    qintptr lParam_;
};

// The control ID of a widget (a dynamic property, so any widget can carry one); 0 when unset.
void SetControlId(QWidget* control, int controlId);
int ControlId(const QWidget* control);
// The child of window with this control ID, searched depth-first; null when there is none.
QWidget* FindControl(const QWidget* window, int controlId);

// A new control of window with its control ID, placed at rect (window coordinates).
template <typename Control>
Control* AddControl(QWidget* window, int controlId, const QRect& rect = {}) {
    auto* control = new Control(window);
    SetControlId(control, controlId);
    control->setGeometry(rect);
    return control;
}

// Delivered at once, returning when the receiver has handled them. Nothing happens for a null
// receiver.
void SendCommand(QObject* receiver, int controlId);
void SendSysCommand(QObject* receiver, int wParam, qintptr lParam);
// Queued: delivered by the event loop later.
void PostKeyEventMessage(QObject* receiver, int virtualKey, qintptr lParam);
// A key callback for the global hooks that posts each key to the receiver as a KeyEventMessage,
// as the desktop's hook does; nothing once the receiver is gone.
std::function<void(int virtualKey, bool released)> KeyEventPoster(QObject* receiver);

// Receivers implement these and call DispatchMessage from their event() override.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // True when handled.
    virtual bool OnCommand(int /*controlId*/) { return false; }
    virtual bool OnSysCommand(int /*wParam*/, qintptr /*lParam*/) { return false; }
    virtual bool OnKeyEventMessage(int /*virtualKey*/, qintptr /*lParam*/) { return false; }
};

// Hands a message event to the receiver; false (not consumed) for any other event.
bool DispatchMessage(QEvent* event, MessageReceiver& receiver);

} // namespace torvik
