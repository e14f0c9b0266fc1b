#include "platform/services/SingleInstance.h"

#include <QDir>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace torvik {

namespace {

using Clock = std::chrono::steady_clock;

constexpr QByteArrayView kShowRequest = "show";
constexpr QByteArrayView kTokenPrefix = "token ";
// The first line is "show"; anything longer is not ours.
constexpr qsizetype kMaxRequestBytes = 64;
// The line that may follow it: the prefix, the token and its end.
constexpr qsizetype kMaxTokenLineBytes = kTokenPrefix.size() + SingleInstance::kMaxTokenBytes + 1;
// A later start sends its lines right after connecting and hangs up; a peer silent this long is
// not one.
constexpr std::chrono::milliseconds kSilentPeerLimit{5000};
constexpr int kListenBacklog = 8;
// The running instance takes the lock a moment before it listens, so a later start retries for a
// while; it never waits longer than this in all, even on a running instance that has hung.
constexpr std::chrono::milliseconds kGiveUpAfter{2000};
constexpr unsigned long kRetryPauseMs = 100;

// False when the path does not fit: a shortened one would name another file.
bool UnixAddress(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

// Waits until fd is ready for events or the deadline has passed.
bool WaitUntil(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return (watched.revents & events) != 0;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// A non-blocking socket connected to address, or -1.
int ConnectUntil(const sockaddr_un& address, Clock::time_point deadline) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return fd;
    }
    int failure = errno;
    if (failure == EINPROGRESS && WaitUntil(fd, POLLOUT, deadline)) {
        socklen_t size = sizeof failure;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0) {
            failure = errno;
        }
        if (failure == 0) {
            return fd;
        }
    }
    ::close(fd);
    return -1;
}

// Whether the process at the other end of a connected socket runs as this user.
bool OwnUsersPeer(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool SendUntil(int fd, const QByteArray& bytes, Clock::time_point deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::send(fd, bytes.constData() + sent,
                                     static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (count > 0) {
            sent += count;
        } else if (count < 0 && errno == EAGAIN) {
            if (!WaitUntil(fd, POLLOUT, deadline)) {
                return false;
            }
        } else if (count == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

// One accepted connection, read without blocking until its request is whole: the line "show",
// then the token line or the peer's hang-up (an older version sends no token line). It goes once
// the request is handled, or when the peer sends something else or stays silent. A show request
// whose token line is bad or missing still shows the window, without a token.
class RequestReader : public QObject {
public:
    RequestReader(int fd, SingleInstance::ShowHandler onShowRequested, QObject* parent)
        : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read),
          onShowRequested_(std::move(onShowRequested)) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
        QTimer::singleShot(kSilentPeerLimit, this, [this] { Finish(); });
    }
    ~RequestReader() override {
        notifier_.setEnabled(false);
        ::close(fd_);
    }
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

private:
    void Read() {
        char buffer[kMaxRequestBytes];
        for (;;) {
            const ssize_t count = ::recv(fd_, buffer, sizeof buffer, 0);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0 && errno == EAGAIN) {
                return;
            }
            if (count <= 0) {
                Finish();
                return;
            }
            received_.append(buffer, count);
            if (!showAsked_) {
                const qsizetype end = received_.indexOf('\n');
                if (end < 0 && received_.size() <= kMaxRequestBytes) {
                    continue;
                }
                if (end < 0 || received_.first(end).trimmed() != kShowRequest) {
                    Drop();
                    return;
                }
                showAsked_ = true;
                received_.remove(0, end + 1);
            }
            const qsizetype end = received_.indexOf('\n');
            if (end >= 0 || received_.size() > kMaxTokenLineBytes) {
                Finish(end >= 0 ? Token(received_.first(end)) : QByteArray());
                return;
            }
        }
    }

    static QByteArray Token(QByteArrayView line) {
        if (!line.startsWith(kTokenPrefix)) {
            return {};
        }
        const QByteArrayView token = line.sliced(kTokenPrefix.size());
        return SingleInstance::ValidToken(token) ? token.toByteArray() : QByteArray();
    }

    // Shows the window when "show" was asked, then goes.
    void Finish(const QByteArray& activationToken = {}) {
        if (showAsked_ && onShowRequested_) {
            onShowRequested_(activationToken);
        }
        Drop();
    }

    // Called from the notifier's own signal, so the deletion waits for the event loop.
    void Drop() {
        notifier_.setEnabled(false);
        showAsked_ = false;
        deleteLater();
    }

    int fd_;
    QSocketNotifier notifier_;
    SingleInstance::ShowHandler onShowRequested_;
    QByteArray received_;
    bool showAsked_ = false;
};

} // namespace

SingleInstance::SingleInstance(QString name, QString folder)
    : name_(std::move(name)), folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    if (listenFd_ >= 0) {
        listenNotifier_.reset();
        ::close(listenFd_);
        // The lock is still held, so the socket file is ours and not a later run's.
        ::unlink(socketPath_.constData());
    }
}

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

QByteArray SingleInstance::LauncherToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name);
        if (ValidToken(token)) {
            return token;
        }
    }
    return {};
}

bool SingleInstance::ValidToken(QByteArrayView token) {
    return !token.isEmpty() && token.size() <= kMaxTokenBytes &&
           std::all_of(token.begin(), token.end(), [](char c) { return c >= ' ' && c < 0x7F; });
}

bool SingleInstance::Claim(const QByteArray& activationToken) {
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
            AskRunningInstance(base + ".socket", activationToken);
            return false;
        }
        qWarning("Cannot create %s; running without the single-instance check.",
                 qPrintable(base + ".lock"));
        return true;
    }
    socketFile_ = base + ".socket";
    return true;
}

void SingleInstance::Listen(ShowHandler onShowRequested) {
    if (socketFile_.isEmpty()) {
        return;
    }
    onShowRequested_ = std::move(onShowRequested);
    const QByteArray path = QFile::encodeName(socketFile_);
    sockaddr_un address{};
    if (!UnixAddress(path, address)) {
        qWarning("%s is too long for a socket; a later start cannot bring up this window.",
                 path.constData());
        return;
    }
    // A socket left by a run that crashed would make bind fail; holding the lock makes it ours.
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Only the user may connect; set before listening, so nobody gets in before.
    if (!bound || ::chmod(path.constData(), 0600) != 0 || ::listen(fd, kListenBacklog) != 0) {
        qWarning("Cannot listen on %s: %s", path.constData(), std::strerror(errno));
        if (bound) {
            ::unlink(path.constData());
        }
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    listenFd_ = fd;
    socketPath_ = path;
    listenNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(listenNotifier_.get(), &QSocketNotifier::activated, this, [this] { AcceptRequests(); });
}

void SingleInstance::AcceptRequests() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            new RequestReader(fd, onShowRequested_, this);
        } else if (errno != EINTR && errno != ECONNABORTED) {
            return;
        }
    }
}

void SingleInstance::AskRunningInstance(const QString& socketPath,
                                        const QByteArray& activationToken) {
    sockaddr_un address{};
    if (!UnixAddress(QFile::encodeName(socketPath), address)) {
        qWarning("%s is too long for a socket; the running instance cannot be asked to show "
                 "its window.",
                 qPrintable(socketPath));
        return;
    }
    QByteArray request = kShowRequest.toByteArray() + '\n';
    if (ValidToken(activationToken)) {
        request += kTokenPrefix.toByteArray() + activationToken + '\n';
    }
    const Clock::time_point deadline = Clock::now() + kGiveUpAfter;
    do {
        const int fd = ConnectUntil(address, deadline);
        if (fd >= 0 && !OwnUsersPeer(fd)) {
            // The request carries the launcher's token: it goes to this user's program only.
            ::close(fd);
            qWarning("%s is served by another user; the running instance is not asked.",
                     qPrintable(socketPath));
            return;
        }
        if (fd >= 0) {
            const bool sent = SendUntil(fd, request, deadline);
            ::close(fd);
            if (sent) {
                return;
            }
        }
        QThread::msleep(kRetryPauseMs);
    } while (Clock::now() < deadline);
    qWarning("The running instance does not answer on %s.", qPrintable(socketPath));
}

} // namespace torvik
