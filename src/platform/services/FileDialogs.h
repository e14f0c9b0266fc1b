#pragma once

// The open and save dialogs of profile export and import, behind an interface that tests answer
// (SetDialogs). The default, QtFileDialogs.h, shows Qt's file dialogs.

#include <QString>
#include <QWidget>
#include <optional>

namespace torvik {

// The open and save dialogs of profile export and import. Filters are given in the Windows form
// "Text(*.ext)|*.ext||". Nothing when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // No overwrite prompt.
    virtual std::optional<QString> AskSavePath(QWidget* parent, const QString& proposedPath,
                                               const QString& filter) = 0;
    virtual std::optional<QString> AskOpenPath(QWidget* parent, const QString& proposedPath,
                                               const QString& filter) = 0;
};

// QFileDialog by default; tests answer with their own (null restores the default).
FileDialogs& Dialogs();
void SetDialogs(FileDialogs* dialogs);

} // namespace torvik
