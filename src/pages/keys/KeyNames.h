#pragma once

#include <QString>
#include <map>

namespace torvik {

// The names under which keys are shown: on a function button that sends one key, in the
// key-capture pop-up and on the keyboard rows of the macro editor. Keyed by Windows virtual-key
// code. Names are shown exactly as written, trailing blanks included ("UP ARROW ",
// "Volume Up "); the keypad digits and operators share the texts of the main keyboard's keys.
const std::map<int, QString>& KeyNameTable();

// The name of a virtual-key code; empty for a code without one.
QString KeyName(int virtualKey);

} // namespace torvik
