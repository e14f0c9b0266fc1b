#include "app/FileWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace torvik {

FileWatch::FileWatch(const std::string& path, QObject* parent, std::function<void()> changed)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)) {
    // A file replaced by renaming a new one over it ends a watch on the file itself: the folder's
    // watch sees each replacement and the file's watch is renewed.
    const QString file = QString::fromStdString(path);
    const QString folder = QFileInfo(file).absolutePath();
    QDir().mkpath(folder);
    watcher_->addPath(folder);
    const auto onChange = [this, file, changed = std::move(changed)] {
        if (QFileInfo::exists(file) && !watcher_->files().contains(file)) {
            watcher_->addPath(file);
        }
        changed();
    };
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, onChange);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, onChange);
    if (QFileInfo::exists(file)) {
        watcher_->addPath(file);
    }
}

} // namespace torvik
