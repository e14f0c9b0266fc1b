#include "platform/services/QtFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace torvik {

namespace {

std::optional<QString> Ask(QFileDialog& dialog) {
    // Modal to the window it was opened from only, as a dialog disables only its owner: the tray
    // icon and its menu's "Exit" stay usable.
    if (dialog.parentWidget() != nullptr) {
        dialog.setWindowModality(Qt::WindowModal);
    }
    const bool chosen = dialog.exec() == QDialog::Accepted;
    const QStringList files = dialog.selectedFiles();
    if (!chosen || files.isEmpty() || files.front().isEmpty()) {
        return std::nullopt;
    }
    return files.front();
}

} // namespace

QString QtFileDialogs::QtFilter(const QString& windowsFilter) {
    // Description and pattern fields alternate; the empty fields at the end close the list.
    const QStringList fields = windowsFilter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        QString description = fields[i];
        description.remove(QRegularExpression(R"(\s*\([^()]*\)\s*$)"));
        QStringList patterns = fields[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed() == "*.*" ? "*" : pattern.trimmed();
        }
        if (patterns.isEmpty()) {
            continue;
        }
        description = description.trimmed();
        filters << (description.isEmpty() ? QString() : description + ' ') + '(' +
                       patterns.join(' ') + ')';
    }
    return filters.join(";;");
}

QString QtFileDialogs::FilterSuffix(const QString& qtFilter) {
    static const QRegularExpression kOnePattern(R"(\(\*\.([^*?()\s]+)\)$)");
    const QRegularExpressionMatch match = kOnePattern.match(qtFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString QtFileDialogs::StartPath(const QString& proposedPath) {
    const QFileInfo proposed(proposedPath);
    return proposed.fileName().contains('*') ? proposed.path() : proposedPath;
}

std::optional<QString> QtFileDialogs::AskSavePath(QWidget* parent, const QString& proposedPath,
                                                  const QString& filter) {
    QFileDialog dialog(parent, "Save As", StartPath(proposedPath), QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    std::optional<QString> chosen = Ask(dialog);
    // A name typed without an extension gets the chosen filter's, so choosing the filter chooses
    // the format.
    if (chosen && QFileInfo(*chosen).suffix().isEmpty()) {
        if (const QString suffix = FilterSuffix(dialog.selectedNameFilter()); !suffix.isEmpty()) {
            *chosen += '.' + suffix;
        }
    }
    return chosen;
}

std::optional<QString> QtFileDialogs::AskOpenPath(QWidget* parent, const QString& proposedPath,
                                                  const QString& filter) {
    QFileDialog dialog(parent, "Open", StartPath(proposedPath), QtFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Ask(dialog);
}

} // namespace torvik
