// A plain window with the identity a test gives it: --app-id is its Wayland app id (Qt's desktop
// file name), --class its X11 WM_CLASS class (Qt's application name); Qt's own -name option sets
// the X11 instance. --title names it, --colour fills it, --at X,Y places it (where the desktop
// lets it).
#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

namespace {

class FilledWindow : public QRasterWindow {
public:
    explicit FilledWindow(QColor colour) : colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(), size()), colour_);
    }

private:
    QColor colour_;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const auto option = [&](const char* name) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
    };
    if (!option("--app-id").isEmpty()) {
        QGuiApplication::setDesktopFileName(option("--app-id"));
    }
    // Read when the first window is made, so setting it now is in time.
    if (!option("--class").isEmpty()) {
        QCoreApplication::setApplicationName(option("--class"));
    }
    FilledWindow window(
        QColor(option("--colour").isEmpty() ? QStringLiteral("steelblue") : option("--colour")));
    window.setTitle(option("--title"));
    window.resize(240, 160);
    const QStringList at = option("--at").split(QLatin1Char(','));
    if (at.size() == 2) {
        window.setPosition(at[0].toInt(), at[1].toInt());
    }
    window.show();
    return application.exec();
}
