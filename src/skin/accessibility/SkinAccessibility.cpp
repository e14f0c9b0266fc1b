/*
 * Gives Qt an accessible interface for each kind of skinned widget it knows and passes the
 * widgets' changes on to screen readers. Roles and part names are kept on the widget itself, where
 * the accessible classes read them back through RoleOf and PartName. An announcement first asks
 * InterfaceOf whether somebody listens, then builds a Qt event on the stack and hands it to
 * Announce. The factory has to be installed before Qt is first asked about a skinned widget,
 * because Qt keeps the interface it made for an object.
 */
#include "skin/accessibility/SkinAccessibility.h"

#include "skin/CVixImageDialog.h"
#include "skin/accessibility/AccessibleRows.h"
#include "skin/accessibility/ButtonAccessible.h"
#include "skin/accessibility/ColorPanelAccessible.h"
#include "skin/accessibility/MenuAccessible.h"
#include "skin/accessibility/RowsAccessible.h"
#include "skin/accessibility/SliderAccessible.h"
#include "skin/accessibility/WindowAccessible.h"
#include "skin/buttons/SkinMenuBase.h"
#include "skin/buttons/SkinnedButton.h"
#include "skin/lists/CVixScrollCtrl.h"
#include "skin/lists/CVixStatic.h"
#include "skin/sliders/CColorPanel.h"
#include "skin/sliders/CVixProgressCtrl.h"
#include "skin/sliders/CVixSliderCtrl.h"
#include "skin/sliders/CVixSliderCtrl3D.h"

#include <QWidget>

namespace torvik {

namespace {

// Dynamic properties need no meta-object of the widget's class and go away with the widget. Writer
// and reader must use the same key.
constexpr const char* kRoleProperty = "torvikAccessibleRole";
constexpr const char* kPartNamesProperty = "torvikAccessiblePartNames";

// The skinned classes carry no meta-object of their own: Qt asks with the name of the nearest
// Qt class (QWidget, QDialog), so the object itself tells which it is.
QAccessibleInterface* SkinInterface(const QString& /*className*/, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    // The first match wins, so the order matters for a class that passes two of these tests. Push
    // buttons, check boxes and combo buttons all derive from SkinnedButton and end here.
    if (auto* button = dynamic_cast<SkinnedButton*>(widget)) {
        return new ButtonAccessible(button);
    }
    if (auto* menu = dynamic_cast<SkinMenuBase*>(widget)) {
        return new MenuAccessible(menu);
    }
    if (auto* slider = dynamic_cast<CVixSliderCtrl*>(widget)) {
        return new SliderAccessible(slider);
    }
    if (auto* slider = dynamic_cast<CVixSliderCtrl3D*>(widget)) {
        return new ThumbsAccessible(slider);
    }
    if (auto* bar = dynamic_cast<CVixScrollCtrl*>(widget)) {
        return new ScrollBarAccessible(bar);
    }
    if (auto* panel = dynamic_cast<CColorPanel*>(widget)) {
        return new ColorPanelAccessible(panel);
    }
    if (auto* gauge = dynamic_cast<CVixProgressCtrl*>(widget)) {
        return new GaugeAccessible(gauge);
    }
    if (auto* label = dynamic_cast<CVixStatic*>(widget)) {
        return new StaticAccessible(label);
    }
    // A cast across to another base of the same object, which is why it is passed on twice: as
    // widget and as rows.
    if (const auto* rows = dynamic_cast<const AccessibleRows*>(widget)) {
        return new RowsAccessible(widget, *rows);
    }
    if (auto* dialog = dynamic_cast<CVixImageDialog*>(widget)) {
        return new DialogAccessible(dialog);
    }
    // Null lets Qt go on to its other factories and its own interfaces.
    return nullptr;
}

std::function<void(QAccessibleEvent*)>& Listener() {
    static std::function<void(QAccessibleEvent*)> listener;
    return listener;
}

// Null while nobody listens: then no interface is made for an announcement.
QAccessibleInterface* InterfaceOf(QWidget* control) {
    // The interface belongs to Qt's cache, so callers must not delete it.
    const bool listened = QAccessible::isActive() || Listener();
    return control != nullptr && listened ? QAccessible::queryAccessibleInterface(control)
                                          : nullptr;
}

// The event lives on the caller's stack: a listener may use the pointer during the call but must
// not keep it.
void Announce(QAccessibleEvent& event) {
    if (Listener()) {
        Listener()(&event);
    }
    QAccessible::updateAccessibility(&event);
}

} // namespace

void InstallSkinAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(SkinInterface);
        return true;
    }();
    (void)installed;
}

// Leaving out the role stores ByClass, so a second call with just a name drops a role given
// earlier.
void DescribeControl(QWidget* control, const QString& name, ControlRole role) {
    control->setAccessibleName(name);
    control->setProperty(kRoleProperty, static_cast<int>(role));
}

ControlRole RoleOf(const QWidget* control) {
    const QVariant role = control->property(kRoleProperty);
    return role.isValid() ? static_cast<ControlRole>(role.toInt()) : ControlRole::ByClass;
}

void DescribeParts(QWidget* control, const QStringList& names) {
    control->setProperty(kPartNamesProperty, names);
}

// An index outside the list, or a control without part names, gives an empty string.
QString PartName(const QWidget* control, int part) {
    return control->property(kPartNamesProperty).toStringList().value(part);
}

void AnnounceValue(QWidget* control, const QVariant& value) {
    if (InterfaceOf(control) != nullptr) {
        QAccessibleValueChangeEvent event(control, value);
        Announce(event);
    }
}

// A part is no QObject, so its event is built from the interface the parent returns. Without such
// a child nothing is announced.
void AnnounceChildValue(QWidget* control, int child, const QVariant& value) {
    if (QAccessibleInterface* parent = InterfaceOf(control)) {
        if (QAccessibleInterface* part = parent->child(child)) {
            QAccessibleValueChangeEvent event(part, value);
            Announce(event);
        }
    }
}

// `changed` marks which flags changed, not their new values. Store the new state before the call,
// since a reader asks the interface for it.
void AnnounceState(QWidget* control, QAccessible::State changed) {
    if (InterfaceOf(control) != nullptr) {
        QAccessibleStateChangeEvent event(control, changed);
        Announce(event);
    }
}

void AnnounceFocusOnChild(QWidget* control, int child) {
    // In a Qt event child -1 stands for the control itself, so a negative index would announce
    // focus on the whole control.
    if (child >= 0 && InterfaceOf(control) != nullptr) {
        QAccessibleEvent event(control, QAccessible::Focus);
        event.setChild(child);
        Announce(event);
    }
}

// For events without data of their own; value and state changes need Qt's own event classes, as
// used above.
void AnnounceEvent(QWidget* control, QAccessible::Event type) {
    if (InterfaceOf(control) != nullptr) {
        QAccessibleEvent event(control, type);
        Announce(event);
    }
}

void SetAnnouncementListener(std::function<void(QAccessibleEvent*)> listener) {
    Listener() = std::move(listener);
}

} // namespace torvik
