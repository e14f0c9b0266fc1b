// Dialogs drawn inside their owner's window, as on Wayland: where they stand, and that a modal one
// keeps the rest of the window's input to itself.
#include "KeyboardTestSupport.h"
#include "TestFiles.h"
#include "app/dialogs/CFwOutOfDate.h"
#include "app/dialogs/CRenameDlg.h"
#include "app/dialogs/CSwitchingDlg.h"
#include "app/dialogs/SwitchingDialogLayout.h"
#include "pages/popup/CPopDlg.h"
#include "skin/InsideDialogs.h"
#include "skin/Skin.h"
#include "skin/lists/CVixEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

constexpr QSize kWindowSize(800, 600);

// Counts the keys that reach it.
class MainWindow : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        QWidget::keyPressEvent(event);
    }
};

// A main window with a page in it, a button and a focused text field of its own.
class InsideOwnerWindow : public testing::Test {
protected:
    void SetUp() override {
        SetDialogsInsideOwnerWindow(true);
        window.setGeometry(QRect(QPoint(100, 80), kWindowSize));
        page.setGeometry(20, 200, 300, 200);
        button.setGeometry(10, 10, 100, 30);
        field.setGeometry(10, 50, 100, 20);
        QObject::connect(&button, &QPushButton::clicked, [this] { ++buttonClicks; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field.setFocus();
    }
    void TearDown() override { SetDialogsInsideOwnerWindow(std::nullopt); }

    static QRect Centred(QSize size) {
        return QRect(QPoint((kWindowSize.width() - size.width()) / 2,
                            (kWindowSize.height() - size.height()) / 2),
                     size);
    }

    // A click where a user would click: the window finds the widget at that point.
    void ClickAt(const QWidget& widget) {
        const QPoint centre = widget.mapTo(&window, widget.rect().center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    }

    // Runs the dialog modally; `inside` acts while it shows and must end it.
    static int Exec(QDialog& dialog, const std::function<void()>& inside) {
        QTimer::singleShot(0, inside);
        // Ends a dialog that the test could not end, so a failure does not hang.
        QTimer::singleShot(10000, &dialog, [&] { dialog.done(-1); });
        return dialog.exec();
    }

    MainWindow window;
    QWidget page{&window};
    QPushButton button{&window};
    QLineEdit field{&window};
    int buttonClicks = 0;
};

TEST_F(InsideOwnerWindow, PopupsAreCentredPartsOfTheWindowNestedOnesToo) {
    CPopDlg popup(PopupKind::SurfaceAnalysisStart, &page);
    EXPECT_FALSE(popup.isWindow());
    EXPECT_EQ(popup.parentWidget(), &window);
    popup.show();
    EXPECT_EQ(popup.geometry(), Centred(QSize(397, 190)));

    CPopDlg next(PopupKind::SurfaceAnalysisCountdown, &popup);
    next.show();
    EXPECT_EQ(next.parentWidget(), &window);
    EXPECT_EQ(next.geometry(), popup.geometry());
    // The later one is drawn over the earlier one.
    EXPECT_EQ(window.childAt(popup.geometry().topLeft() + QPoint(200, 5)), &next);
}

TEST_F(InsideOwnerWindow, TheRenameAndFirmwareDialogsAreCentredInTheWindow) {
    CRenameDlg rename(1, &page, {});
    rename.show();
    EXPECT_FALSE(rename.isWindow());
    EXPECT_EQ(rename.geometry(), Centred(Skin::Instance().WholeSkin(SkinFamily::Rename)->size()));

    CFwOutOfDate firmware(&window);
    firmware.ShowCentred();
    EXPECT_FALSE(firmware.isWindow());
    EXPECT_EQ(firmware.geometry(),
              Centred(Skin::Instance().WholeSkin(SkinFamily::FirmwareDialog)->size()));
}

TEST_F(InsideOwnerWindow, AModalPopupTakesTheWindowsInputUntilItEnds) {
    CPopDlg popup(PopupKind::ResetWarning, &page);
    const int result = Exec(popup, [&] {
        EXPECT_TRUE(popup.hasFocus()) << "the keys go to the pop-up";
        ClickAt(button);
        EXPECT_EQ(buttonClicks, 0);
        EXPECT_TRUE(popup.hasFocus()) << "a click beside the pop-up took the focus";
        QTest::keyClicks(QApplication::focusWidget(), "ab");
        EXPECT_EQ(window.keys, 0) << "the pop-up's keys went on to the window";
        // Enter is the pop-up's OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, CPopDlg::kResultOk);
    EXPECT_TRUE(field.hasFocus()) << "the keys go back where they went before";
    ClickAt(button);
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(InsideOwnerWindow, OnlyTheInnermostOfNestedPopupsTakesInput) {
    CPopDlg outer(PopupKind::ResetWarning, &page);
    const int result = Exec(outer, [&] {
        CPopDlg inner(PopupKind::DeleteMacro, &outer);
        const int innerResult = Exec(inner, [&] {
            ClickAt(button);
            // The inner pop-up covers the outer one whole.
            EXPECT_EQ(window.childAt(outer.geometry().center()), &inner);
            ClickAt(*FindControl(&inner, CPopDlg::kCancelId));
        });
        EXPECT_EQ(innerResult, CPopDlg::kResultCancel);
        ClickAt(*FindControl(&outer, CPopDlg::kOkId));
    });
    EXPECT_EQ(result, CPopDlg::kResultOk);
    EXPECT_EQ(buttonClicks, 0);
}

TEST_F(InsideOwnerWindow, TabGoesRoundTheRenameDialogAndEnterRenames) {
    std::vector<QString> names;
    CRenameDlg rename(2, &page, [&](int, const QString& name) { names.push_back(name); });
    const int result = Exec(rename, [&] {
        QWidget* name = FindControl(&rename, CRenameDlg::kNameId);
        ASSERT_TRUE(name->hasFocus());
        QTest::keyClicks(name, "Fast");
        EXPECT_EQ(test::TabWalk(4), (std::vector<int>{CRenameDlg::kOkId, CRenameDlg::kCancelId,
                                                      CRenameDlg::kCloseId, CRenameDlg::kNameId}))
            << "round the dialog's controls, never out of it";
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(names, std::vector<QString>{"Fast"});
}

TEST_F(InsideOwnerWindow, TheSwitchingDialogKeepsTabAndGivesTheKeysBackWhenClosed) {
    test::TempFolder folder;
    QPointer<CSwitchingDlg> dialog = new CSwitchingDlg(&window, {.path = folder / "switching.conf",
                                                                 .openApplications = {},
                                                                 .reachText = {},
                                                                 .profile = {}});
    dialog->show();
    EXPECT_EQ(dialog->parentWidget(), &window);
    EXPECT_EQ(dialog->geometry(), Centred(dialog->size()));
    QWidget* entry = FindControl(dialog, switching_layout::kApplication.id);
    ASSERT_TRUE(entry->hasFocus());
    // Round the dialog's controls and back to the entry, never into the window's own field.
    const std::vector<int> visited = test::TabWalk(8);
    for (const int id : visited) {
        EXPECT_NE(FindControl(dialog, id), nullptr) << "Tab led out of the dialog to " << id;
    }
    EXPECT_EQ(visited.front(), switching_layout::kOpenWindows.id) << "Tab moved on";
    EXPECT_EQ(visited.back(), switching_layout::kApplication.id) << "and came round";

    QTest::keyClick(entry, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); })) << "closed and gone";
    EXPECT_TRUE(field.hasFocus()) << "the keys go back where they went";
}

TEST_F(InsideOwnerWindow, TheFirmwareDialogIsDraggedWithinTheWindow) {
    CFwOutOfDate firmware(&window);
    firmware.ShowCentred();
    const QPoint start = firmware.pos();
    QTest::mousePress(&firmware, Qt::LeftButton, {}, QPoint(20, 100));
    QTest::mouseMove(&firmware, QPoint(50, 120));
    EXPECT_EQ(firmware.pos(), start + QPoint(30, 20));
    // Far past the window's corner it stops at the edge.
    QTest::mouseMove(&firmware, QPoint(2000, 2000) - firmware.pos());
    QTest::mouseRelease(&firmware, Qt::LeftButton);
    EXPECT_EQ(firmware.geometry().bottomRight(),
              QPoint(kWindowSize.width() - 1, kWindowSize.height() - 1));
    // Modeless: the window takes input meanwhile.
    ClickAt(button);
    EXPECT_EQ(buttonClicks, 1);
}

} // namespace
