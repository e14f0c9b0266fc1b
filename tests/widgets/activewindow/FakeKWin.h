#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QJSEngine>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>
#include <ostream>

namespace torvik::test {

// A window as KWin's scripts see it.
class FakeKWinWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString internalId MEMBER internalId CONSTANT)
    Q_PROPERTY(QString desktopFileName MEMBER desktopFileName CONSTANT)
    Q_PROPERTY(QString resourceClass MEMBER resourceClass CONSTANT)
    Q_PROPERTY(QString resourceName MEMBER resourceName CONSTANT)
    Q_PROPERTY(int pid MEMBER pid CONSTANT)
public:
    QString internalId;
    QString desktopFileName;
    QString resourceClass;
    QString resourceName;
    int pid = 0;
};

// KWin's `workspace` in Plasma 6 terms; Plasma 5's names are mapped onto it in JavaScript.
class FakeWorkspace : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* activeWindow READ ActiveWindow)
public:
    QObject* ActiveWindow() const { return active_; }
    Q_INVOKABLE QList<QObject*> windowList() const { return windows_; }

    void Add(QObject* window);
    void Remove(QObject* window);
    void Activate(QObject* window);

signals:
    void windowActivated(QObject* window);
    void windowAdded(QObject* window);
    void windowRemoved(QObject* window);

private:
    QList<QObject*> windows_;
    QObject* active_ = nullptr;
};

// Relays a script's callDBus(service, path, interface, method, args...) onto KWin's connection.
class CallDBusBridge : public QObject {
    Q_OBJECT
public:
    explicit CallDBusBridge(QDBusConnection bus) : bus_(std::move(bus)) {}
    Q_INVOKABLE void call(const QVariantList& arguments);

private:
    QDBusConnection bus_;
};

// KWin's scripting service as far as the program uses it: a script is loaded from a file, and
// start() runs it in a JavaScript engine against the fake workspace; its callDBus calls leave on
// KWin's own connection, as KWin's would. It runs on a thread of its own, as KWin is a process of
// its own: the program may wait for an answer. As KWin 5.27 does, it deletes an unloaded script
// only later, and until then refuses to load another by the same name.
class FakeKWin : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")
public:
    enum class Api { Plasma5, Plasma6 };
    enum class Behaviour {
        Working,
        RefusingScripts, // loadScript answers -1, whatever the name
        KeepingScripts,  // unloadScript answers true, and the script stays
    };

    // Registers org.kde.KWin on bus.
    FakeKWin(QDBusConnection bus, Api api, Behaviour behaviour = Behaviour::Working);
    ~FakeKWin() override;
    bool Registered() const { return registered_; }

    // Runs action on KWin's thread (where the workspace and the script live) and waits for it.
    void InKWin(const std::function<void(FakeWorkspace&)>& action);
    // "loadScript NAME", "unloadScript NAME", "start", in the order KWin was asked.
    QStringList Calls() const;
    // An exception the script raised, if any.
    QString ScriptError() const;

public slots:
    int loadScript(const QString& filePath, const QString& pluginName);
    bool unloadScript(const QString& pluginName);
    void start();

private:
    void Record(const QString& call);

    QThread thread_;
    FakeWorkspace workspace_;
    mutable QMutex mutex_;
    QStringList calls_;
    QString scriptError_;
    QString scriptPath_;
    QDBusConnection bus_;
    Api api_;
    Behaviour behaviour_;
    bool registered_ = false;
    QString loadedPlugin_;
    bool running_ = false;
    CallDBusBridge bridge_;
    std::unique_ptr<QJSEngine> engine_;
};

inline void PrintTo(FakeKWin::Api api, std::ostream* out) {
    *out << (api == FakeKWin::Api::Plasma5 ? "Plasma 5" : "Plasma 6");
}

} // namespace torvik::test
