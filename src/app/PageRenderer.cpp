/*
 * Shows the real window, waits for the device work to finish, then grabs each page, pop-up and
 * dialog in turn and saves it as a PNG. Written paths go to standard output and failures to
 * standard error.
 */
#include "app/PageRenderer.h"

#include "app/CRavoDlg.h"
#include "app/dialogs/CFwOutOfDate.h"
#include "app/dialogs/CRenameDlg.h"
#include "pages/DeviceWorker.h"
#include "pages/popup/CPopDlg.h"

#include <QDir>
#include <QImage>
#include <iostream>

namespace torvik {

namespace {

// Indexed by page number, so the order has to match the window's pages: page 0 is saved as
// main-1-mouse.png, page 4 as main-5-support.png.
const char* const kPageNames[] = {"mouse", "sensor", "lighting", "macro", "support"};

bool Save(const QImage& picture, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (!picture.save(path, "PNG")) {
        std::cerr << "torvik: cannot write " << path.toStdString() << "\n";
        return false;
    }
    std::cout << path.toStdString() << "\n";
    return true;
}

} // namespace

bool RenderPages(CRavoDlg& window, const QString& folder) {
    QDir dir(folder);
    if (!dir.mkpath(".")) {
        std::cerr << "torvik: cannot make " << folder.toStdString() << "\n";
        return false;
    }
    // One failed file does not stop the rest: &= still calls Save each time and only remembers
    // that something failed.
    bool ok = true;
    window.show();
    window.FinishStart();
    // The support page shows the mouse's answer to the start's version read (or "-.--").
    window.Worker().WaitForAll();
    for (int page = 0; page < CRavoDlg::kPageCount; ++page) {
        window.ShowPage(page);
        ok &= Save(window.grab().toImage(), dir,
                   QString("main-%1-%2.png").arg(page + 1).arg(kPageNames[page]));
    }
    for (const PopupKind kind : kPopupKinds) {
        ok &= Save(RenderPopup(kind), dir, QString("popup-%1.png").arg(PopupNumber(kind)));
    }
    CRenameDlg rename(1, &window, {});
    ok &= Save(rename.grab().toImage(), dir, "rename.png");
    window.FirmwareDialog()->ShowCentred();
    ok &= Save(window.FirmwareDialog()->grab().toImage(), dir, "firmware-out-of-date.png");
    return ok;
}

} // namespace torvik
