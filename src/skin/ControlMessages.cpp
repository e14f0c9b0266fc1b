/*
 * Carries notifications from controls to their receivers as custom Qt events. Commands and system
 * commands are sent synchronously, so their event objects can live on the stack, while key events
 * are queued for the event loop. DispatchMessage, called from a receiver's event(), turns each
 * type back into a virtual call and reports it consumed whatever that call returns.
 */
#include "skin/ControlMessages.h"

#include <QCoreApplication>
#include <QPointer>

namespace torvik {

namespace {
constexpr const char* kControlIdProperty = "torvikControlId";
}

void SetControlId(QWidget* control, int controlId) {
    control->setProperty(kControlIdProperty, controlId);
}

int ControlId(const QWidget* control) {
    return control->property(kControlIdProperty).toInt();
}

QWidget* FindControl(const QWidget* window, int controlId) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // A child without an ID reads as 0, so a search for 0 finds the first such child rather
        // than nothing.
        if (ControlId(child) == controlId) {
            return child;
        }
    }
    return nullptr;
}

void SendCommand(QObject* receiver, int controlId) {
    if (receiver != nullptr) {
        CommandMessage message(controlId);
        QCoreApplication::sendEvent(receiver, &message);
    }
}

void SendSysCommand(QObject* receiver, int wParam, qintptr lParam) {
    if (receiver != nullptr) {
        SysCommandMessage message(wParam, lParam);
        QCoreApplication::sendEvent(receiver, &message);
    }
}

void PostKeyEventMessage(QObject* receiver, int virtualKey, qintptr lParam) {
    if (receiver != nullptr) {
        // On the heap because postEvent takes ownership and deletes the event after delivery.
        QCoreApplication::postEvent(receiver, new KeyEventMessage(virtualKey, lParam));
    }
}

std::function<void(int, bool)> KeyEventPoster(QObject* receiver) {
    // The QPointer turns null when the receiver is destroyed, so a later key stops at the null
    // check in PostKeyEventMessage.
    return [receiver = QPointer<QObject>(receiver)](int virtualKey, bool released) {
        PostKeyEventMessage(receiver, virtualKey, released ? KeyEventMessage::kReleased : 0);
    };
}

bool DispatchMessage(QEvent* event, MessageReceiver& receiver) {
    if (event->type() == MessageType::Command) {
        receiver.OnCommand(static_cast<CommandMessage*>(event)->ControlId());
        return true;
    }
    if (event->type() == MessageType::SysCommand) {
        const auto* message = static_cast<SysCommandMessage*>(event);
        receiver.OnSysCommand(message->WParam(), message->LParam());
        return true;
    }
    if (event->type() == MessageType::KeyEventMessage) {
        const auto* message = static_cast<KeyEventMessage*>(event);
        receiver.OnKeyEventMessage(message->VirtualKey(), message->LParam());
        return true;
    }
    return false;
}

} // namespace torvik
