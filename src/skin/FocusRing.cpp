/*
 * Decides when a control shows its focus frame and draws it. One event filter on the application
 * records whether the last press was a key or a pointer; Follow combines that with the focus
 * reason to set the flag Paint reads. The application object must exist before the first FocusRing
 * is made, since the filter is installed on it.
 */
#include "skin/FocusRing.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace torvik {

namespace {

// Whether the program's last input came from the keyboard rather than the pointer.
class InputWatch : public QObject {
public:
    static InputWatch& Instance() {
        // The initialiser runs once, so many rings share one filter, which the application owns as
        // its parent.
        static InputWatch* watch = [] {
            auto* made = new InputWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(made);
            return made;
        }();
        return *watch;
    }
    bool LastWasKey() const { return lastWasKey_; }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        // Qt sends this before it tries shortcuts, so a key that a shortcut then consumes still
        // counts.
        case QEvent::ShortcutOverride:
            lastWasKey_ = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            lastWasKey_ = false;
            break;
        default:
            break;
        }
        // False lets the event go on to its target; the filter only watches.
        return false;
    }

private:
    using QObject::QObject;
    bool lastWasKey_ = false;
};

bool FromKeyboard(Qt::FocusReason reason) {
    return (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::ShortcutFocusReason) &&
           InputWatch::Instance().LastWasKey();
}

} // namespace

FocusRing::FocusRing() {
    InputWatch::Instance();
}

void FocusRing::Follow(const QEvent& event, QWidget& control) {
    bool shown = shown_;
    switch (event.type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
        // A menu opening over the control and closing again leaves the ring as it was.
        if (reason != Qt::PopupFocusReason) {
            shown = event.type() == QEvent::FocusIn && FromKeyboard(reason);
        }
        break;
    }
    case QEvent::KeyPress:
        shown = control.hasFocus();
        break;
    default:
        return;
    }
    if (shown != shown_) {
        shown_ = shown;
        control.update();
    }
}

void FocusRing::Paint(QPainter& painter, const QRect& area) const {
    if (!shown_ || area.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgba(kColor));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline covers one pixel more than the rectangle's width and height, so a 10 by 10
    // area is drawn as 9 by 9 to stay inside.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace torvik
