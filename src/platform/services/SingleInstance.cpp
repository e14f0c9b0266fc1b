#include "platform/services/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace torvik {

namespace {

constexpr QByteArrayView kShowRequest = "show";
// A request is one short line; anything longer is not ours.
constexpr qint64 kMaxRequestBytes = 64;
// The running instance takes the lock a moment before it listens; a start in between retries.
constexpr int kConnectAttempts = 10;
constexpr int kConnectWaitMs = 1000;
constexpr unsigned long kRetryPauseMs = 100;

} // namespace

SingleInstance::SingleInstance(QString name, QString folder)
    : name_(std::move(name)), folder_(std::move(folder)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] { AcceptRequests(); });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::SafeName(const QString& name) {
    QString safe = name;
    for (QChar& c : safe) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain) {
            c = '_';
        }
    }
    return safe;
}

QString SingleInstance::RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        return runtime;
    }
    const QString folder = QDir::tempPath() + "/torvik-" + QString::number(getuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // Everybody may write the temp folder: a folder (or link) planted there by someone else would
    // let them hold our lock or answer on our socket.
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid()) {
        return {};
    }
    if ((info.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0) {
        return {};
    }
    return folder;
}

bool SingleInstance::Claim(std::function<void()> onShowRequested) {
    const QString folder = folder_.isEmpty() ? RuntimeFolder() : folder_;
    if (folder.isEmpty()) {
        qWarning("No private runtime folder; running without the single-instance check.");
        return true;
    }
    const QString base = folder + '/' + SafeName(name_);
    lock_ = std::make_unique<QLockFile>(base + ".lock");
    // The lock is held for the whole run, so its age means nothing: only a lock whose process is
    // gone is stale (and then taken over).
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        const bool heldByOther = lock_->error() == QLockFile::LockFailedError;
        lock_.reset();
        if (heldByOther) {
            AskRunningInstance(base + ".socket");
            return false;
        }
        qWarning("Cannot create %s; running without the single-instance check.",
                 qPrintable(base + ".lock"));
        return true;
    }
    onShowRequested_ = std::move(onShowRequested);
    Listen(base + ".socket");
    return true;
}

void SingleInstance::Listen(const QString& socketPath) {
    // A socket left by a run that crashed would make listen fail; holding the lock makes it ours.
    QLocalServer::removeServer(socketPath);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath)) {
        qWarning("Cannot listen on %s: %s", qPrintable(socketPath),
                 qPrintable(server_.errorString()));
    }
}

void SingleInstance::AcceptRequests() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine().trimmed() == kShowRequest && onShowRequested_) {
                    onShowRequested_();
                }
            }
            if (socket->bytesAvailable() > kMaxRequestBytes) {
                socket->abort();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // The request may have arrived with the connection.
        read();
    }
}

void SingleInstance::AskRunningInstance(const QString& socketPath) {
    QLocalSocket socket;
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(kConnectWaitMs)) {
            socket.write(kShowRequest.toByteArray() + '\n');
            socket.waitForBytesWritten(kConnectWaitMs);
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(kRetryPauseMs);
    }
    qWarning("The running instance does not answer on %s.", qPrintable(socketPath));
}

} // namespace torvik
