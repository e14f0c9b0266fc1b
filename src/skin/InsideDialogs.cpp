/*
 * Chooses whether owned dialogs are drawn inside their owner's window, and makes the widget that
 * blocks the rest of that window. The choice is shared by the whole process: a set value wins, an
 * empty one falls back to the platform name.
 */
#include "skin/InsideDialogs.h"

#include <QEvent>
#include <QGuiApplication>

namespace torvik {

namespace {

std::optional<bool>& ChosenInside() {
    static std::optional<bool> inside;
    return inside;
}

class ModalShield : public QWidget {
public:
    explicit ModalShield(QWidget& dialog) : QWidget(dialog.parentWidget()) {
        setGeometry(parentWidget()->rect());
        // A new child lies above its siblings, so without this the shield would cover the dialog
        // and take its input too.
        stackUnder(&dialog);
        show();
    }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            // Taken here, so they do not go on to the window under it.
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

} // namespace

bool DialogsInsideOwnerWindow() {
    return ChosenInside().value_or(QGuiApplication::platformName() == "wayland");
}

void SetDialogsInsideOwnerWindow(std::optional<bool> inside) {
    ChosenInside() = inside;
}

QWidget* MakeModalShield(QWidget& dialog) {
    return new ModalShield(dialog);
}

} // namespace torvik
