#pragma once

// Single instance: one running program per user.
//
// A QLockFile in the user's runtime folder decides who runs; a lock left by a process that died
// is taken over. The first instance listens on a Unix stream socket beside the lock (mode 0600,
// watched with a QSocketNotifier); a later start cannot take the lock, connects, sends the line
// "show" and ends. When its launcher gave it an activation token, a second line "token <TOKEN>"
// follows: on Wayland a compositor brings a window forward only for a token it made for the
// launch, so the running instance activates its window with that one; the later start sends it
// only to a process of the same user (SO_PEERCRED). A running instance of an older version reads
// the first line only and still shows its window.
//
// Lock and socket names come from the instance name with every character other than letters,
// digits, '.', '_' and '-' replaced by '_' ("VELMOR_TORVIK_Config.lock",
// "VELMOR_TORVIK_Config.socket").
//
// The runtime folder is $XDG_RUNTIME_DIR, else "torvik-<uid>" in the temp folder, created with
// mode 0700 and used only when it belongs to this user.
//
// A socket path longer than a Unix socket address holds (107 bytes) is never shortened: the lock
// still keeps to one instance, but the running one cannot be reached, so a later start warns and
// ends without its window coming up.

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace torvik {

// One running program per user: a lock file decides, and a Unix socket beside it lets a second
// start ask the running one to show its window. Both live in the user's runtime folder.
class SingleInstance : public QObject {
public:
    static constexpr const char* kDefaultName = "VELMOR TORVIK Config";
    // Longer tokens than this are taken for garbage; launchers make them far shorter.
    static constexpr qsizetype kMaxTokenBytes = 255;

    // Runs on the user-interface thread for each later start, with the activation token it
    // handed over (empty when it had none).
    using ShowHandler = std::function<void(const QByteArray& activationToken)>;

    // folder: where the lock and socket live (default: XDG_RUNTIME_DIR, else the temp folder).
    explicit SingleInstance(QString name = kDefaultName, QString folder = {});
    ~SingleInstance() override;

    // True when this process is the first and now holds the lock; it then calls Listen once its
    // QApplication is made. False when another instance runs; it has been asked to show its
    // window, with activationToken when that is one (see ValidToken). Needs no QApplication, so
    // a later start ends without ever connecting to the display.
    bool Claim(const QByteArray& activationToken = {});
    // After a Claim that returned true: onShowRequested runs each time a later start asks.
    void Listen(ShowHandler onShowRequested);

    // The token the launcher gave this process: XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID;
    // empty when neither is a valid one. Read it before the QApplication is made: Qt's X11
    // backend takes DESKTOP_STARTUP_ID out of the environment.
    static QByteArray LauncherToken();
    // A token is 1 to kMaxTokenBytes printable ASCII characters: it comes from the environment
    // and goes into a line of the request and to the compositor.
    static bool ValidToken(QByteArrayView token);

    // The name with unsafe characters replaced, used for the lock and the socket.
    static QString SafeName(const QString& name);
    // Where the lock and socket live by default; empty when no safe folder can be had.
    static QString RuntimeFolder();

private:
    void AcceptRequests();
    static void AskRunningInstance(const QString& socketPath, const QByteArray& activationToken);

    QString name_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QString socketFile_;    // set by Claim while the lock is held
    QByteArray socketPath_; // set while listening
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    ShowHandler onShowRequested_;
};

} // namespace torvik
