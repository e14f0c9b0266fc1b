/*
 * Checks how commands and key events reach a dialog, how controls are found by ID, and how a
 * dialog treats its background picture. RecordingDialog overrides three handlers and writes each
 * call to log, so a test compares both the arguments and the order of arrival. SendCommand and
 * SendSysCommand reach the handler before they return, while PostKeyEventMessage leaves the event
 * for the event loop.
 */
#include "skin/CVixImageDialog.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

class RecordingDialog : public CVixImageDialog {
public:
    bool OnCommand(int controlId) override {
        log.push_back("command " + std::to_string(controlId));
        return true;
    }
    bool OnSysCommand(int wParam, qintptr lParam) override {
        log.push_back("sys " + std::to_string(wParam) + " " + std::to_string(lParam));
        return wParam == 1; // pretend only 1 is ours; the rest goes to the default handling
    }
    bool OnKeyEventMessage(int virtualKey, qintptr lParam) override {
        log.push_back("key " + std::to_string(virtualKey) + " " + std::to_string(lParam));
        return true;
    }
    std::vector<std::string> log;
};

TEST(Messages, CommandsAndSystemCommandsArriveBeforeTheSenderGoesOn) {
    RecordingDialog dialog;
    SendSysCommand(&dialog, 1023, 5);
    SendCommand(&dialog, 1004);
    SendSysCommand(&dialog, kMenuClosing, 1);
    // No event loop runs before this check, so the entries can only come from direct delivery.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"sys 1023 5", "command 1004", "sys 2234 1"}));
    SendCommand(nullptr, 1); // harmless
}

TEST(Messages, KeyEventsArriveThroughTheEventLoop) {
    RecordingDialog dialog;
    PostKeyEventMessage(&dialog, 0x41, KeyEventMessage::kReleased);
    EXPECT_TRUE(dialog.log.empty()) << "posted, not sent";
    QApplication::processEvents();
    // The log is in decimal: key 0x41 appears as 65.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"key 65 128"}));
}

TEST(Messages, ControlsAreFoundByTheirIds) {
    RecordingDialog dialog;
    auto* inner = new QWidget(&dialog);
    auto* button = new QPushButton(inner);
    SetControlId(button, 1021);
    EXPECT_EQ(ControlId(button), 1021);
    EXPECT_EQ(ControlId(inner), 0);
    // The button is a grandchild of the dialog, so the search has to go below the direct children.
    EXPECT_EQ(FindControl(&dialog, 1021), button);
    EXPECT_EQ(FindControl(&dialog, 1022), nullptr);
}

TEST(ImageDialog, TakesTheSizeOfItsBackgroundAndPaintsIt) {
    RecordingDialog dialog;
    dialog.resize(900, 700);
    dialog.move(40, 30);
    QImage background(783, 349, QImage::Format_RGB32);
    background.fill(QColor(0x20, 0x20, 0x20));
    // The marker is the last pixel of the 783 x 349 picture; drawing it scaled, shifted or cut
    // short would lose it at that place.
    background.setPixelColor(782, 348, QColor(0xDD, 0xFF, 0x00));
    dialog.SetBackgroundImage(background);
    EXPECT_EQ(dialog.size(), QSize(783, 349)) << "a larger window shrinks to its picture";
    EXPECT_EQ(dialog.pos(), QPoint(40, 30));

    const QImage shown = dialog.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(shown.pixelColor(782, 348), QColor(0xDD, 0xFF, 0x00));
}

TEST(ImageDialog, WithoutBackgroundItIsAnOrdinaryDialog) {
    RecordingDialog dialog;
    dialog.resize(200, 100);
    EXPECT_FALSE(dialog.BackgroundImage().has_value());
    EXPECT_EQ(dialog.size(), QSize(200, 100));
    EXPECT_FALSE(dialog.grab().isNull());
}

} // namespace
