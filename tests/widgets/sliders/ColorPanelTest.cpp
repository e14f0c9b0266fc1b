#include "SliderTestSupport.h"
#include "skin/sliders/CColorPanel.h"
#include "skin/sliders/CVixCbnColorButton.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace torvik;
using namespace std::chrono_literals;
using torvik::test::PixelAt;
using torvik::test::RecordingPage;
using torvik::test::Solid;

namespace {

constexpr int kButtonId = 1034;
const QColor kPage(30, 30, 30);
const QColor kNormal(0, 0, 255);
const QColor kHover(0, 255, 0);
const QColor kPressed(255, 0, 0);
const QColor kPanel(200, 200, 0);

// The wheel-colour button of the lighting page, 17 x 16 at (73, 145), with a 102 x 82 panel.
class ColorPanel : public testing::Test {
protected:
    ColorPanel() {
        page.SetBackgroundImage(Solid(300, 260, kPage));
        button = new CVixCbnColorButton(&page);
        SetControlId(button, kButtonId);
        button->setGeometry(73, 145, 17, 16);
        button->SetPictures(Solid(17, 16, kNormal), Solid(17, 16, kHover), Solid(17, 16, kPressed),
                            Solid(102, 82, kPanel));
        panel = button->Panel();
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
        QCursor::setPos(page.mapToGlobal(QPoint(290, 250))); // away from the button
    }
    void OpenPanel() {
        if (!panel->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        ASSERT_TRUE(panel->isVisible());
    }
    // Where a colour reached the page: the button's ID and the colour, or nothing.
    std::optional<ColorRef> ColorAtPage() const {
        std::optional<ColorRef> color;
        for (const auto& [wParam, lParam] : page.sysCommands) {
            EXPECT_EQ(wParam, kButtonId);
            color = static_cast<ColorRef>(lParam);
        }
        return color;
    }

    RecordingPage page;
    CVixCbnColorButton* button = nullptr;
    CColorPanel* panel = nullptr;
};

TEST_F(ColorPanel, ButtonClickShowsThePanelBelowItAndASecondClickHidesIt) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible()) << "created hidden";
    EXPECT_TRUE(panel->isWindow());
    EXPECT_EQ(panel->Owner(), button);
    EXPECT_EQ(button->Color(), 255u) << "red at start";

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), QRect(button->mapToGlobal(QPoint(0, 16)), QSize(102, 82)));
    EXPECT_EQ(PixelAt(*panel, 50, 40), kPanel);
    EXPECT_EQ(page.commands, std::vector<int>{kButtonId}) << "an ordinary click as well";

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(ColorAtPage()) << "closing the panel chooses nothing";
    EXPECT_EQ(button->Color(), 255u);

    button->SetPictures(Solid(17, 16, kNormal), Solid(17, 16, kHover), Solid(17, 16, kPressed),
                        Solid(60, 30, kPanel));
    EXPECT_EQ(button->Panel(), panel) << "the panel is made once";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(panel->size(), QSize(60, 30)) << "but takes each new picture";
}

TEST_F(ColorPanel, SwatchesAreHitInsideTheirEdgesOnly) {
    struct Case {
        QPoint point;
        int swatch; // 1 to 20, or 0 for none
    };
    const Case cases[] = {
        {{20, 5}, 1},   {{21, 5}, 0},  {{22, 5}, 2},   {{0, 5}, 0},     {{1, 1}, 1},
        {{5, 0}, 0},    {{5, 21}, 0},  {{5, 22}, 6},   {{100, 80}, 20}, {{101, 80}, 0},
        {{100, 81}, 0}, {{41, 41}, 0}, {{42, 42}, 13}, {{61, 61}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y());
        page.sysCommands.clear();
        OpenPanel();
        QTest::mouseClick(panel, Qt::LeftButton, {}, c.point);
        EXPECT_FALSE(panel->Pressed());
        if (c.swatch == 0) {
            EXPECT_FALSE(ColorAtPage());
            EXPECT_TRUE(panel->isVisible()) << "a miss keeps the panel up";
        } else {
            const ColorRef expected = panel->Swatches()[c.swatch - 1].color;
            EXPECT_EQ(ColorAtPage(), expected);
            EXPECT_EQ(button->Color(), expected);
            EXPECT_FALSE(panel->isVisible());
        }
    }
}

TEST_F(ColorPanel, EverySwatchGivesItsColour) {
    // Row by row, as "ColorPanel.bmp" shows them.
    const int colors[20][3] = {
        {255, 0, 0},   {255, 20, 0},   {255, 60, 0},   {255, 150, 0}, {255, 255, 0},
        {180, 255, 0}, {0, 255, 0},    {60, 255, 10},  {60, 255, 70}, {60, 255, 100},
        {0, 255, 255}, {60, 100, 255}, {20, 100, 255}, {0, 0, 255},   {80, 0, 255},
        {180, 0, 200}, {200, 0, 160},  {255, 0, 100},  {255, 0, 30},  {255, 10, 10},
    };
    ASSERT_EQ(panel->Swatches().size(), 20u);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(testing::Message() << "swatch " << i + 1);
        const int row = i / 5;
        const int column = i % 5;
        const QPoint centre(column == 0 ? 11 : 2 + 20 * column + 9,
                            row == 0 ? 11 : 2 + 20 * row + 9);
        page.sysCommands.clear();
        OpenPanel();
        QTest::mouseClick(panel, Qt::LeftButton, {}, centre);
        EXPECT_EQ(ColorAtPage(), MakeColorRef(colors[i][0], colors[i][1], colors[i][2]));
    }
    EXPECT_EQ(ColorFromColorRef(button->Color()), QColor(255, 10, 10));
}

TEST_F(ColorPanel, OtherSystemCommandsAreNotColours) {
    for (int wParam : {7, kButtonId}) {
        SendSysCommand(button, wParam, MakeColorRef(0, 255, 0));
    }
    EXPECT_TRUE(page.sysCommands.empty());
    EXPECT_EQ(button->Color(), 255u);
}

TEST_F(ColorPanel, StaysWhileThePointerIsOverButtonOrPanelAndHidesAtTheNextTickAfter) {
    EXPECT_EQ(panel->AutoHidePeriod(), 2000ms);
    panel->SetAutoHidePeriod(100ms);
    QTest::mouseMove(button, QPoint(8, 8));
    OpenPanel();
    QTest::qWait(350);
    EXPECT_TRUE(panel->isVisible()) << "pointer over the button";
    QCursor::setPos(panel->mapToGlobal(QPoint(50, 40)));
    QTest::qWait(250);
    EXPECT_TRUE(panel->isVisible()) << "pointer over the panel";
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(panel->isVisible());

    // Opened with the pointer elsewhere: up until the first tick, then gone.
    panel->SetAutoHidePeriod(300ms);
    QTest::mouseMove(&page, QPoint(250, 30));
    QElapsedTimer shown;
    shown.start();
    OpenPanel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 1000));
    EXPECT_GE(shown.elapsed(), 250);
    EXPECT_FALSE(ColorAtPage());
}

TEST_F(ColorPanel, ButtonShowsThePictureOfItsState) {
    EXPECT_EQ(PixelAt(*button, 8, 8), kNormal);
    QTest::mouseMove(button, QPoint(8, 8));
    EXPECT_EQ(button->VisualState(), ColorButtonState::Hover);
    EXPECT_EQ(PixelAt(*button, 8, 8), kHover);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(button->Pressed());
    EXPECT_EQ(PixelAt(*button, 8, 8), kPressed);
    QTest::mouseMove(button, QPoint(40, 8));
    EXPECT_FALSE(button->Pressed()) << "leaving with the button held";
    EXPECT_EQ(PixelAt(*button, 8, 8), kNormal);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_FALSE(panel->isVisible()) << "released off the button: no click";

    button->SetSelected(true);
    EXPECT_EQ(PixelAt(*button, 8, 8), kPressed);
}

} // namespace

namespace {

struct PanelKeysCase {
    const char* name;
    std::vector<Qt::Key> keys; // after Space opened the panel
    int highlighted;           // -1: the panel is hidden
    std::optional<ColorRef> chosen;
};

void PrintTo(const PanelKeysCase& c, std::ostream* os) {
    *os << c.name;
}

class ColorPanelKeys : public ColorPanel, public testing::WithParamInterface<PanelKeysCase> {};

TEST_P(ColorPanelKeys, ArrowsMoveTheMarkEnterChoosesEscapeCloses) {
    const PanelKeysCase& c = GetParam();
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->KeyboardHeld());
    EXPECT_FALSE(panel->AutoHideRunning()) << "opened by keys it waits for them, not the pointer";
    for (const Qt::Key key : c.keys) {
        QTest::keyClick(button, key);
    }
    EXPECT_EQ(panel->isVisible() ? panel->Highlighted() : -1, c.highlighted);
    EXPECT_EQ(ColorAtPage(), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ColorPanelKeys,
    testing::Values(
        PanelKeysCase{"MarksTheButtonsColour", {}, 0, std::nullopt},
        PanelKeysCase{"Right", {Qt::Key_Right}, 1, std::nullopt},
        PanelKeysCase{"RightStopsAtTheEdge", std::vector<Qt::Key>(6, Qt::Key_Right), 4,
                      std::nullopt},
        PanelKeysCase{"DownARow", {Qt::Key_Down}, 5, std::nullopt},
        PanelKeysCase{"DownToTheLastRow", std::vector<Qt::Key>(5, Qt::Key_Down), 15, std::nullopt},
        PanelKeysCase{"LeftAndUpStopAtTheCorner", {Qt::Key_Left, Qt::Key_Up}, 0, std::nullopt},
        PanelKeysCase{"EnterChooses",
                      {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return},
                      -1,
                      MakeColorRef(0, 255, 0)},
        PanelKeysCase{"SpaceChoosesToo",
                      {Qt::Key_Down, Qt::Key_Down, Qt::Key_Space},
                      -1,
                      MakeColorRef(0, 255, 255)},
        PanelKeysCase{
            "EscapeClosesWithoutAColour", {Qt::Key_Right, Qt::Key_Escape}, -1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorPanel, KeysTakeOverAPanelThePointerOpenedAndLetGoWithTheFocus) {
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto* other = new QLineEdit(&page);
    other->setGeometry(150, 10, 60, 20);
    other->show();
    button->setFocus(Qt::MouseFocusReason);
    panel->SetAutoHidePeriod(50ms);
    OpenPanel();
    EXPECT_TRUE(panel->AutoHideRunning()) << "opened by the pointer, the pointer's rule holds";
    QTest::keyClick(button, Qt::Key_Right);
    EXPECT_TRUE(panel->KeyboardHeld());
    EXPECT_FALSE(panel->AutoHideRunning()) << "held by the keys it stays however long they take";
    EXPECT_EQ(panel->Highlighted(), 1);

    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(panel->KeyboardHeld());
    EXPECT_TRUE(panel->AutoHideRunning());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !panel->isVisible(); }, 5000))
        << "the pointer is elsewhere: it goes at a tick";
    EXPECT_FALSE(ColorAtPage());
}

TEST_F(ColorPanel, ReopenedByKeysItMarksTheColourChosenLast) {
    QTest::keyClick(button, Qt::Key_Space);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}) {
        QTest::keyClick(button, key);
    }
    ASSERT_EQ(ColorAtPage(), kColorPanelSwatches[7].color);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(panel->Highlighted(), 7);
}

} // namespace
