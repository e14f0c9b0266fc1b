#pragma once

#include <QRect>
#include <QString>

namespace torvik {

// A control that shows rows of text (a list, the macro events): what screen readers read of them.
class AccessibleRows {
public:
    virtual int AccessibleRowCount() const = 0;
    virtual QString AccessibleRowText(int row) const = 0;
    virtual bool AccessibleRowSelected(int row) const = 0;
    // In the control's own coordinates.
    virtual QRect AccessibleRowRect(int row) const = 0;

protected:
    ~AccessibleRows() = default;
};

} // namespace torvik
