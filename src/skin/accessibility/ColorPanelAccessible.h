#pragma once

#include "skin/accessibility/PartInterfaces.h"

#include <QAccessibleWidget>

namespace torvik {

class CColorPanel;

// The open colour panel: a group of twenty buttons, each named by its colour, Press choosing it.
class ColorPanelAccessible : public QAccessibleWidget {
public:
    explicit ColorPanelAccessible(CColorPanel* panel);

    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    CColorPanel* Panel() const;

    PartInterfaces swatches_;
};

} // namespace torvik
