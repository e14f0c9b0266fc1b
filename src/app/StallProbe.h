#pragma once

namespace torvik {

// For the UI-stall benchmark: when TORVIK_UI_STALL_FILE names a file, a 5 ms timer on the calling
// thread (the user-interface thread, once the QApplication exists) appends a line
// "<monotonic ms when the stall ended> <stall ms>" to it for every gap of more than 20 ms between
// two ticks, flushed at once so a reader can follow. Does nothing when the variable is unset.
void StartStallProbe();

} // namespace torvik
