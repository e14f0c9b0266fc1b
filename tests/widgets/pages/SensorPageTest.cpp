// The sensor page on its own: linked and separate resolution rows, the step labels and columns,
// the defined-mode entry, what it moves between its controls and a profile, and the surface
// analysis over an in-process mouse.
#include "GatedMouseBackend.h"
#include "NamedCase.h"
#include "device/DeviceCommands.h"
#include "device/LinkTestSupport.h"
#include "pages/CSensorDlg.h"
#include "pages/DeviceWorker.h"
#include "popup/PopupTestSupport.h"
#include "skin/ControlMessages.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixStatic.h"
#include "skin/lists/CZUMNUMEdit.h"
#include "skin/sliders/CVixProgressCtrl.h"
#include "skin/sliders/CVixSliderCtrl.h"
#include "skin/sliders/CVixSliderCtrl3D.h"

#include <QTest>
#include <chrono>
#include <map>
#include <mutex>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

using Row = std::array<int, 3>;

// Runs the page against a virtual mouse behind a gated backend, a link and a worker, so an
// analysis takes the whole path down to the device commands. The helpers read the controls, drag
// thumbs and play the user through the analysis pop-ups.
class SensorPage : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Shortens the countdown so that an analysis ends within a moment. The setting is static
        // and outlives this test, which is why TearDown puts 1000 and 500 ms back.
        CPopDlg::SetCountdownTiming(20ms, 10ms);
        // Transfers run on the worker while the test reads the trace, so both sides take the
        // mutex.
        mouse.SetTraceListener([this](const TraceRecord& record) {
            std::lock_guard lock(traceMutex);
            trace.push_back(record);
        });
        page = std::make_unique<CSensorDlg>(nullptr, worker);
        page->LoadProfile(Profile{});
    }
    void TearDown() override {
        page.reset();
        CPopDlg::SetCountdownTiming(1000ms, 500ms);
        PopupTest::TearDown();
    }

    CVixSliderCtrl3D& Axis(int id) const { return *Find<CVixSliderCtrl3D>(*page, id); }
    // Thumbs are numbered from 1 and the row from 0: ThumbValue(2) is element 1.
    Row Values(int id) const {
        const CVixSliderCtrl3D& axis = Axis(id);
        return {axis.ThumbValue(1), axis.ThumbValue(2), axis.ThumbValue(3)};
    }
    CVixCheckBox& Separate() const { return *Find<CVixCheckBox>(*page, CSensorDlg::kSeparateXYId); }
    CZUMNUMEdit& Entry() const { return *Find<CZUMNUMEdit>(*page, CSensorDlg::kDefinedValueId); }
    CVixStatic& Label(int id) const { return *Find<CVixStatic>(*page, id); }
    std::vector<QString> LabelTexts(const std::array<int, 3>& ids) const {
        return {Label(ids[0]).GetText(), Label(ids[1]).GetText(), Label(ids[2]).GetText()};
    }
    int Gauge() const {
        return Find<CVixProgressCtrl>(*page, CSensorDlg::kQualityGaugeId)->Value();
    }
    int Picture() const { return Label(CSensorDlg::kSurfaceId).ImageIndex(); }

    // Presses on the thumb and drags it 100 pixels to the right (the page must be shown, so that
    // the thumbs have their pictures).
    void DragRight(int axisId, int thumb) {
        // The positions are taken from the thumb's picture rectangle before the press, since the
        // thumb moves with the drag. On a page not yet shown that rectangle is empty and the press
        // would miss.
        CVixSliderCtrl3D& axis = Axis(axisId);
        const QPoint from = axis.ThumbRect(thumb).center();
        const QPoint to = from + QPoint(100, 0);
        QTest::mousePress(&axis, Qt::LeftButton, {}, from);
        QTest::mouseMove(&axis, to);
        QTest::mouseRelease(&axis, Qt::LeftButton, {}, to);
    }
    void ClickSeparate() { QTest::mouseClick(&Separate(), Qt::LeftButton); }

    Profile Stored() const {
        Profile profile;
        page->StoreProfile(profile);
        return profile;
    }
    // Searches the trace for the analysis read. The command code alone is not enough, as other
    // steps may share it, so the sub-command is compared as well.
    bool ReadSent() {
        std::lock_guard lock(traceMutex);
        return std::ranges::any_of(trace, [](const TraceRecord& r) {
            return r.command == CommandCode::SurfaceAnalysis &&
                   r.subCommand == CommandCode::SurfaceAnalysisRead;
        });
    }
    // Clicks "Analyze Surface" and answers the pop-ups: OK on the first, then either waits for
    // the result and confirms it, or cancels the countdown; then lets the read's result arrive.
    // duringCountdown runs once while the countdown shows.
    void Analyze(bool cancelCountdown, const std::function<void()>& duringCountdown = {}) {
        bool confirmed = false;
        bool counted = false;
        // The driver may meet the same pop-up more than once, so the two flags make the first OK
        // and the countdown callback happen a single time.
        PopupDriver driver([&](CPopDlg& top) {
            if (top.Kind() == PopupKind::SurfaceAnalysisStart && !std::exchange(confirmed, true)) {
                // The click is put off until the driver's callback has returned, because OK leads
                // on to further pop-ups that the same driver has to answer.
                PopupDriver::Later([&top] { Click(top, CPopDlg::kOkId); });
            } else if (top.Kind() == PopupKind::SurfaceAnalysisCountdown) {
                if (duringCountdown && !std::exchange(counted, true)) {
                    duringCountdown();
                }
                if (cancelCountdown) {
                    top.done(CPopDlg::kResultCancel);
                }
            } else if (top.Kind() == PopupKind::SurfaceAnalysisDone) {
                top.done(CPopDlg::kResultOk);
            }
        });
        SendCommand(page.get(), CSensorDlg::kAnalyzeId);
        // The pop-ups are over by now but the read may still be on the worker. Waiting here lets
        // its result reach the gauge before the test looks.
        worker.WaitForAll();
    }

    // Before the worker: a transfer still running when a failed test ends writes into them.
    std::mutex traceMutex;
    std::vector<TraceRecord> trace;
    // Each of these objects is built on the ones above it, from the mouse up to the page, so the
    // order of declaration matters. Destruction runs the other way, and the worker goes before the
    // link and the mouse it uses.
    VirtualMouse mouse;
    GatedMouseBackend backend{mouse};
    FakeClock clock;
    DeviceLink link{backend, clock};
    DeviceWorker worker{link};
    std::unique_ptr<CSensorDlg> page;
};

// Counts the system commands the page receives by wParam: a slider's reports carry its ID.
class SliderReportCounter : public QObject {
public:
    // Returns false so that the page still handles the command; the filter counts and does not
    // intercept.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == MessageType::SysCommand) {
            ++reports[static_cast<SysCommandMessage*>(event)->WParam()];
        }
        return false;
    }
    std::map<int, int> reports;
};

// Drags the middle thumb in one row and expects the same values in the other. The danger is an
// echo: if the follower reported its new value, the page would set the first row again. The
// counter therefore has to see reports from the dragged row and none from the follower.
TEST_F(SensorPage, LinkedRowsFollowEachOtherWithoutALoop) {
    page->show();
    SliderReportCounter counter;
    page->installEventFilter(&counter);
    for (const int dragged : {CSensorDlg::kXAxisId, CSensorDlg::kYAxisId}) {
        SCOPED_TRACE(dragged);
        // The second pass starts with the values the first drag left, so only the counts are
        // reset; the positions are compared with a fresh reading.
        counter.reports.clear();
        const Row before = Values(dragged);
        DragRight(dragged, 2);
        const Row after = Values(dragged);
        EXPECT_GT(after[1], before[1]);
        EXPECT_EQ(Values(CSensorDlg::kXAxisId), after);
        EXPECT_EQ(Values(CSensorDlg::kYAxisId), after);
        // The follower took the values as reported, so it reports nothing back.
        const int follower =
            dragged == CSensorDlg::kXAxisId ? CSensorDlg::kYAxisId : CSensorDlg::kXAxisId;
        EXPECT_GT(counter.reports[dragged], 0);
        EXPECT_EQ(counter.reports[follower], 0);
        // The follower remembers the value as already reported, which is what keeps it silent when
        // it next compares.
        EXPECT_EQ(Axis(follower).LastNotified(2), after[1]);
        EXPECT_EQ(LabelTexts(CSensorDlg::kStepXYIds),
                  (std::vector<QString>{"3000", QString::number(after[1]), "7000"}));
    }
}

TEST_F(SensorPage, SeparateRowsMoveAloneAndTurningSeparateOffTakesTheXRow) {
    page->show();
    ClickSeparate();
    ASSERT_TRUE(Separate().IsChecked());
    EXPECT_TRUE(Label(CSensorDlg::kStepXIds[0]).isVisible());
    // Gives the Y row a value of its own, 800 against 3000, so the later copy from X can be told
    // from rows that were equal all along.
    Axis(CSensorDlg::kYAxisId).SetThumb(1, 800, true);
    DragRight(CSensorDlg::kXAxisId, 3);
    const Row x = Values(CSensorDlg::kXAxisId);
    EXPECT_EQ(Values(CSensorDlg::kYAxisId), (Row{800, 5000, 7000}));
    EXPECT_EQ(LabelTexts(CSensorDlg::kStepXIds),
              (std::vector<QString>{"3000", "5000", QString::number(x[2])}));
    EXPECT_EQ(LabelTexts(CSensorDlg::kStepXYIds), (std::vector<QString>{"800", "5000", "7000"}));
    EXPECT_EQ(Stored().separateXY, 1u);

    // Turning the box off copies X over Y, so 800 is lost. A load with linked rows goes the other
    // way and takes Y, as the ResolutionLoad cases show.
    ClickSeparate();
    EXPECT_EQ(Values(CSensorDlg::kYAxisId), x);
    EXPECT_EQ(Values(CSensorDlg::kXAxisId), x);
    EXPECT_FALSE(Label(CSensorDlg::kStepXIds[0]).isVisible());
    EXPECT_EQ(Stored().separateXY, 0u);
}

// The step columns have two looks, cut from the Pressed sheet for separate rows and the Normal
// sheet for linked ones. Going from separate back to linked shows that the pictures are changed
// again and not just set once.
TEST_F(SensorPage, StepColumnsTakeTheSheetOfTheMode) {
    page->show();
    Skin& skin = Skin::Instance();
    for (const bool separate : {true, false}) {
        SCOPED_TRACE(separate);
        Profile profile;
        profile.separateXY = separate ? 1 : 0;
        page->LoadProfile(profile);
        SendSysCommand(page.get(), CSensorDlg::kSeparateXYId, 0); // as the main window does
        const int state = separate ? SkinState::Pressed : SkinState::Normal;
        for (const int id : {CSensorDlg::kColumnIds[1], CSensorDlg::kStepXYIds[2]}) {
            CVixStatic& control = Label(id);
            EXPECT_EQ(control.BackgroundImage(),
                      skin.SkinPicture(SkinFamily::SensorPage, state, control.geometry()));
        }
        EXPECT_EQ(Label(CSensorDlg::kStepXIds[1]).isVisible(), separate);
    }
}

struct LoadCase : NamedCase {
    std::uint32_t separate;
    Row x, y;
    Row expectedX, expectedY;
};

class ResolutionLoad : public SensorPage, public testing::WithParamInterface<LoadCase> {};

// Loads a pair of rows, then checks the thumbs, the stored fields and the labels against the same
// expected numbers, so a value clamped on the slider but stored raw would fail.
TEST_P(ResolutionLoad, PutsTheRowsOnTheThumbs) {
    const LoadCase& c = GetParam();
    Profile profile;
    profile.separateXY = c.separate;
    profile.dpi1X = std::int16_t(c.x[0]), profile.dpi2X = std::int16_t(c.x[1]);
    profile.dpi3X = std::int16_t(c.x[2]);
    profile.dpi1Y = std::int16_t(c.y[0]), profile.dpi2Y = std::int16_t(c.y[1]);
    profile.dpi3Y = std::int16_t(c.y[2]);
    page->LoadProfile(profile);
    EXPECT_EQ(Values(CSensorDlg::kXAxisId), c.expectedX);
    EXPECT_EQ(Values(CSensorDlg::kYAxisId), c.expectedY);
    const Profile stored = Stored();
    EXPECT_EQ((Row{stored.dpi1X, stored.dpi2X, stored.dpi3X}), c.expectedX);
    EXPECT_EQ((Row{stored.dpi1Y, stored.dpi2Y, stored.dpi3Y}), c.expectedY);
    // These labels follow the Y row in both modes. With linked rows that is also the X row.
    EXPECT_EQ(
        LabelTexts(CSensorDlg::kStepXYIds),
        (std::vector<QString>{QString::number(c.expectedY[0]), QString::number(c.expectedY[1]),
                              QString::number(c.expectedY[2])}));
}

// Values are held between 50 and 10000: 20 and -5 become 50, 12000 and 32767 become 10000, and
// 10000 itself stays. With linked rows that differ, 450, 900 and 1650 from Y end up on both.
INSTANTIATE_TEST_SUITE_P(Profiles, ResolutionLoad,
                         testing::Values(LoadCase{"DefaultSteps",
                                                  0,
                                                  {3000, 5000, 7000},
                                                  {3000, 5000, 7000},
                                                  {3000, 5000, 7000},
                                                  {3000, 5000, 7000}},
                                         LoadCase{"LinkedWithADifferentYRowTakesY",
                                                  0,
                                                  {400, 800, 1600},
                                                  {450, 900, 1650},
                                                  {450, 900, 1650},
                                                  {450, 900, 1650}},
                                         LoadCase{"SeparateKeepsBoth",
                                                  1,
                                                  {400, 800, 1600},
                                                  {450, 900, 1650},
                                                  {400, 800, 1600},
                                                  {450, 900, 1650}},
                                         LoadCase{"OutOfRangeIsClamped",
                                                  1,
                                                  {20, -5, 12000},
                                                  {0, 10000, 32767},
                                                  {50, 50, 10000},
                                                  {50, 10000, 10000}}),
                         CaseName{});

TEST_F(SensorPage, StoreGivesBackWhatWasLoaded) {
    Profile profile;
    profile.separateXY = 1;
    profile.definedMode = 1;
    profile.dpi1X = 850, profile.dpi2X = 2550, profile.dpi3X = 9950;
    profile.dpi1Y = 900, profile.dpi2Y = 2500, profile.dpi3Y = 10000;
    profile.pointerSpeed = 9;
    profile.liftOffDistance = 31;
    profile.surfaceQuality = 7;
    profile.angleSnap = 15;
    profile.definedModeValue = -30;
    page->LoadProfile(profile);
    // Stored starts from a default profile and the whole records are compared, so a field the page
    // failed to write would show its default here.
    EXPECT_EQ(Stored(), profile);
    EXPECT_EQ(Picture(), 7);
    EXPECT_EQ(Find<CZUMComboButton>(*page, CSensorDlg::kAngleSnapId)->Caption(), "15");

    // Values a slider does not offer are kept as loaded.
    profile.pointerSpeed = 40;
    profile.liftOffDistance = 0;
    page->LoadProfile(profile);
    EXPECT_EQ(Stored(), profile);
}

// Loads 5 and then 20, for which the combo has no item. The second load leaves the choice alone,
// so both the caption and the stored value stay at 5, unlike the sliders above, which keep a value
// they do not offer.
TEST_F(SensorPage, AnAngleSnapTheComboDoesNotOfferKeepsThePreviousChoice) {
    Profile profile;
    profile.angleSnap = 5;
    page->LoadProfile(profile);
    profile.angleSnap = 20;
    page->LoadProfile(profile);
    EXPECT_EQ(Stored().angleSnap, 5);
    EXPECT_EQ(Find<CZUMComboButton>(*page, CSensorDlg::kAngleSnapId)->Caption(), "5");
}

struct EntryCase : NamedCase {
    QString typed;
    QString settled;
    std::int8_t stored;
};

class DefinedValueEntry : public SensorPage, public testing::WithParamInterface<EntryCase> {};

// A single check must bring the text to its final form, put the cursor at the end and leave a text
// that a second check does not change. Otherwise the repeated check would keep altering what the
// user types.
TEST_P(DefinedValueEntry, SettlesWithinOneCheck) {
    const EntryCase& c = GetParam();
    Entry().setText(c.typed);
    page->CheckDefinedValue();
    EXPECT_EQ(Entry().text(), c.settled);
    EXPECT_EQ(Entry().cursorPosition(), c.settled.size());
    EXPECT_EQ(Stored().definedModeValue, c.stored);
    page->CheckDefinedValue();
    EXPECT_EQ(Entry().text(), c.settled) << "a settled entry stays";
}

// "045" ends as 4 and not 30, so the text is shortened before the range of -30 to 30 is applied. A
// lone minus stays in the box, as it may be the start of a number, but is stored as 0, and so is
// an empty entry.
INSTANTIATE_TEST_SUITE_P(Typed, DefinedValueEntry,
                         testing::Values(EntryCase{"LeadingZeroCutAndDropped", "045", "4", 4},
                                         EntryCase{"BelowTheRange", "-45", "-30", -30},
                                         EntryCase{"AboveTheRange", "99", "30", 30},
                                         EntryCase{"LoneMinusStoredAsZero", "-", "-", 0},
                                         EntryCase{"Empty", "", "", 0},
                                         EntryCase{"InRange", "-7", "-7", -7},
                                         EntryCase{"Zero", "0", "0", 0}),
                         CaseName{});

// The check also runs after a load on a hidden page, until 45 has become 30, and then stops. On a
// visible page it keeps running, since the user may type at any time, and it stops again after
// hiding.
TEST_F(SensorPage, TheEntryCheckRunsWhileShownAndSettlesALoadWhileHidden) {
    Profile profile;
    profile.definedModeValue = 45;
    page->LoadProfile(profile);
    EXPECT_EQ(Entry().text(), "45") << "shown as loaded";
    // Waiting with qWaitFor keeps the event loop turning, which the repeated check needs. The 10
    // seconds are a limit for slow machines, not the expected time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->EditCheckRunning(); }, 10000));
    EXPECT_EQ(Entry().text(), "30");
    EXPECT_EQ(Stored().definedModeValue, 30);

    page->show();
    EXPECT_TRUE(page->EditCheckRunning());
    Entry().setText("-99");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Entry().text() == "-30"; }, 10000))
        << Entry().text().toStdString();
    EXPECT_TRUE(page->EditCheckRunning()) << "keeps watching the typing";
    page->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->EditCheckRunning(); }, 10000));
}

struct QualityCase : NamedCase {
    std::uint8_t quality;
    int level;
};

class SurfaceQuality : public SensorPage, public testing::WithParamInterface<QualityCase> {};

// Takes the quality the mouse reports through a full analysis and expects one level in the gauge,
// in the picture and in the stored profile.
TEST_P(SurfaceQuality, ACompletedAnalysisShowsTheLevel) {
    const QualityCase& c = GetParam();
    mouse.SetSurfaceQuality(c.quality);
    Analyze(false);
    EXPECT_TRUE(ReadSent()) << "level 0 alone is also what a read never sent gives";
    EXPECT_EQ(Gauge(), c.level);
    EXPECT_EQ(Picture(), c.level);
    EXPECT_EQ(Stored().surfaceQuality, c.level);
    EXPECT_TRUE(warnings.empty());
}

// The values stand in pairs on both sides of a change: 1 and 2 give 0 and 1, 10 and 11 give 1 and
// 2, 50 and 51 give 9 and 10. The largest byte, 255, still gives 10.
INSTANTIATE_TEST_SUITE_P(Boundaries, SurfaceQuality,
                         testing::Values(QualityCase{"Q1", 1, 0}, QualityCase{"Q2", 2, 1},
                                         QualityCase{"Q10", 10, 1}, QualityCase{"Q11", 11, 2},
                                         QualityCase{"Q50", 50, 9}, QualityCase{"Q51", 51, 10},
                                         QualityCase{"Q255", 255, 10}),
                         CaseName{});

TEST_F(SensorPage, ACancelledCountdownReadsNothingAndLeavesTheGaugeAtZero) {
    Profile profile;
    profile.surfaceQuality = 6;
    page->LoadProfile(profile);
    mouse.SetSurfaceQuality(40);
    bool claimed = false;
    // The claim on the mouse is sampled during the countdown, as it has been given up by the time
    // Analyze returns.
    Analyze(true, [&] { claimed = backend.analysis.own; });
    EXPECT_EQ(Gauge(), 0);
    EXPECT_EQ(Picture(), 6) << "the picture keeps the last level";
    EXPECT_FALSE(ReadSent());
    // The store follows the gauge, which the analysis has set to 0, and not the picture, which
    // still shows 6.
    EXPECT_EQ(Stored().surfaceQuality, 0);
    EXPECT_TRUE(claimed) << "the mouse was held for the analysis";
    EXPECT_FALSE(backend.analysis.own) << "given up: other programs need not wait for it";
}

// The mouse unplugged, or refused when opened again, during the countdown.
struct LostReadCase : NamedCase {
    bool refused;
};

class LostRead : public SensorPage, public testing::WithParamInterface<LostReadCase> {};

// The mouse is lost after the analysis has begun. Unlike a cancel, a failed read puts the gauge
// back to 6, so a store does not lose the earlier level, and one warning owned by the page gives
// the reason.
TEST_P(LostRead, KeepsThePreviousLevelAndSaysWhy) {
    const bool refused = GetParam().refused;
    Profile profile;
    profile.surfaceQuality = 6;
    page->LoadProfile(profile);
    mouse.SetSurfaceQuality(40);
    Analyze(false, [&] {
        if (refused) {
            // The device is closed first so that the read has to open it again, and that attempt
            // is then refused. With the device still open the refusal would have nothing to act
            // on.
            link.CloseDevice();
            backend.refuse = true;
        } else {
            mouse.Unplug();
        }
    });
    EXPECT_EQ(Gauge(), 6);
    EXPECT_EQ(Picture(), 6);
    EXPECT_EQ(Stored().surfaceQuality, 6);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text.toStdString(),
              refused ? RefusedText() : std::string(CSensorDlg::kAnalysisNotRead));
    EXPECT_EQ(warnings[0].owner, page.get());
}

INSTANTIATE_TEST_SUITE_P(Ways, LostRead,
                         testing::Values(LostReadCase{"Unplugged", false},
                                         LostReadCase{"Refused", true}),
                         CaseName{});

TEST_F(SensorPage, AStalledReadLeavesThePageRunningAndShowsTheLevelWhenItComes) {
    mouse.SetSurfaceQuality(51);
    bool confirmed = false;
    PopupDriver driver([&](CPopDlg& top) {
        if (top.Kind() == PopupKind::SurfaceAnalysisStart && !std::exchange(confirmed, true)) {
            PopupDriver::Later([&top] { Click(top, CPopDlg::kOkId); });
        } else if (top.Kind() == PopupKind::SurfaceAnalysisDone) {
            // The gate has to close before the pop-up does, because confirming the result is what
            // starts the read. Closed later, the read could already have passed.
            backend.gate.Close(); // the read will wait
            top.done(CPopDlg::kResultOk);
        }
    });
    SendCommand(page.get(), CSensorDlg::kAnalyzeId);
    // Waits until the read is really held at the gate. That the wait ends at all shows the page's
    // event loop is not blocked by the worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.gate.Holding(); }, 10000));
    EXPECT_EQ(Gauge(), 0);
    EXPECT_TRUE(worker.CommandsHeld()) << "no Apply until the read";
    // Opening the gate lets the read finish with 51, which gives level 10, and the hold on other
    // commands ends with it.
    backend.gate.Open();
    worker.WaitForAll();
    EXPECT_EQ(Gauge(), 10);
    EXPECT_FALSE(worker.CommandsHeld());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SensorPage, WithoutAMouseTheAnalysisSaysSoAndTheGaugeStaysAtZero) {
    Profile profile;
    profile.surfaceQuality = 4;
    page->LoadProfile(profile);
    mouse.Unplug();
    bool confirmed = false;
    PopupDriver driver([&](CPopDlg& top) {
        // OK finds no mouse and the pop-up stays: the user then closes it.
        if (!std::exchange(confirmed, true)) {
            // The first call presses OK, which finds no mouse and raises the warning. A later call
            // closes the pop-up once that warning has been recorded; closing it sooner would end
            // the test before the search for the mouse.
            PopupDriver::Later([&top] { Click(top, CPopDlg::kOkId); });
        } else if (!warnings.empty()) {
            Click(top, CPopDlg::kCancelId);
        }
    });
    SendCommand(page.get(), CSensorDlg::kAnalyzeId);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, kMouseNotFound);
    // The gauge was cleared when the analysis began and does not return to the loaded 4, as no
    // read was sent that could fail.
    EXPECT_EQ(Gauge(), 0);
    EXPECT_FALSE(ReadSent());
}

TEST_F(SensorPage, PicturesAreCutWhenThePageIsFirstShown) {
    EXPECT_FALSE(page->BackgroundImage().has_value());
    EXPECT_FALSE(Separate().Pictures().normal.has_value());
    page->show();
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::SensorPage);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(page->BackgroundImage(), *sheet);
    EXPECT_EQ(Separate().Pictures().normal, sheet->copy(QRect(35, 73, 16, 17)));
    EXPECT_TRUE(Separate().Pictures().pressed.has_value());
    EXPECT_FALSE(Separate().Pictures().hover.has_value()) << "hover follows the first paint";
    // The thumbs have a size only once their pictures are cut, which is why the dragging tests
    // show the page first.
    EXPECT_FALSE(Axis(CSensorDlg::kXAxisId).ThumbRect(1).isEmpty());
}

} // namespace
