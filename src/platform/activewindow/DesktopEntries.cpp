/*
 * Turns what a window tells about itself into a display name and an icon, using the installed
 * .desktop files. DescribeApplication goes through FindDesktopEntry, which tries direct lookups by
 * file name and reads through the installed entries only when those fail; without a match the name
 * comes from the identity itself. Parsed entries are not kept between calls, so each description
 * reads from disk again, and AddOpenApplication compares identities before it asks for one.
 */
#include "platform/activewindow/DesktopEntries.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace torvik {

namespace {

struct DesktopEntry {
    QString name;
    QString icon;
    QString startupWmClass;
};

// The keys of the [Desktop Entry] group this needs; localised names are left to a later day.
std::optional<DesktopEntry> ReadDesktopEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    QTextStream in(&file);
    DesktopEntry entry;
    // A file may go on with groups such as [Desktop Action new-window], whose own Name and Icon
    // would otherwise overwrite the application's.
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0) {
            continue;
        }
        // The key is compared whole, so "Name[de]=Editor" has the key "Name[de]" and is passed
        // over. Only the first equals sign splits the line; a value may hold more of them.
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Name")) {
            entry.name = value;
        } else if (key == QLatin1String("Icon")) {
            entry.icon = value;
        } else if (key == QLatin1String("StartupWMClass")) {
            entry.startupWmClass = value;
        }
    }
    // Without a name the entry counts as not found, so the callers go on to the next id or file.
    if (entry.name.isEmpty()) {
        return std::nullopt;
    }
    return entry;
}

std::optional<DesktopEntry> EntryNamed(const QString& id) {
    if (id.isEmpty()) {
        return std::nullopt;
    }
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                id + QLatin1String(".desktop"));
    return path.isEmpty() ? std::nullopt : ReadDesktopEntry(path);
}

// Reads every installed entry, so only when no file name matched.
std::optional<DesktopEntry> EntryWithWindowClass(const QString& windowClass) {
    // An entry without StartupWMClass holds an empty string, which would equal an empty class and
    // match the wrong application.
    if (windowClass.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            std::optional<DesktopEntry> entry = ReadDesktopEntry(entries.next());
            if (entry.has_value() &&
                entry->startupWmClass.compare(windowClass, Qt::CaseInsensitive) == 0) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntry> FindDesktopEntry(const ApplicationIdentity& identity) {
    const QString appId = QString::fromStdString(identity.appId);
    const QString windowClass = QString::fromStdString(identity.windowClass);
    const QString instance = QString::fromStdString(identity.windowInstance);
    // For the class "Editor" and the instance "main" the tries after the app id are
    // Editor.desktop, editor.desktop and main.desktop. The app id is tried only as it is.
    for (const QString& id :
         {appId, windowClass, windowClass.toLower(), instance, instance.toLower()}) {
        if (std::optional<DesktopEntry> entry = EntryNamed(id)) {
            return entry;
        }
    }
    return EntryWithWindowClass(windowClass);
}

// An entry's Icon is a theme name or an absolute file.
QIcon IconOf(const QString& icon) {
    // QIcon loads a file only on demand, so a missing one is caught here and gives a null icon.
    if (icon.startsWith(QLatin1Char('/'))) {
        return QFile::exists(icon) ? QIcon(icon) : QIcon();
    }
    return QIcon::fromTheme(icon);
}

} // namespace

OpenApplication DescribeApplication(const ApplicationIdentity& identity) {
    OpenApplication application{identity, {}, {}};
    if (std::optional<DesktopEntry> entry = FindDesktopEntry(identity)) {
        application.name = entry->name;
        application.icon = IconOf(entry->icon);
        return application;
    }
    // The first filled one of app id, class and instance becomes the name; if all three are empty,
    // so is the name.
    const std::string& id = !identity.appId.empty() ? identity.appId : identity.windowClass;
    application.name = QString::fromStdString(!id.empty() ? id : identity.windowInstance);
    application.icon = QIcon::fromTheme(application.name.toLower());
    return application;
}

void AddOpenApplication(std::vector<OpenApplication>& applications,
                        const ApplicationIdentity& identity) {
    // All four fields count: two windows that differ only in their executable stay two items.
    const auto same = [&](const OpenApplication& open) {
        const ApplicationIdentity& other = open.identity;
        return other.appId == identity.appId && other.windowClass == identity.windowClass &&
               other.windowInstance == identity.windowInstance &&
               other.executable == identity.executable;
    };
    if (std::none_of(applications.begin(), applications.end(), same)) {
        applications.push_back(DescribeApplication(identity));
    }
}

} // namespace torvik
