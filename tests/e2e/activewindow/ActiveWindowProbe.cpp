// Watches the front window of the session it runs in and appends what it hears to the file named
// by its argument, a line each, fields between bars so a test can match whole values:
//   activated|app_id=...|class=...|instance=...|executable=...|own=0|
//   open|app_id=...|class=...|instance=...|executable=...|name=...|icon=yes|   (after each)
//   listed|   (the report is complete)
// It shows a window of its own titled "active window probe", app id
// io.github.torvik.ActiveWindowProbe. Without a watcher it writes "unavailable|<reason>|" and
// ends with 2.
#include "platform/activewindow/ActiveWindowWatcher.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

using namespace torvik;

namespace {

class ProbeWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkGreen);
    }
};

QString Fields(const ApplicationIdentity& identity) {
    return QStringLiteral("|app_id=%1|class=%2|instance=%3|executable=%4|")
        .arg(QString::fromStdString(identity.appId), QString::fromStdString(identity.windowClass),
             QString::fromStdString(identity.windowInstance),
             QString::fromStdString(identity.executable));
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.torvik.ActiveWindowProbe"));
    if (application.arguments().size() < 2) {
        return 1;
    }
    QFile out(application.arguments().at(1));
    if (!out.open(QIODevice::Append | QIODevice::Text)) {
        return 1;
    }
    const auto write = [&](const QString& line) {
        out.write((line + QLatin1Char('\n')).toUtf8());
        out.flush();
    };

    ActiveWindowReach reach = ActiveWindowReach::Watching;
    const std::unique_ptr<ActiveWindowWatcher> watcher = WatchActiveWindows(&application, &reach);
    if (watcher == nullptr) {
        write(QStringLiteral("unavailable|%1|").arg(ActiveWindowReachText(reach)));
        return 2;
    }
    QObject::connect(watcher.get(), &ActiveWindowWatcher::Activated,
                     [&](const ActiveWindow& window) {
                         write(QStringLiteral("activated") + Fields(window.identity) +
                               QStringLiteral("own=%1|").arg(window.ownProgram ? 1 : 0));
                         for (const OpenApplication& open : watcher->OpenApplications()) {
                             write(QStringLiteral("open") + Fields(open.identity) +
                                   QStringLiteral("name=%1|icon=%2|")
                                       .arg(open.name, open.icon.isNull() ? QStringLiteral("no")
                                                                          : QStringLiteral("yes")));
                         }
                         write(QStringLiteral("listed|"));
                     });
    ProbeWindow window;
    window.setTitle(QStringLiteral("active window probe"));
    window.resize(240, 160);
    window.show();
    return application.exec();
}
