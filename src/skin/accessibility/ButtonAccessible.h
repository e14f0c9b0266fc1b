#pragma once

#include <QAccessibleWidget>

namespace torvik {

class ComboButtonBase;
class SkinnedButton;

// The four skinned buttons for screen readers: push button, check box, radio button or page tab
// (as the window describes it), and the drop-downs as combo boxes whose value is the current
// choice and whose open menu is their child.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(SkinnedButton* button);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    SkinnedButton* Button() const;
    ComboButtonBase* Combo() const;
    // The open menu's interface, null while it is shut.
    QAccessibleInterface* OpenMenu() const;
};

} // namespace torvik
