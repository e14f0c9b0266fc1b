#pragma once

#include "platform/services/InputHooks.h"

#include <QString>
#include <QWidget>

namespace torvik {

// What the user is told when the desktop hides other programs' keys; empty for AllWindows.
QString KeyReachText(KeyReach reach);

// Before a recording or a key capture: when the hook just installed misses keys typed into other
// programs, says so in a warning over owner. Once a run, as the desktop does not change.
void TellKeyReachOnce(QWidget* owner);
// Tests: the next recording or capture tells again.
void ForgetKeyReachTold();

} // namespace torvik
