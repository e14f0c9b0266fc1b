/*
 * Reads a window through Qt's accessibility interfaces for the tests. ShownTree flattens the tree
 * into a list that Find and FindIn search, while OperableControls goes through the widgets
 * instead, so that ExpectEveryControlNamed can hold one view against the other. Announcements
 * registers itself as the announcement listener for its lifetime and keeps the events it is
 * handed, in order, for a test to search after an action.
 */
#include "AccessibleTree.h"

#include "skin/accessibility/AccessibleRows.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/SkinnedButton.h"
#include "skin/lists/CVixScrollCtrl.h"
#include "skin/sliders/CVixSliderCtrl.h"
#include "skin/sliders/CVixSliderCtrl3D.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace torvik::test {

namespace {

// Appends a node before going into its children, so parents come first. The result goes into a
// parameter because the ASSERT macros need a void function; a failed one ends this call alone.
void Walk(QAccessibleInterface* parent, std::vector<Node>& nodes, int depth) {
    // A loop in the tree (a child whose children lead back) would never end.
    ASSERT_LT(depth, 12) << "the tree is too deep";
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        // Skipping a child skips its whole branch: a shown control below an invisible parent does
        // not reach the list.
        if (child == nullptr || !child->isValid() || child->state().invisible) {
            continue;
        }
        nodes.push_back({child, child->role(), child->text(QAccessible::Name)});
        Walk(child, nodes, depth + 1);
    }
}

// dynamic_cast accepts subclasses as well. A new kind of control outside these types must be added
// here, or ExpectEveryControlNamed passes over it.
bool Operable(QWidget* widget) {
    return dynamic_cast<SkinnedButton*>(widget) != nullptr ||
           dynamic_cast<CVixSliderCtrl*>(widget) != nullptr ||
           dynamic_cast<CVixSliderCtrl3D*>(widget) != nullptr ||
           dynamic_cast<CVixScrollCtrl*>(widget) != nullptr ||
           dynamic_cast<AccessibleRows*>(widget) != nullptr ||
           dynamic_cast<QLineEdit*>(widget) != nullptr ||
           dynamic_cast<QAbstractButton*>(widget) != nullptr;
}

} // namespace

std::vector<Node> ShownTree(QAccessibleInterface* root) {
    std::vector<Node> nodes;
    if (root != nullptr) {
        Walk(root, nodes, 0);
    }
    return nodes;
}

std::vector<Node> ShownTree(QWidget* window) {
    return ShownTree(QAccessible::queryAccessibleInterface(window));
}

// Searches the flattened list in order, so with two matches the one reached first wins. A null
// root gives null.
QAccessibleInterface* FindIn(QAccessibleInterface* root, QAccessible::Role role,
                             const QString& name) {
    for (const Node& node : ShownTree(root)) {
        if (node.role == role && node.name == name) {
            return node.iface;
        }
    }
    return nullptr;
}

QAccessibleInterface* Find(QWidget* window, QAccessible::Role role, const QString& name) {
    return FindIn(QAccessible::queryAccessibleInterface(window), role, name);
}

std::vector<QAccessibleInterface*> OperableControls(QWidget* window) {
    std::vector<QAccessibleInterface*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // findChildren goes down through all levels and returns hidden widgets and owned top-level
        // windows too; isVisible drops the first, also when a parent is hidden, and isWindow drops
        // the second.
        if (widget->isVisible() && !widget->isWindow() && Operable(widget)) {
            controls.push_back(QAccessible::queryAccessibleInterface(widget));
        }
    }
    return controls;
}

void ExpectEveryControlNamed(QWidget* window, const std::string& where) {
    const std::vector<QAccessibleInterface*> controls = OperableControls(window);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(controls.empty()) << where;
    for (QAccessibleInterface* control : controls) {
        const QWidget* widget = static_cast<QWidget*>(control->object());
        const std::string what = where + ": " + typeid(*widget).name() + " at " +
                                 std::to_string(widget->x()) + "," + std::to_string(widget->y());
        // Client is what AT-SPI calls a filler.
        EXPECT_NE(control->role(), QAccessible::Client) << what;
        EXPECT_NE(control->role(), QAccessible::NoRole) << what;
        EXPECT_FALSE(control->text(QAccessible::Name).isEmpty()) << what;
        // The tree reaches it: its parent lists it among its children.
        QAccessibleInterface* parent = control->parent();
        ASSERT_NE(parent, nullptr) << what;
        EXPECT_GE(parent->indexOfChild(control), 0) << what;
    }
}

void DoAction(QAccessibleInterface* iface, const QString& action) {
    ASSERT_NE(iface, nullptr) << action.toStdString();
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr) << iface->text(QAccessible::Name).toStdString();
    ASSERT_TRUE(actions->actionNames().contains(action))
        << iface->text(QAccessible::Name).toStdString() << " has no " << action.toStdString();
    actions->doAction(action);
}

// The listener holds this object's address, which is why the class cannot be copied and the
// destructor has to clear the listener.
Announcements::Announcements() {
    SetAnnouncementListener([this](QAccessibleEvent* event) { Handle(event); });
}

Announcements::~Announcements() {
    SetAnnouncementListener(nullptr);
}

void Announcements::Handle(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    // The state is copied while the event is handled; a later read of the interface would give the
    // newest state instead of the one announced.
    Seen seen{
        event->type(), iface, {}, {}, iface != nullptr ? iface->state() : QAccessible::State(),
        event->child()};
    if (event->type() == QAccessible::ValueChanged) {
        seen.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    } else if (event->type() == QAccessible::StateChanged) {
        seen.change = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    }
    seen_.push_back(seen);
}

bool Announcements::Saw(QAccessible::Event type, QAccessibleInterface* iface) const {
    return std::any_of(seen_.begin(), seen_.end(),
                       [&](const Seen& seen) { return seen.type == type && seen.iface == iface; });
}

} // namespace torvik::test
