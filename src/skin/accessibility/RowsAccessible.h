#pragma once

#include "skin/accessibility/PartInterfaces.h"

#include <QAccessibleWidget>

namespace torvik {

class AccessibleRows;

// A control of rows (the macro list, the events, the switching rules) as a list of list items,
// the selected row selected.
class RowsAccessible : public QAccessibleWidget {
public:
    RowsAccessible(QWidget* control, const AccessibleRows& rows);

    QAccessible::Role role() const override { return QAccessible::List; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

private:
    const AccessibleRows& rows_;
    PartInterfaces parts_;
};

} // namespace torvik
