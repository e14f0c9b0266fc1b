#pragma once

#include "skin/accessibility/PartInterfaces.h"

#include <QAccessibleWidget>

namespace torvik {

class CVixProgressCtrl;
class CVixScrollCtrl;
class CVixSliderCtrl;
class CVixSliderCtrl3D;

// A one-thumb slider: its value, range and step, Increase and Decrease by one step.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(CVixSliderCtrl* slider);

    QAccessible::Role role() const override { return QAccessible::Slider; }
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    CVixSliderCtrl* Slider() const;
};

// A three-thumb slider: a group of three sliders, one for each thumb, named by the window
// (DescribeParts).
class ThumbsAccessible : public QAccessibleWidget {
public:
    explicit ThumbsAccessible(CVixSliderCtrl3D* slider);

    QAccessible::Role role() const override { return QAccessible::Grouping; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    PartInterfaces thumbs_;
};

// The surface gauge: a progress bar whose value the user cannot set.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GaugeAccessible(CVixProgressCtrl* gauge);

    QAccessible::Role role() const override { return QAccessible::ProgressBar; }
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 0; }

private:
    CVixProgressCtrl* Gauge() const;
};

// A list's scroll bar, named after its list: its position and range, Increase and Decrease by one
// row.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScrollBarAccessible(CVixScrollCtrl* bar);

    QAccessible::Role role() const override { return QAccessible::ScrollBar; }
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

private:
    CVixScrollCtrl* Bar() const;
};

} // namespace torvik
