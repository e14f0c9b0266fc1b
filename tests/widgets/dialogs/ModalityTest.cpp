// A dialog run over an owner blocks the owner's window and no other: a window of the program's
// own, as the tray icon's, still takes clicks while it is open, so its menu's "Exit" is reached.
#include "app/dialogs/CRenameDlg.h"
#include "pages/NamedCase.h"
#include "pages/popup/CPopDlg.h"
#include "platform/services/QtFileDialogs.h"
#include "skin/WarningMessage.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace torvik::test {
namespace {

enum class Dialog { Popup, Rename, Warning, FileDialog };

// The base comes first in the aggregate, so a case is written with nested braces: {{"Popup"},
// Dialog::Popup} fills the name, then the dialog.
struct ModalityCase : NamedCase {
    Dialog dialog;
};

// Follows whether Qt blocks a window's input for a modal dialog.
class BlockedState : public QObject {
public:
    // The widget must have been shown already: windowHandle() is null until the native window
    // exists.
    explicit BlockedState(QWidget& widget) { widget.windowHandle()->installEventFilter(this); }
    bool blocked = false;

protected:
    // Returns false so that the window still handles the event; the filter only watches.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
            blocked = event->type() == QEvent::WindowBlocked;
        }
        return false;
    }
};

// Does not return until the dialog is closed, so something that closes it must be running
// beforehand.
void RunOver(QWidget& owner, Dialog dialog) {
    switch (dialog) {
    case Dialog::Popup: {
        CPopDlg popup(PopupKind::ResetWarning, &owner);
        popup.exec();
        break;
    }
    case Dialog::Rename: {
        CRenameDlg rename(1, &owner, [](int, const QString&) {});
        rename.exec();
        break;
    }
    case Dialog::Warning:
        ShowWarning(&owner, "TORVIK mouse not found !");
        break;
    case Dialog::FileDialog:
        QtFileDialogs().AskSavePath(&owner, QDir::tempPath() + "/Profile1.profile",
                                    "Profile(*.profile)|*.profile||");
        break;
    }
}

class DialogModality : public testing::TestWithParam<ModalityCase> {};

TEST_P(DialogModality, BlocksTheOwnersWindowOnly) {
    QWidget owner;
    owner.resize(400, 300);
    QWidget icon; // as the tray icon's window
    icon.resize(22, 22);
    owner.show();
    icon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&icon));
    // Installed before the dialog opens, because Qt sends the block event once, when the modal
    // window appears.
    const BlockedState ownerState(owner);
    const BlockedState iconState(icon);

    bool seen = false;
    bool ownerBlocked = false;
    bool iconBlocked = false;
    QTimer poll;
    poll.setInterval(1);
    // Fires inside the dialog's own event loop, the one place where the test can act while RunOver
    // is waiting. Both states are copied before reject(), since closing the dialog unblocks the
    // owner again. Once seen is set, later ticks do nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog != nullptr && !seen) {
            seen = true;
            ownerBlocked = ownerState.blocked;
            iconBlocked = iconState.blocked;
            dialog->reject();
        }
    });
    poll.start();
    RunOver(owner, GetParam().dialog);

    ASSERT_TRUE(seen) << "no modal dialog ran";
    EXPECT_TRUE(ownerBlocked);
    EXPECT_FALSE(iconBlocked);
    // This reads the live state after the close, whereas ownerBlocked is the copy taken while the
    // dialog was open.
    EXPECT_FALSE(ownerState.blocked) << "the owner takes input again";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogModality,
                         testing::Values(ModalityCase{{"Popup"}, Dialog::Popup},
                                         ModalityCase{{"Rename"}, Dialog::Rename},
                                         ModalityCase{{"Warning"}, Dialog::Warning},
                                         ModalityCase{{"FileDialog"}, Dialog::FileDialog}),
                         CaseName());

} // namespace
} // namespace torvik::test
