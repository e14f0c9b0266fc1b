// An empty frameless 800x600 Qt Widgets window, as large as TORVIK Config's main window. It
// writes the monotonic clock at its first paint into $TORVIK_FIRST_PAINT_FILE, as the program
// does, so bench/gui-startup can set the program's start-up beside what Qt alone costs.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        if (painted_) {
            return;
        }
        painted_ = true;
        const QByteArray path = qgetenv("TORVIK_FIRST_PAINT_FILE");
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (std::FILE* file = path.isEmpty() ? nullptr : std::fopen(path.constData(), "w")) {
            std::fprintf(file, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            std::fclose(file);
        }
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    window.setWindowTitle("Bare Window");
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
