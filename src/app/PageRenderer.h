#pragma once

#include <QString>

namespace torvik {

class CRavoDlg;

// Draws the main window with each page shown, every pop-up kind, the rename dialog and the
// firmware dialog into PNG files in folder (made when missing). False when a file could not be
// written.
bool RenderPages(CRavoDlg& window, const QString& folder);

} // namespace torvik
