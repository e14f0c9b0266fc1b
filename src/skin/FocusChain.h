#pragma once

#include <span>

class QWidget;

namespace torvik {

// Puts the controls into the window's Tab order in the order given, one after the other. Controls
// not listed keep their places; a null entry is passed over.
void ChainFocus(std::span<QWidget* const> order);

} // namespace torvik
