/*
 * Plays KWin's scripting service for tests. loadScript keeps a script's path and name, start()
 * evaluates the file behind a few lines of JavaScript that give it workspace and callDBus, and
 * unloadScript drops the engine after a delay. Tests change the workspace through InKWin, its
 * signals reach the script's handlers on the same thread, and what the script sends leaves through
 * CallDBusBridge. mutex_ guards the call list and the script error, which other threads read; the
 * rest of the script's state is used on KWin's thread.
 */
#include "FakeKWin.h"

#include <QDBusMessage>
#include <QFile>
#include <QTimer>

namespace torvik::test {

void FakeWorkspace::Add(QObject* window) {
    // windowList() hands the windows to JavaScript, which could otherwise take ownership and
    // collect them while the test still uses them.
    QJSEngine::setObjectOwnership(window, QJSEngine::CppOwnership);
    windows_.append(window);
    emit windowAdded(window);
}

void FakeWorkspace::Remove(QObject* window) {
    // The list changes before the signal, so a handler that calls windowList() no longer finds the
    // window. active_ stays as it is.
    windows_.removeAll(window);
    emit windowRemoved(window);
}

void FakeWorkspace::Activate(QObject* window) {
    active_ = window;
    emit windowActivated(window);
}

// The first four arguments address the call and the rest become its own: callDBus(service, path,
// interface, method, 5) sends one argument, 5. Fewer than four send nothing. No reply is awaited,
// so the script's thread does not block.
void CallDBusBridge::call(const QVariantList& arguments) {
    if (arguments.size() < 4) {
        return;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(arguments[0].toString(), arguments[1].toString(),
                                       arguments[2].toString(), arguments[3].toString());
    message.setArguments(arguments.mid(4));
    bus_.send(message);
}

namespace {

// What a script finds under KWin's global names.
constexpr const char* kPlasma6Globals = R"js(
var workspace = fakeWorkspace;
function callDBus() { bridge.call(Array.prototype.slice.call(arguments)); }
)js";
// activeClient is a getter because it must be read anew each time; a plain property would keep the
// window of the moment the object was made.
constexpr const char* kPlasma5Globals = R"js(
var workspace = {
    clientActivated: fakeWorkspace.windowActivated,
    clientAdded: fakeWorkspace.windowAdded,
    clientRemoved: fakeWorkspace.windowRemoved,
    clientList: function () { return fakeWorkspace.windowList(); },
    get activeClient() { return fakeWorkspace.activeWindow; }
};
function callDBus() { bridge.call(Array.prototype.slice.call(arguments)); }
)js";

} // namespace

FakeKWin::FakeKWin(QDBusConnection bus, Api api, Behaviour behaviour)
    : bus_(std::move(bus)), api_(api), behaviour_(behaviour), bridge_(bus_) {
    // workspace_ and bridge_ are members, not children, so they do not move along with this object
    // and are moved one by one. D-Bus then runs the slots on thread_.
    moveToThread(&thread_);
    workspace_.moveToThread(&thread_);
    bridge_.moveToThread(&thread_);
    thread_.start();
    registered_ =
        bus_.registerService(QStringLiteral("org.kde.KWin")) &&
        bus_.registerObject(QStringLiteral("/Scripting"), this, QDBusConnection::ExportAllSlots);
}

FakeKWin::~FakeKWin() {
    bus_.unregisterObject(QStringLiteral("/Scripting"));
    bus_.unregisterService(QStringLiteral("org.kde.KWin"));
    // The engine was made on KWin's thread and goes there too.
    QMetaObject::invokeMethod(
        this, [this] { engine_.reset(); }, Qt::BlockingQueuedConnection);
    // Only now may the event loop end: the blocking call above needs it to return.
    thread_.quit();
    thread_.wait();
}

// Call it from another thread only; on KWin's own the blocking call would deadlock.
void FakeKWin::InKWin(const std::function<void(FakeWorkspace&)>& action) {
    QMetaObject::invokeMethod(
        &workspace_, [this, &action] { action(workspace_); }, Qt::BlockingQueuedConnection);
}

QStringList FakeKWin::Calls() const {
    const QMutexLocker lock(&mutex_);
    return calls_;
}

QString FakeKWin::ScriptError() const {
    const QMutexLocker lock(&mutex_);
    return scriptError_;
}

void FakeKWin::Record(const QString& call) {
    const QMutexLocker lock(&mutex_);
    calls_.append(call);
}

int FakeKWin::loadScript(const QString& filePath, const QString& pluginName) {
    Record(QStringLiteral("loadScript ") + pluginName);
    if (behaviour_ == Behaviour::RefusingScripts || !loadedPlugin_.isEmpty()) {
        return -1;
    }
    scriptPath_ = filePath;
    loadedPlugin_ = pluginName;
    return 7;
}

bool FakeKWin::unloadScript(const QString& pluginName) {
    Record(QStringLiteral("unloadScript ") + pluginName);
    if (pluginName != loadedPlugin_) {
        return false;
    }
    // KWin answers at once and deletes the script on its next turn, before it reads a call sent
    // after the answer. Here that turn is drawn out, and the answer follows it: a loadScript sent
    // without waiting for the answer surely finds the name still taken.
    constexpr int kDeletedAfterMs = 100;
    setDelayedReply(true);
    // The reply is made now, as message() is valid only during the call. The state is cleared
    // before it is sent, so a caller that waited for it can load the same name again.
    QTimer::singleShot(kDeletedAfterMs, this, [this, answer = message().createReply(true)] {
        if (behaviour_ != Behaviour::KeepingScripts) {
            loadedPlugin_.clear();
            running_ = false;
            engine_.reset();
        }
        bus_.send(answer);
    });
    return true;
}

void FakeKWin::start() {
    Record(QStringLiteral("start"));
    if (loadedPlugin_.isEmpty() || running_) {
        return;
    }
    QFile file(scriptPath_);
    if (!file.open(QIODevice::ReadOnly)) {
        const QMutexLocker lock(&mutex_);
        scriptError_ = QStringLiteral("unreadable script");
        return;
    }
    // Set before the script runs, so even one that throws is not started again until it is
    // unloaded.
    running_ = true;
    engine_ = std::make_unique<QJSEngine>();
    // newQObject() would otherwise give these two members to the engine, which would then delete
    // them.
    QJSEngine::setObjectOwnership(&workspace_, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(&bridge_, QJSEngine::CppOwnership);
    engine_->globalObject().setProperty(QStringLiteral("fakeWorkspace"),
                                        engine_->newQObject(&workspace_));
    engine_->globalObject().setProperty(QStringLiteral("bridge"), engine_->newQObject(&bridge_));
    const char* globals = api_ == Api::Plasma6 ? kPlasma6Globals : kPlasma5Globals;
    const QJSValue result =
        engine_->evaluate(QString::fromLatin1(globals) + QString::fromUtf8(file.readAll()));
    if (result.isError()) {
        const QMutexLocker lock(&mutex_);
        scriptError_ = result.toString();
    }
}

} // namespace torvik::test
