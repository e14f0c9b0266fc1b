#include "pages/keys/KeyReachNotice.h"

#include "skin/WarningMessage.h"

namespace torvik {

namespace {

bool g_told = false;

} // namespace

QString KeyReachText(KeyReach reach) {
    switch (reach) {
    case KeyReach::AllWindows:
        break;
    case KeyReach::X11WindowsOnly:
        return "On this desktop only keys typed into this window or into other X11 programs are "
               "recorded.";
    case KeyReach::OwnWindows:
        return "On this desktop only keys typed into this window are recorded.";
    }
    return {};
}

void TellKeyReachOnce(QWidget* owner) {
    const QString text = KeyReachText(Hooks().KeyboardReach());
    if (g_told || text.isEmpty()) {
        return;
    }
    g_told = true;
    ShowWarning(owner, text);
}

void ForgetKeyReachTold() {
    g_told = false;
}

} // namespace torvik
