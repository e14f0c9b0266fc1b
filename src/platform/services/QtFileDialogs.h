#pragma once

// Qt's file dialogs for export and import. The Windows filter "Text(*.a;*.b)|*.a;*.b||" becomes
// Qt's "Text (*.a *.b)": the description loses its own pattern list and gets the pattern field's,
// ';' becomes ' ', "*.*" becomes "*" (any file, with or without a dot), several pairs are joined
// with ";;". A proposed path whose name holds a wildcard ("Profiles/*.profile") opens its folder.
// The desktop's own dialog is used where the platform offers one. A name saved without an extension
// gets the chosen filter's.

#include "platform/services/FileDialogs.h"

namespace torvik {

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> AskSavePath(QWidget* parent, const QString& proposedPath,
                                       const QString& filter) override;
    std::optional<QString> AskOpenPath(QWidget* parent, const QString& proposedPath,
                                       const QString& filter) override;

    static QString QtFilter(const QString& windowsFilter);
    // The extension of a Qt filter of one pattern, "Text (*.ext)"; empty for any other.
    static QString FilterSuffix(const QString& qtFilter);
    // Where the dialog starts for a proposed path.
    static QString StartPath(const QString& proposedPath);
};

} // namespace torvik
