/*
 * Provides the shared base for parts of a control, and the store that creates, finds and deletes
 * their interfaces. The store keeps Qt's ids, with the part's index as the position in ids_.
 */
#include "skin/accessibility/PartInterfaces.h"

namespace torvik {

bool PartAccessible::isValid() const {
    // PartCount() comes last because subclasses read the control in it, which must still exist.
    return control_ != nullptr && index_ >= 0 && index_ < PartCount();
}

QWindow* PartAccessible::window() const {
    return control_ != nullptr ? control_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* PartAccessible::parent() const {
    return control_ != nullptr ? QAccessible::queryAccessibleInterface(control_) : nullptr;
}

QAccessibleInterface* PartAccessible::childAt(int /*x*/, int /*y*/) const {
    return nullptr;
}

QRect PartAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect part = PartRect();
    return QRect(control_->mapToGlobal(part.topLeft()), part.size());
}

PartInterfaces::~PartInterfaces() {
    for (const QAccessible::Id id : ids_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

QAccessibleInterface*
PartInterfaces::Get(int index, const std::function<QAccessibleInterface*()>& make) const {
    if (index < 0) {
        return nullptr;
    }
    if (static_cast<std::size_t>(index) >= ids_.size()) {
        // Asking for index 3 first makes four slots; 0 to 2 stay 0 until requested.
        ids_.resize(static_cast<std::size_t>(index) + 1, 0);
    }
    // This reference points into ids_, so make() must not call Get() on the same store: a resize
    // could leave it dangling.
    QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(make());
    }
    return QAccessible::accessibleInterface(id);
}

int PartInterfaces::IndexOf(const QAccessibleInterface* part) const {
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] != 0 && QAccessible::accessibleInterface(ids_[i]) == part) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace torvik
