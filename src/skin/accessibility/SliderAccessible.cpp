/*
 * Presents the sliders, the progress gauge and the scroll bar to screen readers as controls with a
 * value and a range. Reads go straight to the widget, so nothing is cached here that could grow
 * stale. Changes come in as a new value or as an Increase or Decrease action, and both are dropped
 * while the widget is disabled. The slider with several thumbs is a group whose children stand for
 * the thumbs and work on the one shared widget.
 */
#include "skin/accessibility/SliderAccessible.h"

#include "skin/accessibility/SkinAccessibility.h"
#include "skin/lists/CVixScrollCtrl.h"
#include "skin/sliders/CVixProgressCtrl.h"
#include "skin/sliders/CVixSliderCtrl.h"
#include "skin/sliders/CVixSliderCtrl3D.h"

#include <algorithm>

namespace torvik {

namespace {

// The doAction methods carry out just the names their actionNames lists, so the empty list of a
// disabled control also blocks the actions.
QStringList StepActions(const QWidget& control) {
    if (!control.isEnabled()) {
        return {};
    }
    return {QAccessibleActionInterface::increaseAction(),
            QAccessibleActionInterface::decreaseAction()};
}

// +1 for Increase, -1 for Decrease, 0 for any other action.
int StepOf(const QString& action) {
    if (action == QAccessibleActionInterface::increaseAction()) {
        return 1;
    }
    return action == QAccessibleActionInterface::decreaseAction() ? -1 : 0;
}

// A value a screen reader sets, on the slider's steps and in its range.
int OnSteps(const QVariant& value, int minimum, int maximum, int step) {
    // Rounds to the nearest step counted from the minimum. With a range of 0 to 10 and step 4, 5
    // becomes (5 + 2) / 4 * 4 = 4, 6 becomes 8, and 10 becomes 12, which the last clamp cuts to
    // 10. The first clamp keeps v - minimum from being negative, where integer division would
    // round towards zero. The minimum must not exceed the maximum: std::clamp is undefined then.
    const int v = std::clamp(value.toInt(), minimum, maximum);
    // A step of 0 or less counts as 1, so the division below cannot be by zero.
    const int size = std::max(1, step);
    return std::clamp(minimum + (v - minimum + size / 2) / size * size, minimum, maximum);
}

// One thumb as a slider of its own. It has no widget, just the shared slider and an index, so its
// enabled and visible states are those of the whole slider.
class ThumbAccessible : public PartAccessible,
                        public QAccessibleValueInterface,
                        public QAccessibleActionInterface {
public:
    ThumbAccessible(CVixSliderCtrl3D* slider, int index) : PartAccessible(slider, index) {}

    QAccessible::Role role() const override { return QAccessible::Slider; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        if (t == QAccessible::Name) {
            return PartName(Slider(), Index());
        }
        return t == QAccessible::Value ? QString::number(Value()) : QString();
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        // The slider is asked only while the part is valid; an invalid part reports the invalid
        // flag and neither of the others.
        state.invalid = !isValid();
        state.disabled = isValid() && !Slider()->isEnabled();
        state.invisible = isValid() && !Slider()->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The casts are needed: the bases lie at different addresses within the object, and the
        // receiver of a void* cannot correct the pointer.
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QVariant currentValue() const override { return Value(); }
    void setCurrentValue(const QVariant& value) override {
        if (isValid() && Slider()->isEnabled()) {
            Slider()->SetThumb(
                Thumb(), OnSteps(value, Slider()->Minimum(), Slider()->Maximum(), Slider()->Step()),
                true);
        }
    }
    QVariant maximumValue() const override { return Slider()->Maximum(); }
    QVariant minimumValue() const override { return Slider()->Minimum(); }
    QVariant minimumStepSize() const override { return Slider()->Step(); }

    QStringList actionNames() const override {
        return isValid() ? StepActions(*Slider()) : QStringList();
    }
    void doAction(const QString& action) override {
        if (actionNames().contains(action)) {
            // Going through setCurrentValue puts the result on the steps again. With 0 to 10 and
            // step 4, Decrease at 10 asks for 6 and arrives at 8.
            setCurrentValue(Value() + StepOf(action) * std::max(1, Slider()->Step()));
        }
    }
    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

protected:
    int PartCount() const override { return CVixSliderCtrl3D::kThumbs; }
    QRect PartRect() const override {
        // The right and bottom edges from ThumbRect are taken as one pixel past the thumb, while
        // QRect's corners are inclusive: corners (10, 4) and (20, 14) give a part that ends at
        // (19, 13).
        const QRect r = Slider()->ThumbRect(Thumb());
        return QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1));
    }

private:
    CVixSliderCtrl3D* Slider() const { return static_cast<CVixSliderCtrl3D*>(Control()); }
    // Parts count from 0, the slider's thumbs from 1: child 2 is thumb 3. Names go by the part
    // index, values and rectangles by the thumb number.
    int Thumb() const { return Index() + 1; }
    int Value() const { return Slider()->ThumbValue(Thumb()); }
};

} // namespace

SliderAccessible::SliderAccessible(CVixSliderCtrl* slider) : QAccessibleWidget(slider) {}

// The cast holds because the constructor accepts no other widget type.
CVixSliderCtrl* SliderAccessible::Slider() const {
    return static_cast<CVixSliderCtrl*>(widget());
}

QString SliderAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Value ? QString::number(Slider()->Position())
                                   : QAccessibleWidget::text(t);
}

// QAccessibleWidget already supplies the action interface, so just the value interface is added.
void* SliderAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                               : QAccessibleWidget::interface_cast(type);
}

QStringList SliderAccessible::actionNames() const {
    return StepActions(*Slider());
}

void SliderAccessible::doAction(const QString& action) {
    if (actionNames().contains(action)) {
        // An enabled slider lists the two step actions and no others, so StepOf gives 1 or -1
        // here, not 0.
        Slider()->StepBy(StepOf(action));
    }
}

QVariant SliderAccessible::currentValue() const {
    return Slider()->Position();
}

void SliderAccessible::setCurrentValue(const QVariant& value) {
    // Checked here as well, because a new value does not pass through actionNames.
    if (Slider()->isEnabled()) {
        Slider()->SetPosition(
            OnSteps(value, Slider()->Minimum(), Slider()->Maximum(), Slider()->Step()));
    }
}

QVariant SliderAccessible::maximumValue() const {
    return Slider()->Maximum();
}

QVariant SliderAccessible::minimumValue() const {
    return Slider()->Minimum();
}

QVariant SliderAccessible::minimumStepSize() const {
    return Slider()->Step();
}

ThumbsAccessible::ThumbsAccessible(CVixSliderCtrl3D* slider) : QAccessibleWidget(slider) {}

int ThumbsAccessible::childCount() const {
    return CVixSliderCtrl3D::kThumbs;
}

QAccessibleInterface* ThumbsAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    auto* slider = static_cast<CVixSliderCtrl3D*>(widget());
    // The lambda copies the slider pointer and the index, so it depends on no local variable.
    // indexOfChild searches the same store, which keeps both methods on one numbering from 0.
    return thumbs_.Get(index, [slider, index] { return new ThumbAccessible(slider, index); });
}

int ThumbsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return thumbs_.IndexOf(child);
}

GaugeAccessible::GaugeAccessible(CVixProgressCtrl* gauge) : QAccessibleWidget(gauge) {}

CVixProgressCtrl* GaugeAccessible::Gauge() const {
    return static_cast<CVixProgressCtrl*>(widget());
}

QString GaugeAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Value ? QString::number(Gauge()->Value()) : QAccessibleWidget::text(t);
}

// Offers the value for reading; setCurrentValue is empty, so a reader that tries to set it changes
// nothing.
void* GaugeAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                               : QAccessibleWidget::interface_cast(type);
}

QVariant GaugeAccessible::currentValue() const {
    return Gauge()->Value();
}

QVariant GaugeAccessible::maximumValue() const {
    return Gauge()->Maximum();
}

QVariant GaugeAccessible::minimumValue() const {
    return Gauge()->Minimum();
}

ScrollBarAccessible::ScrollBarAccessible(CVixScrollCtrl* bar) : QAccessibleWidget(bar) {}

CVixScrollCtrl* ScrollBarAccessible::Bar() const {
    return static_cast<CVixScrollCtrl*>(widget());
}

QString ScrollBarAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return QString::number(Bar()->Position());
    }
    // A name set on the bar itself wins. Without one the bar borrows its parent's accessible name,
    // and a bar without a parent falls back to Qt's own text.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() &&
        widget()->parentWidget() != nullptr) {
        return widget()->parentWidget()->accessibleName();
    }
    return QAccessibleWidget::text(t);
}

void* ScrollBarAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                               : QAccessibleWidget::interface_cast(type);
}

QStringList ScrollBarAccessible::actionNames() const {
    return StepActions(*Bar());
}

void ScrollBarAccessible::doAction(const QString& action) {
    if (actionNames().contains(action)) {
        // One action moves by one position: Increase at 7 asks for 8.
        setCurrentValue(Bar()->Position() + StepOf(action));
    }
}

QVariant ScrollBarAccessible::currentValue() const {
    return Bar()->Position();
}

void ScrollBarAccessible::setCurrentValue(const QVariant& value) {
    if (Bar()->isEnabled()) {
        // The step of a bar is 1, so there is no grid to round to and OnSteps is not used.
        Bar()->SetPosition(value.toInt());
    }
}

QVariant ScrollBarAccessible::maximumValue() const {
    return Bar()->Maximum();
}

QVariant ScrollBarAccessible::minimumValue() const {
    return Bar()->Minimum();
}

} // namespace torvik
