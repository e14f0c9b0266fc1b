#pragma once

#include <QAccessibleWidget>

namespace torvik {

class CVixImageDialog;
class CVixStatic;

// A text or picture the window shows: named by its window, or by the text it shows.
class StaticAccessible : public QAccessibleWidget {
public:
    explicit StaticAccessible(CVixStatic* label);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
};

// A skinned window: a dialog (named by its title, its message the description) or, inside the
// main window, a page.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(CVixImageDialog* dialog);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    // Busy while its cursor says so (the mouse being written).
    QAccessible::State state() const override;
};

} // namespace torvik
