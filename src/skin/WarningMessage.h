#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace torvik {

inline constexpr const char* kWarningCaption = "VELMOR";
inline constexpr const char* kMouseNotFound = "TORVIK mouse not found !";

// A modal message box captioned "VELMOR" with the exclamation icon and an OK button, over owner.
void ShowWarning(QWidget* owner, const QString& text);
// Tests: every warning goes to handler instead of a message box (null restores the box).
void SetWarningHandler(std::function<void(QWidget* owner, const QString& text)> handler);

} // namespace torvik
