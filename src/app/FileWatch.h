#pragma once

#include <QObject>
#include <functional>
#include <string>

class QFileSystemWatcher;

namespace torvik {

// Tells whenever a file changes on disk: written in place, replaced by renaming a new file over
// it (as every save does), made or removed. Its folder is watched too, and made when missing, so
// a file that does not exist yet is followed as well. Nothing polls.
class FileWatch : public QObject {
public:
    FileWatch(const std::string& path, QObject* parent, std::function<void()> changed);

private:
    QFileSystemWatcher* watcher_ = nullptr;
};

} // namespace torvik
