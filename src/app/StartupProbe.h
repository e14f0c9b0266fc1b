#pragma once

namespace torvik {

// For the start-up benchmark: when TORVIK_FIRST_PAINT_FILE names a file, the first call writes
// the monotonic clock's reading ("<seconds>.<nanoseconds>") into it; later calls do nothing.
void ReportFirstPaint();

} // namespace torvik
