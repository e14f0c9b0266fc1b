#include "app/TrayIcon.h"

#include "app/ProgramIcon.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/buttons/CVixMenu.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>

namespace torvik {

TrayIcon::TrayIcon(QWidget* owner, std::function<void()> onClick)
    : owner_(owner), onClick_(std::move(onClick)), icon_(ProgramIcon()) {
    icon_.setToolTip(kTip);
    connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);
}

TrayIcon::~TrayIcon() {
    icon_.hide();
}

void TrayIcon::Show() {
    // Without a StatusNotifier host Qt falls back to the X11 tray, which only the xcb platform
    // has (and watches for one that starts later): elsewhere, on Wayland, showing the icon would
    // only print a warning and show nothing.
    if (QGuiApplication::platformName() == QLatin1String("xcb") ||
        QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_.show();
    }
}

void TrayIcon::OpenMenu(QPoint cursor) {
    if (menu_ == nullptr) {
        // The menu's id is the tick count when it was made, as the owner tells menus apart by id.
        const int id = static_cast<int>(SteadyTicks() & 0x7FFFFFFF);
        menu_ = new CVixMenu("menu", QRect(0, 0, kMenuWidth, 0), owner_, id);
        menu_->AddItem(kConfigMouseItem, "Config Mouse");
        menu_->AddItem(kMinimiseItem, "Minimize");
        menu_->AddItem(kSwitchingItem, "Automatic Switching...");
        menu_->AddItem(kExitItem, "Exit");
        // "Automatic Switching..." does not fit the menu's own width.
        menu_->setGeometry(
            0, 0, std::max(kMenuWidth, menu_->TextWidth(id) + CVixMenu::kRowTextMargins), 0);
    }
    // On X11 the menu opens at the cursor over the tray. On Wayland a pop-up opens from a shown
    // window of the program: with the window hidden Qt shows the menu as a top-level window the
    // compositor places, which closes as soon as another window becomes active.
    menu_->ShowAt(MenuAnchor::BottomRight, cursor.x(), cursor.y());
}

int TrayIcon::MenuId() const {
    return menu_ != nullptr ? menu_->Id() : 0;
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        onClick_();
        break;
    case QSystemTrayIcon::Context:
        OpenMenu(QCursor::pos());
        break;
    default:
        break;
    }
}

} // namespace torvik
