#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace torvik {

// A part of a control that is no widget of its own (a row, a menu item, a thumb): its interface
// reads the control live, so it turns invalid once the control no longer shows that part.
class PartAccessible : public QAccessibleInterface {
public:
    PartAccessible(QWidget* control, int index) : control_(control), index_(index) {}

    QWidget* Control() const { return control_; }
    int Index() const { return index_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int x, int y) const override;
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override;

protected:
    // How many parts of this kind the control shows now.
    virtual int PartCount() const = 0;
    // In the control's coordinates.
    virtual QRect PartRect() const = 0;

private:
    QPointer<QWidget> control_;
    int index_;
};

// The part interfaces of one control, made on first use and registered with Qt, deleted with the
// control's own interface.
class PartInterfaces {
public:
    PartInterfaces() = default;
    PartInterfaces(const PartInterfaces&) = delete;
    PartInterfaces& operator=(const PartInterfaces&) = delete;
    ~PartInterfaces();

    QAccessibleInterface* Get(int index, const std::function<QAccessibleInterface*()>& make) const;
    // -1 when the interface is none of these parts.
    int IndexOf(const QAccessibleInterface* part) const;

private:
    mutable std::vector<QAccessible::Id> ids_; // 0: not made yet
};

} // namespace torvik
