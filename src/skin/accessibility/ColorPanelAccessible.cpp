/*
 * Presents each swatch of a colour panel as a button that screen readers can name, locate and
 * press. The panel's interface makes a swatch's interface when child() first asks for it and keeps
 * it in swatches_. A swatch interface stores only the panel and an index, and looks its colour and
 * rectangle up in Swatches() on each query.
 */
#include "skin/accessibility/ColorPanelAccessible.h"

#include "skin/sliders/CColorPanel.h"

namespace torvik {

namespace {

class SwatchAccessible : public PartAccessible, public QAccessibleActionInterface {
public:
    SwatchAccessible(CColorPanel* panel, int index) : PartAccessible(panel, index) {}

    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? ColorName(Swatch().color) : QString();
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        // The isValid() test must come first: Control() is null once the panel is gone.
        state.invisible = isValid() && !Control()->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        return isValid() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& action) override {
        // An invalid swatch offers no actions, so this test also keeps Panel() from being used
        // after the panel is gone.
        if (actionNames().contains(action)) {
            Panel()->ChooseSwatch(Index());
        }
    }
    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

protected:
    int PartCount() const override { return static_cast<int>(Panel()->Swatches().size()); }
    QRect PartRect() const override {
        const CColorButton& swatch = Swatch();
        // A QRect built from two points includes both corners, while right and bottom lie one past
        // the swatch: left 10 and right 30 become columns 10 to 29, a width of 20.
        return QRect(QPoint(swatch.left, swatch.top), QPoint(swatch.right - 1, swatch.bottom - 1));
    }

private:
    CColorPanel* Panel() const { return static_cast<CColorPanel*>(Control()); }
    // The index is not checked here, so callers must have seen isValid() return true.
    const CColorButton& Swatch() const {
        return Panel()->Swatches()[static_cast<std::size_t>(Index())];
    }
};

} // namespace

ColorPanelAccessible::ColorPanelAccessible(CColorPanel* panel) : QAccessibleWidget(panel) {}

CColorPanel* ColorPanelAccessible::Panel() const {
    return static_cast<CColorPanel*>(widget());
}

QString ColorPanelAccessible::text(QAccessible::Text t) const {
    // Named after the button that opened it.
    if (t == QAccessible::Name && Panel()->Owner() != nullptr) {
        return Panel()->Owner()->accessibleName();
    }
    return QAccessibleWidget::text(t);
}

int ColorPanelAccessible::childCount() const {
    return static_cast<int>(Panel()->Swatches().size());
}

QAccessibleInterface* ColorPanelAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // The lambda runs only if this index has no interface yet.
    CColorPanel* panel = Panel();
    return swatches_.Get(index, [panel, index] { return new SwatchAccessible(panel, index); });
}

int ColorPanelAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return swatches_.IndexOf(child);
}

} // namespace torvik
