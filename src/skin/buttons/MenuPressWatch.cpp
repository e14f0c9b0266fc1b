#include "skin/buttons/MenuPressWatch.h"

#include "skin/buttons/SkinMenuBase.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace torvik {

namespace {

const SkinMenuBase* TopMenu(const SkinMenuBase* menu) {
    while (menu->ParentMenu() != nullptr) {
        menu = menu->ParentMenu();
    }
    return menu;
}

bool IsPress(const QEvent& event) {
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
}

} // namespace

MenuPressWatch& MenuPressWatch::Instance() {
    static MenuPressWatch watch;
    return watch;
}

void MenuPressWatch::Aim(SkinMenuBase* menu) {
    if (target_ != nullptr && TopMenu(target_) != TopMenu(menu)) {
        SkinMenuBase* other = target_;
        other->Close();
    }
    target_ = menu;
    Install(true);
}

void MenuPressWatch::Stop() {
    target_ = nullptr;
    // A closing click keeps the filter until its release is swallowed.
    Install(swallowRelease_);
}

void MenuPressWatch::Install(bool on) {
    if (on == installed_ || QCoreApplication::instance() == nullptr) {
        return;
    }
    if (on) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    installed_ = on;
}

SkinMenuBase* MenuPressWatch::OpenMenuOf(const QWindow* window) const {
    if (window == nullptr) {
        return nullptr;
    }
    for (SkinMenuBase* menu = target_; menu != nullptr; menu = menu->ParentMenu()) {
        if (menu->isVisible() && menu->windowHandle() == window) {
            return menu;
        }
    }
    return nullptr;
}

SkinMenuBase* MenuPressWatch::MenuUnder(QWindow* receiver, const QMouseEvent& mouse,
                                        QPoint& at) const {
    SkinMenuBase* menu = OpenMenuOf(receiver);
    if (menu == nullptr) {
        return nullptr;
    }
    at = mouse.position().toPoint();
    if (menu->rect().contains(at)) {
        return menu;
    }
    // Under X11's pointer grab every event is reported to the grabbing window, the top menu,
    // whatever lies under the pointer: the window system says which window that is.
    QWindow* under = QGuiApplication::topLevelAt(mouse.globalPosition().toPoint());
    if (under == receiver) {
        return nullptr;
    }
    menu = OpenMenuOf(under);
    if (menu != nullptr) {
        at = under->mapFromGlobal(mouse.globalPosition()).toPoint();
    }
    return menu;
}

bool MenuPressWatch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool pointer =
        IsPress(*event) || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    // An event reaches the window object and then the widget; only the window is looked at.
    if (!pointer || !watched->isWindowType()) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (target_ == nullptr) {
        // Only a closing click's release is still awaited.
        const bool swallow = swallowRelease_ && type == QEvent::MouseButtonRelease;
        if (IsPress(*event) || swallow) {
            swallowRelease_ = false;
            Install(false);
        }
        return swallow;
    }
    // Until the press is known not to have closed the chain, its release is kept back.
    swallowRelease_ = IsPress(*event);
    QPoint at;
    if (SkinMenuBase* menu = MenuUnder(static_cast<QWindow*>(watched), *mouse, at)) {
        QMouseEvent local(type, at, at, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                          mouse->modifiers(), mouse->pointingDevice());
        local.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(menu, &local);
    } else if (IsPress(*event)) {
        SkinMenuBase* menu = target_;
        menu->Close();
    }
    if (target_ != nullptr) {
        swallowRelease_ = false;
    }
    // Outside the menus nothing else hears the pointer while they are open.
    return true;
}

} // namespace torvik
