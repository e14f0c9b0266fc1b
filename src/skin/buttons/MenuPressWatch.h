#pragma once

#include <QObject>
#include <QPointer>

class QMouseEvent;
class QWindow;

namespace torvik {

class SkinMenuBase;

// The pointer while a menu chain is open. Menus are Qt pop-ups: Qt grabs the pointer for them
// (a press in another program closes them: on X11 the press comes to the grab, on Wayland the
// compositor dismisses the pop-ups) and would hand every event of the program to the top-most
// pop-up. This filter sees each event first, on the window that received it, and gives it to
// the menu of the chain it landed on, in that menu's pixels; a press on any other window of the
// program closes the whole chain and is swallowed with its release, so the click that closes a
// menu does nothing else. Presses that close the chain in another program never reach us.
class MenuPressWatch : public QObject {
public:
    // The one watch of the program: one chain of pop-ups is open at a time.
    static MenuPressWatch& Instance();

    // Makes menu (the deepest open menu of its chain) the one watched; a chain of another top
    // menu still open is closed first.
    void Aim(SkinMenuBase* menu);
    // Called when the chain closed.
    void Stop();
    bool Targets(const SkinMenuBase* menu) const { return target_ == menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuPressWatch() = default;

    // The open menu of the chain whose window this is; null for any other window.
    SkinMenuBase* OpenMenuOf(const QWindow* window) const;
    // The menu of the chain the event landed on and the point in its pixels; null elsewhere.
    SkinMenuBase* MenuUnder(QWindow* receiver, const QMouseEvent& mouse, QPoint& at) const;
    void Install(bool on);

    QPointer<SkinMenuBase> target_;
    bool installed_ = false;
    bool swallowRelease_ = false; // the press of this click closed the chain
};

} // namespace torvik
