#pragma once

// What a screen reader finds in a window: its interfaces walked from the top as an assistive
// technology walks them, and the events the program announces.

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace torvik::test {

// One interface of the tree as read.
struct Node {
    QAccessibleInterface* iface;
    QAccessible::Role role;
    QString name;
};

// The shown interfaces under root (root itself not included), depth first.
std::vector<Node> ShownTree(QAccessibleInterface* root);
std::vector<Node> ShownTree(QWidget* window);

// The first shown interface of this role and name under the window; null when none.
QAccessibleInterface* Find(QWidget* window, QAccessible::Role role, const QString& name);
QAccessibleInterface* FindIn(QAccessibleInterface* root, QAccessible::Role role,
                             const QString& name);

// The interfaces of every control the user works with that is shown in the window, found by
// widget (not by walking the tree, so a control the tree leaves out is found too).
std::vector<QAccessibleInterface*> OperableControls(QWidget* window);

// Checks that every operable control of the window has a proper role and a name.
void ExpectEveryControlNamed(QWidget* window, const std::string& where);

void DoAction(QAccessibleInterface* iface, const QString& action);

// Keeps every announcement of the skinned controls while it lives.
class Announcements {
public:
    Announcements();
    ~Announcements();
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    struct Seen {
        QAccessible::Event type;
        QAccessibleInterface* iface;
        QVariant value;            // value changes
        QAccessible::State change; // state changes
        QAccessible::State then;   // the interface's state when it was announced
        int child;
    };
    const std::vector<Seen>& All() const { return seen_; }
    void Clear() { seen_.clear(); }
    // Whether one announcement of this type concerned the interface.
    bool Saw(QAccessible::Event type, QAccessibleInterface* iface) const;

private:
    void Handle(QAccessibleEvent* event);
    std::vector<Seen> seen_;
};

} // namespace torvik::test
