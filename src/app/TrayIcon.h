#pragma once

#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>
#include <functional>

namespace torvik {

class CVixMenu;

// The program's icon in the notification area. A click runs onClick; a right click opens the
// skinned tray menu at the cursor. The menu's choices go to the owner window as system commands
// (the menu's id, then kConfigMouseItem, kMinimiseItem, kSwitchingItem or kExitItem).
class TrayIcon : public QObject {
public:
    static constexpr const char* kTip = "TORVIK Optical Gaming Mouse";
    static constexpr int kConfigMouseItem = 100;
    static constexpr int kExitItem = 101;
    static constexpr int kMinimiseItem = 102;
    static constexpr int kSwitchingItem = 103;
    static constexpr int kMenuWidth = 105; // at least; wider where the texts need it

    TrayIcon(QWidget* owner, std::function<void()> onClick);
    ~TrayIcon() override;

    void Show();
    // Made on first use and kept; opening it again moves it to the new position.
    void OpenMenu(QPoint cursor);
    CVixMenu* Menu() const { return menu_; }
    // Zero until the menu exists.
    int MenuId() const;
    QSystemTrayIcon& Icon() { return icon_; }

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    QWidget* owner_;
    std::function<void()> onClick_;
    QSystemTrayIcon icon_;
    CVixMenu* menu_ = nullptr; // Qt child of the owner
};

} // namespace torvik
