#pragma once

#include "skin/accessibility/PartInterfaces.h"

#include <QAccessibleWidget>

namespace torvik {

class SkinMenuBase;

// An open skinned menu for screen readers: a pop-up menu whose rows are its menu items, a row's
// open sub-menu the row's child, the drop-down's current choice the checked row.
class MenuAccessible : public QAccessibleWidget {
public:
    explicit MenuAccessible(SkinMenuBase* menu);

    QAccessible::Role role() const override { return QAccessible::PopupMenu; }
    QString text(QAccessible::Text t) const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

private:
    SkinMenuBase* Menu() const;

    PartInterfaces rows_;
};

} // namespace torvik
