#include "app/CRavoApp.h"

#include "app/CRavoDlg.h"
#include "app/MainWindowLayout.h"
#include "app/PageRenderer.h"
#include "app/StallProbe.h"
#include "device/Clock.h"
#include "device/DeviceLink.h"
#include "platform/DeviceSelection.h"
#include "platform/services/PointerSettingsBackend.h"
#include "platform/services/SingleInstance.h"
#include "platform/services/TerminationSignals.h"
#include "profiles/ProgramVersion.h"
#include "skin/Skin.h"
#include "skin/WarningMessage.h"
#include "skin/accessibility/SkinAccessibility.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QSessionManager>
#include <QTemporaryDir>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

namespace torvik {

CRavoApp::CRavoApp(int argc, char** argv) : argc_(argc), argv_(argv) {}

int CRavoApp::Run() {
    std::string error;
    const std::optional<ProgramOptions> options =
        ProgramOptions::Parse(std::vector<std::string>(argv_ + 1, argv_ + argc_), error);
    if (!options) {
        std::cerr << "torvik: " << error << "\n" << kProgramUsage;
        return 2;
    }
    if (options->help) {
        std::cout << kProgramUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "torvik " << kProgramVersion << "\n";
        return 0;
    }
    if (options->renderPagesFolder) {
        // Rendering needs no display, touches neither the desktop's pointer settings nor the
        // user's profiles and macros, and starts from the defaults so its pictures repeat.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qputenv("TORVIK_POINTER_SETTINGS", "none");
    }
    // A second start hands the activation token its launcher gave it to the running program,
    // which brings its window forward, and ends before it connects to the display.
    SingleInstance instance;
    if (!options->renderPagesFolder && !instance.Claim(SingleInstance::LauncherToken())) {
        return 0;
    }
    // The pages cover the middle of the window's picture: it is not kept (3 MiB at a scale of 2).
    Skin::Instance().SetCoveredArea(SkinFamily::Main, kPageArea);
    // Another core reads the first paint's sheets while Qt starts up.
    Skin::Instance().Preload(CRavoDlg::kFirstPaintSheets, PictureScaleFromEnvironment());
    QApplication application(argc_, argv_);
    StartStallProbe();
    QApplication::setApplicationName("TORVIK Config");
    // Wayland desktops match the windows to the installed desktop entry (its name and icon) by it.
    QApplication::setDesktopFileName(TORVIK_APP_ID);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallSkinAccessibility();
    return InitInstance(*options, instance);
}

int CRavoApp::InitInstance(const ProgramOptions& options, SingleInstance& instance) {
    const std::optional<DeviceSelection> selection = DeviceSelection::Choose(options.device);
    if (!selection) {
        std::cerr << "torvik: the device must be " << kDeviceSelectionHelp << "\n";
        return 2;
    }
    const bool rendering = options.renderPagesFolder.has_value();
    // Made only for rendering: a folder made at each start costs a start its system calls.
    std::optional<QTemporaryDir> renderData;
    if (rendering) {
        qputenv("XDG_DATA_HOME", renderData.emplace().path().toLocal8Bit());
        // No one is there to close a message box.
        SetWarningHandler([](QWidget*, const QString& text) {
            std::cerr << "torvik: " << text.toStdString() << "\n";
        });
        Skin::Instance().SetLoadFailureHandler([] {
            std::cerr << "torvik: ui load failed! (skin folder "
                      << Skin::Instance().Folder().toStdString() << ")\n";
            std::exit(1);
        });
    }

    CRavoDlg* window = nullptr;
    instance.Listen([&window](const QByteArray& activationToken) {
        if (window != nullptr) {
            window->BringForward(activationToken);
        }
    });

    // The first font asked for makes fontconfig read its configuration and list every font (about
    // 10 ms), the skin font is parsed when registered, and the first text in the controls' face
    // has fontconfig sort its fallbacks (1-2 ms); all happen on another core while the window
    // builds. The font database is thread-safe and keeps the fallbacks: the window's first font
    // waits if need be.
    const std::jthread fontList([] {
        QFontDatabase::families();
        LoadSkinFont();
        QFontMetrics(SkinFont("Arial", 15)).horizontalAdvance(QChar(u'A'));
    });

    // Logging out, shutting down, `kill` and Ctrl+C end the program as "Exit" does, saving the
    // macros. Handled from here on, so a signal during the final save cannot cut it short.
    const TerminationSignals endRequests([&window](int) {
        if (window != nullptr) {
            window->EndUnattended();
        }
    });

    SystemClock clock;
    const std::unique_ptr<DeviceBackend> backend = selection->MakeBackend();
    DeviceLink link(*backend, clock);
    const std::unique_ptr<PointerSettingsBackend> pointerSettings = MakePointerSettingsBackend();

    CRavoDlg mainWindow(link, *pointerSettings);
    window = &mainWindow;
    mainWindow.Initialise(selection->MakeWatcher());
    if (rendering) {
        return RenderPages(mainWindow, QString::fromStdString(*options.renderPagesFolder)) ? 0 : 1;
    }
    mainWindow.PublishOn([] { return QDBusConnection::sessionBus(); });
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, &mainWindow,
        [&mainWindow](QSessionManager& manager) { mainWindow.SaveForSession(manager); });
    mainWindow.ShowWindow();
    return QApplication::exec();
}

} // namespace torvik
