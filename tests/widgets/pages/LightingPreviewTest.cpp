// The lighting preview on its own: the effects' alpha on each tick, the colour shift, the
// program-wide counters, painting, and animations that rest while the preview is hidden.
#include "NamedCase.h"
#include "pages/lighting/CVixMouseStatic.h"

#include <QApplication>
#include <QTest>

using namespace torvik;
using namespace torvik::test;

namespace {

using Preview = CVixMouseStatic;
constexpr int kWait = 5000; // ms; only ever spent when a condition is not met

QPoint Centre(Preview::Zone zone) {
    return Preview::kZoneRects[zone].center();
}

// A preview with counters of its own, both zones in one opaque colour.
class LightingPreview : public testing::Test {
protected:
    LightingPreview() {
        preview.resize(190, 323);
        for (const Preview::Zone zone : {Preview::Wheel, Preview::Logo}) {
            preview.SetCurrentColor(zone, kColour);
        }
    }
    std::vector<int> Alphas() const {
        return {qAlpha(preview.CurrentColor(Preview::Wheel)),
                qAlpha(preview.CurrentColor(Preview::Logo))};
    }
    QRgb Rgb(Preview::Zone zone) const { return preview.CurrentColor(zone) & 0xFFFFFF; }

    static constexpr QRgb kColour = qRgb(10, 20, 30);
    PreviewAnimation animation;
    Preview preview{nullptr, animation};
};

struct EffectCase : NamedCase {
    Preview::Effect effect;
    std::vector<int> alphas; // tick by tick, from the start level 200
};

class PreviewEffect : public LightingPreview, public testing::WithParamInterface<EffectCase> {};

TEST_P(PreviewEffect, EachTickSetsTheAlphaOfBothZones) {
    const EffectCase& c = GetParam();
    preview.SetEffect(c.effect);
    for (std::size_t tick = 0; tick < c.alphas.size(); ++tick) {
        preview.EffectTick();
        EXPECT_EQ(Alphas(), std::vector<int>(2, c.alphas[tick])) << "tick " << tick + 1;
    }
    EXPECT_EQ(Rgb(Preview::Wheel), kColour & 0xFFFFFF) << "the colour itself stays";
}

INSTANTIATE_TEST_SUITE_P(
    Effects, PreviewEffect,
    testing::Values(EffectCase{"BlinkingAlternates", Preview::Blinking, {0, 255, 0, 255, 0}},
                    // Levels 201..215: dark where the level modulo 15 is 0 or 3.
                    EffectCase{
                        "PulsatingFlashesDarkTwice",
                        Preview::Pulsating,
                        {255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 0, 255, 255}},
                    EffectCase{"BreathingTurnsAtTheTop",
                               Preview::Breathing,
                               {210, 220, 230, 240, 250, 255, 245, 235}}),
    CaseName{});

TEST_F(LightingPreview, BreathingTakesTwentySixTicksFromDarkToFull) {
    preview.SetEffect(Preview::Breathing);
    for (int tick = 0; tick < 100 && Alphas().front() != 0; ++tick) {
        preview.EffectTick();
    }
    ASSERT_EQ(Alphas().front(), 0);
    int ticks = 0;
    do {
        preview.EffectTick();
        ++ticks;
        ASSERT_EQ(Alphas().front(), std::min(10 * ticks, 255));
    } while (Alphas().front() != 255 && ticks < 100);
    EXPECT_EQ(ticks, 26); // 2.6 s at 100 ms
    preview.EffectTick();
    EXPECT_EQ(Alphas().front(), 245);
}

TEST_F(LightingPreview, CountersCarryOnAcrossEffects) {
    preview.SetEffect(Preview::Breathing);
    for (int tick = 0; tick < 3; ++tick) {
        preview.EffectTick();
    }
    preview.SetEffect(Preview::Steady);
    EXPECT_EQ(Alphas(), std::vector<int>(2, 255));
    preview.SetEffect(Preview::Blinking);
    preview.EffectTick(); // level 230: even
    EXPECT_EQ(Alphas(), std::vector<int>(2, 0));
    preview.SetEffect(Preview::Breathing);
    preview.EffectTick(); // 231, still rising
    EXPECT_EQ(Alphas(), std::vector<int>(2, 241));
}

TEST(LightingPreviewCounters, AreSharedByEveryPreview) {
    Preview first;
    Preview second;
    first.SetEffect(Preview::Breathing);
    second.SetEffect(Preview::Breathing);
    first.EffectTick();
    const PreviewAnimation& shared = PreviewAnimation::Shared();
    const int level = shared.Level();
    second.EffectTick();
    EXPECT_NE(shared.Level(), level) << "the second moved the first's counter on";
    EXPECT_EQ(qAlpha(second.CurrentColor(Preview::Logo)), shared.Level());
}

struct ShiftCase : NamedCase {
    int ticks;
    QRgb rgb; // after them
};

class PreviewColorShift : public LightingPreview, public testing::WithParamInterface<ShiftCase> {};

TEST_P(PreviewColorShift, ChannelsMoveAndTurnAtTheEnds) {
    const ShiftCase& c = GetParam();
    preview.SetCurrentColor(Preview::Wheel, qRgba(10, 20, 30, 100));
    preview.StartColorShift();
    for (int tick = 0; tick < c.ticks; ++tick) {
        preview.ColorShiftTick();
    }
    EXPECT_EQ(Rgb(Preview::Wheel), c.rgb & 0xFFFFFF);
    EXPECT_EQ(Rgb(Preview::Logo), c.rgb & 0xFFFFFF);
    EXPECT_EQ(Alphas(), (std::vector<int>{100, 100})) << "the wheel's alpha for both";
    EXPECT_EQ(preview.ColorToStore(Preview::Wheel), qRgba(10, 20, 30, 100)) << "the saved one";
}

INSTANTIATE_TEST_SUITE_P(Ticks, PreviewColorShift,
                         testing::Values(ShiftCase{"First", 1, qRgb(240, 135, 5)},
                                         ShiftCase{"GreenAtTheTop", 13, qRgb(60, 255, 65)},
                                         ShiftCase{"GreenTurns", 14, qRgb(45, 245, 70)},
                                         ShiftCase{"RedAtTheBottom", 17, qRgb(0, 215, 85)},
                                         ShiftCase{"RedTurns", 18, qRgb(15, 205, 90)},
                                         ShiftCase{"BlueAtTheTop", 51, qRgb(0, 120, 255)},
                                         ShiftCase{"BlueTurns", 52, qRgb(15, 130, 250)}),
                         CaseName{});

TEST_F(LightingPreview, StoppingTheShiftShowsTheSavedColours) {
    preview.SetCurrentColor(Preview::Logo, qRgb(40, 50, 60));
    preview.StartColorShift();
    preview.ColorShiftTick();
    ASSERT_NE(preview.CurrentColor(Preview::Logo), qRgb(40, 50, 60));
    preview.StopColorShift();
    EXPECT_FALSE(preview.Cycling());
    EXPECT_EQ(preview.CurrentColor(Preview::Wheel), kColour);
    EXPECT_EQ(preview.CurrentColor(Preview::Logo), qRgb(40, 50, 60));
    EXPECT_EQ(preview.ColorToStore(Preview::Logo), qRgb(40, 50, 60));
}

struct PaintCase : NamedCase {
    bool lit;
    QRgb argb;
    QColor shown; // at the zone's centre
};

class PreviewPaint : public LightingPreview, public testing::WithParamInterface<PaintCase> {};

TEST_P(PreviewPaint, ZonesShowUnderThePictureOnBlack) {
    const PaintCase& c = GetParam();
    // See-through but for one white pixel in each zone.
    QImage picture(preview.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QPoint marks[] = {Centre(Preview::Wheel) + QPoint(3, 3),
                            Centre(Preview::Logo) + QPoint(3, 3)};
    for (const QPoint& mark : marks) {
        picture.setPixelColor(mark, Qt::white);
    }
    preview.SetPicture(picture);
    for (const Preview::Zone zone : {Preview::Wheel, Preview::Logo}) {
        preview.SetCurrentColor(zone, c.argb);
        preview.SetLit(zone, c.lit);
    }

    const QImage shown = preview.Render();
    for (const Preview::Zone zone : {Preview::Wheel, Preview::Logo}) {
        const QColor centre = shown.pixelColor(Centre(zone));
        EXPECT_NEAR(centre.red(), c.shown.red(), 1) << zone;
        EXPECT_NEAR(centre.green(), c.shown.green(), 1) << zone;
        EXPECT_NEAR(centre.blue(), c.shown.blue(), 1) << zone;
        EXPECT_EQ(shown.pixelColor(marks[zone]), QColor(Qt::white)) << "the picture on top";
        const QRect area = Preview::kZoneRects[zone];
        EXPECT_EQ(shown.pixelColor(area.bottomRight() + QPoint(1, 1)), QColor(Qt::black));
        EXPECT_NEAR(shown.pixelColor(area.bottomRight()).red(), c.shown.red(), 1) << zone;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Colours, PreviewPaint,
    testing::Values(PaintCase{"Lit", true, qRgb(10, 200, 30), QColor(10, 200, 30)},
                    PaintCase{"Unlit", false, qRgb(10, 200, 30), QColor(Qt::black)},
                    PaintCase{"TransparentIsBlack", true, qRgba(10, 200, 30, 0), QColor(Qt::black)},
                    PaintCase{"HalfOverBlack", true, qRgba(200, 100, 50, 128),
                              QColor(100, 50, 25)}),
    CaseName{});

// A window holding the preview, as the main window holds the page.
class ShownPreview : public LightingPreview {
protected:
    ShownPreview() {
        preview.setParent(&window);
        window.resize(preview.size());
    }
    ~ShownPreview() override { preview.setParent(nullptr); }
    void Show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
};

TEST_F(ShownPreview, AnimationsRunOnlyWhileShown) {
    preview.SetEffect(Preview::Blinking);
    preview.StartColorShift();
    EXPECT_FALSE(preview.EffectTimerActive());
    EXPECT_FALSE(preview.ColorShiftTimerActive());
    for (int round = 0; round < 2; ++round) {
        Show();
        EXPECT_TRUE(preview.EffectTimerActive()) << round;
        EXPECT_TRUE(preview.ColorShiftTimerActive()) << round;
        window.hide();
        EXPECT_FALSE(preview.EffectTimerActive()) << round;
        EXPECT_FALSE(preview.ColorShiftTimerActive()) << round;
    }
    Show();
    preview.SetEffect(Preview::Steady);
    preview.StopColorShift();
    EXPECT_FALSE(preview.EffectTimerActive());
    EXPECT_FALSE(preview.ColorShiftTimerActive());
}

TEST_F(ShownPreview, RealTicksAnimateTheShownPreview) {
    preview.StartColorShift();
    Show();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Rgb(Preview::Wheel) != (kColour & 0xFFFFFF); }, kWait));
}

struct RepaintCase : NamedCase {
    bool lit;
    bool changeColour; // by a colour-shift tick; else the same colour set again
    bool repaints;
};

// Counts the paints of the widget it watches.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

class PreviewRepaint : public ShownPreview, public testing::WithParamInterface<RepaintCase> {
protected:
    PaintCounter counter;
    int& paints = counter.paints;
};

TEST_P(PreviewRepaint, OnlyAVisibleChangeRepaints) {
    const RepaintCase& c = GetParam();
    preview.installEventFilter(&counter);
    preview.SetLitAll(c.lit);
    Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, kWait));
    QCoreApplication::processEvents();
    paints = 0;

    if (c.changeColour) {
        preview.ColorShiftTick();
    } else {
        preview.SetCurrentColor(Preview::Wheel, kColour);
    }
    if (c.repaints) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, kWait));
    } else {
        QCoreApplication::processEvents();
        EXPECT_EQ(paints, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, PreviewRepaint,
                         testing::Values(RepaintCase{"NewColour", true, true, true},
                                         RepaintCase{"SameColour", true, false, false},
                                         RepaintCase{"NewColourOfDarkZones", false, true, false}),
                         CaseName{});

} // namespace
