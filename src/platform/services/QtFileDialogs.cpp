#include "platform/services/QtFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace torvik {

namespace {

std::optional<QString> Chosen(const QString& path) {
    return path.isEmpty() ? std::nullopt : std::optional(path);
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

QString QtFileDialogs::StartPath(const QString& proposedPath) {
    const QFileInfo proposed(proposedPath);
    return proposed.fileName().contains('*') ? proposed.path() : proposedPath;
}

std::optional<QString> QtFileDialogs::AskSavePath(QWidget* parent, const QString& proposedPath,
                                                  const QString& filter) {
    return Chosen(QFileDialog::getSaveFileName(parent, "Save As", StartPath(proposedPath),
                                               QtFilter(filter), nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

std::optional<QString> QtFileDialogs::AskOpenPath(QWidget* parent, const QString& proposedPath,
                                                  const QString& filter) {
    return Chosen(
        QFileDialog::getOpenFileName(parent, "Open", StartPath(proposedPath), QtFilter(filter)));
}

} // namespace torvik
