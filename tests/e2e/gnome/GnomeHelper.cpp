// torvik-e2e-gnome: what the GNOME tests ask of the shell, over its session bus.
//   torvik-e2e-gnome eval CODE              runs JavaScript in the shell, prints its JSON answer
//   torvik-e2e-gnome screenshot FILE        the whole screen into FILE (PNG)
//   torvik-e2e-gnome move X Y               pointer to (X, Y) of the screen
//   torvik-e2e-gnome click X Y              the same, then a left click there
//   torvik-e2e-gnome drag X Y TO_X TO_Y     press at (X, Y), move to (TO_X, TO_Y), release
//   torvik-e2e-gnome key KEYSYM...          presses the X keysyms (hex) in turn, then releases
//                                           them the other way round: a shortcut
//   torvik-e2e-gnome hold READY_FILE        input devices that stay until the program is ended;
//                                           READY_FILE is made once they exist
// Eval and screenshots need the shell's unsafe mode, which the harness extension turns on. Input
// goes through mutter's remote desktop: its devices live as long as the session that made them,
// and programs drop their pointer when the seat's last one goes (and miss the press that came
// with a new one), so a held session keeps one.
// Without a screen cast the remote desktop moves the pointer only by relative motion: from where
// the shell has it.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <cstdio>
#include <linux/input-event-codes.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString kShell = "org.gnome.Shell";
const QString kRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
const QString kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

// A hand's pace: the program answers the press by asking the compositor to move its window, and
// only the motion after that request moves the window.
constexpr auto kBeforeMotion = std::chrono::milliseconds(400);
constexpr int kDragSteps = 10;
constexpr unsigned kShift = 0xffe1;
constexpr auto kDragStep = std::chrono::milliseconds(40);

bool Failed(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(reply.errorName()),
                     qPrintable(reply.errorMessage()));
        return true;
    }
    return false;
}

// What the code gives in the shell, as JSON; empty when the shell refused it.
QString Evaluate(const QString& code) {
    QDBusInterface shell(kShell, "/org/gnome/Shell", kShell);
    const QDBusMessage reply = shell.call("Eval", code);
    if (Failed(reply)) {
        return {};
    }
    const QList<QVariant> answer = reply.arguments();
    if (answer.size() != 2 || !answer[0].toBool()) {
        std::fprintf(stderr, "the shell refused: %s\n",
                     answer.size() == 2 ? qPrintable(answer[1].toString()) : "no answer");
        return {};
    }
    return answer[1].toString();
}

int Eval(const QString& code) {
    const QString answer = Evaluate(code);
    if (answer.isEmpty()) {
        return 1;
    }
    std::printf("%s\n", qPrintable(answer));
    return 0;
}

int Screenshot(const QString& file) {
    QDBusInterface screenshot(kShell + ".Screenshot", "/org/gnome/Shell/Screenshot",
                              kShell + ".Screenshot");
    const QDBusMessage reply = screenshot.call("Screenshot", false, false, file);
    if (Failed(reply)) {
        return 1;
    }
    return reply.arguments().value(0).toBool() ? 0 : 1;
}

// A started remote desktop session; stopped when it goes.
class RemoteInput {
public:
    RemoteInput() {
        QDBusInterface desktop(kRemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", kRemoteDesktop);
        const QDBusReply<QDBusObjectPath> path = desktop.call("CreateSession");
        if (!path.isValid()) {
            std::fprintf(stderr, "no remote desktop session: %s\n",
                         qPrintable(path.error().message()));
            return;
        }
        session_ = std::make_unique<QDBusInterface>(kRemoteDesktop, path.value().path(),
                                                    kSessionInterface);
        started_ = Call("Start");
    }
    ~RemoteInput() {
        if (started_) {
            Call("Stop");
        }
    }
    RemoteInput(const RemoteInput&) = delete;
    RemoteInput& operator=(const RemoteInput&) = delete;

    bool Started() const { return started_; }

    // Moves by the distance from where the shell has the pointer.
    bool MoveTo(double x, double y) {
        const QJsonArray pointer =
            QJsonDocument::fromJson(Evaluate("global.get_pointer()").toUtf8()).array();
        return pointer.size() >= 2 && MoveBy(x - pointer[0].toDouble(), y - pointer[1].toDouble());
    }
    bool MoveBy(double dx, double dy) { return Call("NotifyPointerMotionRelative", dx, dy); }
    bool Button(bool pressed) { return Call("NotifyPointerButton", int(BTN_LEFT), pressed); }
    bool Key(unsigned keysym, bool pressed) {
        return Call("NotifyKeyboardKeysym", keysym, pressed);
    }

private:
    template <typename... Args> bool Call(const QString& method, Args... args) {
        return session_ && !Failed(session_->call(method, args...));
    }

    std::unique_ptr<QDBusInterface> session_;
    bool started_ = false;
};

int Act(const QStringList& args) {
    RemoteInput input;
    if (!input.Started()) {
        return 1;
    }
    const auto number = [&](int i) {
        return args.value(i).toDouble();
    };
    const QString action = args[0];
    if (action == "key") {
        std::vector<unsigned> keysyms;
        for (int i = 1; i < args.size(); ++i) {
            keysyms.push_back(args[i].toUInt(nullptr, 16));
        }
        for (const unsigned keysym : keysyms) {
            if (!input.Key(keysym, true)) {
                return 1;
            }
        }
        for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym) {
            if (!input.Key(*keysym, false)) {
                return 1;
            }
        }
        return 0;
    }
    // The window under the pointer learns it entered, and then that it moved in it, before the
    // press arrives.
    if (!input.MoveTo(number(1) - 1, number(2)) || !input.MoveBy(1, 0)) {
        return 1;
    }
    if (action == "click") {
        return input.Button(true) && input.Button(false) ? 0 : 1;
    }
    if (action == "drag") {
        if (!input.Button(true)) {
            return 1;
        }
        std::this_thread::sleep_for(kBeforeMotion);
        const double stepX = (number(3) - number(1)) / kDragSteps;
        const double stepY = (number(4) - number(2)) / kDragSteps;
        for (int step = 1; step <= kDragSteps; ++step) {
            if (!input.MoveBy(stepX, stepY)) {
                return 1;
            }
            std::this_thread::sleep_for(kDragStep);
        }
        return input.Button(false) ? 0 : 1;
    }
    return 0;
}

int Hold(QCoreApplication& app, const QString& readyFile) {
    RemoteInput input;
    // mutter makes a session's devices at their first event: a motion by nothing and a shift
    // pressed alone give the seat a pointer and a keyboard that change nothing.
    if (!input.Started() || !input.MoveBy(0, 0) || !input.Key(kShift, true) ||
        !input.Key(kShift, false)) {
        return 1;
    }
    QFile ready(readyFile);
    if (!ready.open(QIODevice::WriteOnly)) {
        return 1;
    }
    ready.close();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString action = args.value(0);
    const bool valid =
        ((action == "eval" || action == "screenshot" || action == "hold") && args.size() == 2) ||
        ((action == "move" || action == "click") && args.size() == 3) ||
        (action == "drag" && args.size() == 5) || (action == "key" && args.size() >= 2);
    if (!valid) {
        std::fprintf(stderr,
                     "usage: %s eval CODE | screenshot FILE | move|click X Y | "
                     "drag X Y TO_X TO_Y | key KEYSYM... | hold READY_FILE\n",
                     argv[0]);
        return 2;
    }
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    if (action == "eval") {
        return Eval(args[1]);
    }
    if (action == "screenshot") {
        return Screenshot(args[1]);
    }
    if (action == "hold") {
        return Hold(app, args[1]);
    }
    return Act(args);
}
