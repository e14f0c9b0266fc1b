// The lighting page on its own: the zone switch, effects, colour mode, colour grid, component
// entries and colour buttons, what it moves between its controls and a profile, and Enter.
#include "NamedCase.h"
#include "pages/CColorSettingsDlg.h"
#include "popup/PopupTestSupport.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/lists/CVixEdit.h"
#include "skin/sliders/CColorPanel.h"
#include "skin/sliders/CVixCbnColorButton.h"

#include <QTest>

using namespace torvik;
using namespace torvik::test;

namespace {

using Page = CColorSettingsDlg;
using Preview = CVixMouseStatic;
using Entries = std::array<QString, 3>;

constexpr int kOn = Page::kZoneSwitchIds[0];
constexpr int kOff = Page::kZoneSwitchIds[1];
constexpr int kSelect = Page::kZoneSwitchIds[2];
// Wheel and logo sit at positions 0 and 3 of the zone arrays. The same positions show up in the
// profile as color1 and color4, and in ledMode as the bits 1 and 8.
constexpr int kWheelBox = Page::kZoneCheckIds[0];
constexpr int kLogoBox = Page::kZoneCheckIds[3];
constexpr int kWheelButton = Page::kColorButtonIds[0];
constexpr int kLogoButton = Page::kColorButtonIds[3];
constexpr int kSolid = Page::kEffectIds[0];
constexpr int kBlinking = Page::kEffectIds[1];
constexpr int kPulsating = Page::kEffectIds[2];
constexpr int kBreathing = Page::kEffectIds[3];
constexpr int kWait = 5000; // ms; only ever spent when a condition is not met

// The colour of a default Profile, once as a pixel value and once as the entries spell it; the two
// must change together.
const QRgb kDefaultArgb = qRgb(201, 255, 0);
const Entries kDefaultEntries{"201", "255", "0"};

QRgb Argb(std::uint32_t colorRef) {
    // QColor::rgb() gives an opaque alpha, so the result compares directly with qRgb values.
    return ColorFromColorRef(colorRef).rgb();
}

class LightingPage : public testing::Test {
protected:
    // Each test starts from a loaded default profile. A test of the state before any load has to
    // build its own page.
    void SetUp() override { page.LoadProfile(Profile{}); }

    template <typename Control = QWidget> Control& Get(int id) const {
        auto* control = Find<Control>(page, id);
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    CVixButton& Button(int id) const { return Get<CVixButton>(id); }
    CVixCheckBox& Box(int id) const { return Get<CVixCheckBox>(id); }
    CVixEdit& Entry(int component) const { return Get<CVixEdit>(Page::kComponentIds[component]); }
    Preview& preview() const { return page.Preview(); }

    // Clicks in the given order, and an id listed twice is clicked twice, which is how the cases
    // uncheck a box again.
    void Click(const std::vector<int>& ids) {
        for (const int id : ids) {
            QTest::mouseClick(&Get(id), Qt::LeftButton);
        }
    }
    // Sends real key events, so the entry can refuse a character: "4x2" arrives as "42". The
    // colour is passed on only by a later check of the entries.
    void Type(int component, const QString& text) {
        Entry(component).clear();
        QTest::keyClicks(&Entry(component), text);
    }
    Entries Shown() const { return {Entry(0).text(), Entry(1).text(), Entry(2).text()}; }
    // Indices of the selected buttons of a group.
    template <std::size_t N> std::vector<int> Selected(const std::array<int, N>& ids) const {
        // Returning a list and not one index lets a comparison catch two selected buttons, and
        // lets {} stand for none, as after loading an unknown effect.
        std::vector<int> selected;
        for (std::size_t i = 0; i < N; ++i) {
            if (Button(ids[i]).IsSelected()) {
                selected.push_back(static_cast<int>(i));
            }
        }
        return selected;
    }
    bool ZoneControlsShown() const {
        // Most tests leave the page hidden, where isVisible() would be false for every control;
        // isVisibleTo asks whether it would show along with the page. The wheel's box sets the
        // answer and the other three must agree with it.
        const bool shown = Box(kWheelBox).isVisibleTo(&page);
        EXPECT_EQ(Box(kLogoBox).isVisibleTo(&page), shown);
        EXPECT_EQ(Get(kWheelButton).isVisibleTo(&page), shown);
        EXPECT_EQ(Get(kLogoButton).isVisibleTo(&page), shown);
        return shown;
    }
    Profile Stored() const {
        // Starts from the defaults, so a field that the page does not write keeps its default
        // value.
        Profile profile;
        page.StoreProfile(profile);
        return profile;
    }

    // Mutable so that the const helpers above can hand out controls that tests click and type
    // into.
    mutable Page page{nullptr};
};

TEST_F(LightingPage, StartsOnSolidWithFixedColourAndNoColourYet) {
    // The fixture's page has already loaded a profile, so the untouched state needs a page of its
    // own.
    Page fresh(nullptr);
    const auto selected = [&](int id) {
        return Find<CVixButton>(fresh, id)->IsSelected();
    };
    EXPECT_TRUE(selected(kOn));
    EXPECT_FALSE(selected(kOff) || selected(kSelect));
    EXPECT_TRUE(selected(kSolid));
    EXPECT_TRUE(selected(Page::kSolidColorId));
    EXPECT_FALSE(selected(Page::kColorShiftId));
    for (const int id : {1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037}) {
        EXPECT_FALSE(FindControl(&fresh, id)->isVisibleTo(&fresh)) << id;
    }
    for (const Preview::Zone zone : {Preview::Wheel, Preview::Logo}) {
        // Zero has alpha 0 too, unlike a loaded black, which qRgb would make opaque. The zones
        // count as lit all the same.
        EXPECT_EQ(fresh.Preview().CurrentColor(zone), 0u) << "transparent until a load";
        EXPECT_TRUE(fresh.Preview().IsLit(zone));
    }
}

TEST_F(LightingPage, DefaultProfileShowsOnSolidAndItsColour) {
    EXPECT_EQ(Selected(Page::kZoneSwitchIds), std::vector<int>{0});
    EXPECT_EQ(Selected(Page::kEffectIds), std::vector<int>{0});
    EXPECT_FALSE(ZoneControlsShown());
    for (const Preview::Zone zone : {Preview::Wheel, Preview::Logo}) {
        EXPECT_TRUE(preview().IsLit(zone));
        EXPECT_EQ(preview().CurrentColor(zone), kDefaultArgb);
    }
    EXPECT_EQ(Shown(), kDefaultEntries);
}

// The base class comes first in aggregate initialization, so each case below starts with its name,
// followed by the values of the derived struct.
struct PlaceCase : NamedCase {
    int id;
    QRect rect;
};

class LightingPlaces : public LightingPage, public testing::WithParamInterface<PlaceCase> {};

TEST_P(LightingPlaces, ControlSitsWhereTheArtworkHasIt) {
    // The rectangle matters beyond layout: a control's picture is cut from the skin at this same
    // geometry, so a moved control would show the wrong piece of artwork.
    EXPECT_EQ(Get(GetParam().id).geometry(), GetParam().rect);
}

// The grid's steps are not even: the two columns from 550 to 605 span 55 pixels, an odd number.
// Positions are therefore spelled out here and not computed from a fixed step.
INSTANTIATE_TEST_SUITE_P(
    Controls, LightingPlaces,
    testing::Values(PlaceCase{"On", kOn, {46, 68, 154, 20}},
                    PlaceCase{"Select", kSelect, {46, 108, 82, 21}},
                    PlaceCase{"LogoBox", kLogoBox, {106, 164, 108, 19}},
                    PlaceCase{"LogoColourButton", kLogoButton, {73, 166, 17, 16}},
                    PlaceCase{"Breathing", kBreathing, {46, 323, 81, 20}},
                    PlaceCase{"SolidColor", Page::kSolidColorId, {544, 87, 86, 20}},
                    PlaceCase{"GridFirst", Page::kGridIds.front(), {550, 118, 22, 22}},
                    PlaceCase{"GridRow2Column3", 1046, {605, 145, 22, 22}},
                    PlaceCase{"GridLast", Page::kGridIds.back(), {661, 202, 22, 22}},
                    PlaceCase{"GreenEntry", Page::kComponentIds[1], {599, 266, 37, 15}},
                    PlaceCase{"Preview", Page::kPreviewId, {270, 28, 190, 323}}),
    CaseName{});

struct ZoneCase : NamedCase {
    std::vector<int> clicks;
    // Position in kZoneSwitchIds: 0 for on, 1 for off, 2 for select.
    int selected; // of the zone switch
    bool zoneControls;
    bool wheelLit;
    bool logoLit;
    // Off is 0 and on is 15. Select stores 16 plus 1 for a checked wheel and 8 for a checked logo,
    // so both checked give 16 + 1 + 8 = 25.
    std::uint32_t ledMode;
};

class LightingZones : public LightingPage, public testing::WithParamInterface<ZoneCase> {};

TEST_P(LightingZones, SwitchAndChecksLightTheZonesAndStoreTheMode) {
    const ZoneCase& c = GetParam();
    Click(c.clicks);
    EXPECT_EQ(Selected(Page::kZoneSwitchIds), std::vector<int>{c.selected});
    EXPECT_EQ(ZoneControlsShown(), c.zoneControls);
    EXPECT_EQ(preview().IsLit(Preview::Wheel), c.wheelLit);
    EXPECT_EQ(preview().IsLit(Preview::Logo), c.logoLit);
    EXPECT_EQ(Stored().ledMode, c.ledMode);
}

// Select with no box checked stores 16, not 0, so it stays distinct from off. Entering select
// starts with both boxes clear, and pressing it again clears them: with the logo checked, 24 falls
// back to 16. Going back to on lights both zones whatever was checked.
INSTANTIATE_TEST_SUITE_P(
    Clicks, LightingZones,
    testing::Values(
        ZoneCase{"Off", {kOff}, 1, false, false, false, 0},
        ZoneCase{"OffThenOn", {kOff, kOn}, 0, false, true, true, 15},
        ZoneCase{"SelectNeither", {kSelect}, 2, true, false, false, 16},
        ZoneCase{"SelectWheel", {kSelect, kWheelBox}, 2, true, true, false, 17},
        ZoneCase{"SelectLogo", {kSelect, kLogoBox}, 2, true, false, true, 24},
        ZoneCase{"SelectBoth", {kSelect, kWheelBox, kLogoBox}, 2, true, true, true, 25},
        ZoneCase{"UncheckAgain", {kSelect, kWheelBox, kWheelBox}, 2, true, false, false, 16},
        ZoneCase{
            "SelectAgainClearsChecks", {kSelect, kLogoBox, kSelect}, 2, true, false, false, 16},
        ZoneCase{"SelectThenOn", {kSelect, kWheelBox, kOn}, 0, false, true, true, 15}),
    CaseName{});

struct LoadCase : NamedCase {
    std::uint32_t ledMode;
    // The effect's number, 1 to 4 in button order, plus 16 when the colour shifts: 17 is solid and
    // shifting.
    std::uint32_t ledEffect;
    // Empty when the loaded mode is unknown and no switch button may be selected.
    std::vector<int> zoneSwitch; // selected
    // Checked and lit are separate: mode 15 lights both zones while both boxes stay clear, because
    // the boxes count only under select.
    bool wheelChecked;
    bool logoChecked;
    bool wheelLit;
    bool logoLit;
    std::vector<int> effect; // selected
    bool shifting;
    // Which colour the entries show depends on the mode: the logo's when all is on or the logo is
    // chosen, the wheel's when it alone is chosen, black when none is. After off or an unknown
    // mode they keep what they showed before.
    Entries entries;
    // Differs from the loaded value only where the page cannot represent it: 31 becomes 25 and 7
    // becomes 0.
    std::uint32_t storedMode;
    std::uint32_t storedEffect;
};

class LightingLoad : public LightingPage, public testing::WithParamInterface<LoadCase> {};

TEST_P(LightingLoad, LoadShowsTheRecordAndStoreWritesItBack) {
    const LoadCase& c = GetParam();
    Profile profile;
    profile.ledMode = c.ledMode;
    profile.ledEffect = c.ledEffect;
    // Wheel and logo get different colours, and all six components differ, so a swapped zone or
    // channel shows up in the checks.
    profile.color1 = MakeColorRef(10, 20, 30);
    profile.color4 = MakeColorRef(40, 50, 60);
    page.LoadProfile(profile);

    EXPECT_EQ(Selected(Page::kZoneSwitchIds), c.zoneSwitch);
    // The boxes and colour buttons belong to select, position 2 of the switch, and must be hidden
    // in each other state.
    EXPECT_EQ(ZoneControlsShown(), c.zoneSwitch == std::vector<int>{2});
    EXPECT_EQ(Box(kWheelBox).IsChecked(), c.wheelChecked);
    EXPECT_EQ(Box(kLogoBox).IsChecked(), c.logoChecked);
    EXPECT_EQ(preview().IsLit(Preview::Wheel), c.wheelLit);
    EXPECT_EQ(preview().IsLit(Preview::Logo), c.logoLit);
    EXPECT_EQ(Selected(Page::kEffectIds), c.effect);
    // An unknown effect leaves the preview's as it was (steady, from the default profile).
    const int effect = c.effect.empty() ? Preview::Steady : c.effect.front();
    EXPECT_EQ(preview().CurrentEffect(), effect);
    EXPECT_EQ(Button(Page::kColorShiftId).IsSelected(), c.shifting);
    EXPECT_EQ(Button(Page::kSolidColorId).IsSelected(), !c.shifting);
    EXPECT_EQ(preview().Cycling(), c.shifting);
    // One cell stands for the whole grid here; the colour shift test goes through all of them.
    EXPECT_EQ(Button(Page::kGridIds[7]).isEnabled(), !c.shifting);
    EXPECT_EQ(Shown(), c.entries);
    EXPECT_EQ(preview().CurrentColor(Preview::Wheel), qRgb(10, 20, 30));
    EXPECT_EQ(preview().SavedColor(Preview::Logo), qRgb(40, 50, 60));

    if (c.shifting) {
        preview().ColorShiftTick(); // the shown colour moves; the stored one does not
    }
    // A fresh record, not the loaded one, so a field that the page failed to write would show its
    // default instead of the expected value.
    Profile stored;
    page.StoreProfile(stored);
    EXPECT_EQ(stored.ledMode, c.storedMode);
    EXPECT_EQ(stored.ledEffect, c.storedEffect);
    EXPECT_EQ(stored.color1, profile.color1);
    EXPECT_EQ(stored.color4, profile.color4);
    EXPECT_EQ(stored.color2, Profile::kDefaultColor) << "not the page's";
}

const Entries kWheelEntries{"10", "20", "30"};
const Entries kLogoEntries{"40", "50", "60"};

// Mode 31 is 16 + 15 and asks for zones the page has no boxes for; only 1 and 8 survive, hence 25.
// Effect 25 is 16 + 9: 9 is no known effect and is dropped, but the shift is kept, so 16 is
// stored. Mode 7 selects no switch button and stores 0, although the preview still shows both
// zones lit.
INSTANTIATE_TEST_SUITE_P(
    Records, LightingLoad,
    testing::Values(
        LoadCase{"AllOn", 15, 1, {0}, false, false, true, true, {0}, false, kLogoEntries, 15, 1},
        LoadCase{"AllOffBlinking",
                 0,
                 2,
                 {1},
                 false,
                 false,
                 false,
                 false,
                 {1},
                 false,
                 kDefaultEntries,
                 0,
                 2},
        LoadCase{"WheelChosenPulsating",
                 17,
                 3,
                 {2},
                 true,
                 false,
                 true,
                 false,
                 {2},
                 false,
                 kWheelEntries,
                 17,
                 3},
        LoadCase{"LogoChosenBreathing",
                 24,
                 4,
                 {2},
                 false,
                 true,
                 false,
                 true,
                 {3},
                 false,
                 kLogoEntries,
                 24,
                 4},
        LoadCase{"BothChosenShifting",
                 25,
                 17,
                 {2},
                 true,
                 true,
                 true,
                 true,
                 {0},
                 true,
                 kLogoEntries,
                 25,
                 17},
        LoadCase{"NoZoneChosen",
                 16,
                 1,
                 {2},
                 false,
                 false,
                 false,
                 false,
                 {0},
                 false,
                 {"0", "0", "0"},
                 16,
                 1},
        LoadCase{"UnofferedZoneBitsDropped",
                 31,
                 1,
                 {2},
                 true,
                 true,
                 true,
                 true,
                 {0},
                 false,
                 kLogoEntries,
                 25,
                 1},
        LoadCase{"UnknownModeStoresOff",
                 7,
                 1,
                 {},
                 false,
                 false,
                 true,
                 true,
                 {0},
                 false,
                 kDefaultEntries,
                 0,
                 1},
        LoadCase{"UnknownEffectStoresNone",
                 15,
                 9,
                 {0},
                 false,
                 false,
                 true,
                 true,
                 {},
                 false,
                 kLogoEntries,
                 15,
                 0},
        LoadCase{"UnknownEffectKeepsShifting",
                 15,
                 25,
                 {0},
                 false,
                 false,
                 true,
                 true,
                 {},
                 true,
                 kLogoEntries,
                 15,
                 16},
        LoadCase{"ShiftingWithoutEffect",
                 0,
                 16,
                 {1},
                 false,
                 false,
                 false,
                 false,
                 {},
                 true,
                 kDefaultEntries,
                 0,
                 16}),
    CaseName{});

struct PassOnCase : NamedCase {
    std::uint32_t ledMode;
    QRgb wheel; // after the check
    QRgb logo;
};

class LightingLoadedEntries : public LightingPage,
                              public testing::WithParamInterface<PassOnCase> {};

// The entries show one zone's colour after a load; the next check gives it to the lit zones.
TEST_P(LightingLoadedEntries, NextCheckPassesTheShownColourOn) {
    const PassOnCase& c = GetParam();
    Profile profile;
    profile.ledMode = c.ledMode;
    profile.color1 = MakeColorRef(10, 20, 30);
    profile.color4 = MakeColorRef(40, 50, 60);
    page.LoadProfile(profile);
    // Called directly, so the outcome does not depend on a timer. With all on, the entries show
    // the logo's 40, 50, 60 and this check gives that colour to the wheel too, so even the stored
    // color1 changes.
    page.CheckComponents();
    EXPECT_EQ(preview().CurrentColor(Preview::Wheel), c.wheel);
    EXPECT_EQ(preview().CurrentColor(Preview::Logo), c.logo);
    const Profile stored = Stored();
    EXPECT_EQ(Argb(stored.color1), c.wheel);
    EXPECT_EQ(Argb(stored.color4), c.logo);
}

// With only the wheel chosen, the entries already show the wheel's own colour, so the check
// changes nothing. With none chosen they show 0, 0, 0, but no zone is lit to take it.
INSTANTIATE_TEST_SUITE_P(
    Modes, LightingLoadedEntries,
    testing::Values(PassOnCase{"AllOn", 15, qRgb(40, 50, 60), qRgb(40, 50, 60)},
                    PassOnCase{"BothChosen", 25, qRgb(40, 50, 60), qRgb(40, 50, 60)},
                    PassOnCase{"WheelChosen", 17, qRgb(10, 20, 30), qRgb(40, 50, 60)},
                    PassOnCase{"NoneChosen", 16, qRgb(10, 20, 30), qRgb(40, 50, 60)},
                    // With the zones off the entries colour nothing.
                    PassOnCase{"AllOff", 0, qRgb(10, 20, 30), qRgb(40, 50, 60)}),
    CaseName{});

struct EntryCase : NamedCase {
    QString typed;
    QString shown; // after one check
    // Whether the check rewrote the text. Letters refused while typing do not count, since the
    // check then finds a valid text.
    bool corrected;
};

class LightingEntry : public LightingPage, public testing::WithParamInterface<EntryCase> {};

TEST_P(LightingEntry, CheckCutsTheTextAndPassesTheColourOn) {
    const EntryCase& c = GetParam();
    // Only red is typed; green and blue keep the default's 255 and 0, which the expected colour
    // below relies on.
    Type(0, c.typed);
    page.CheckComponents();
    EXPECT_EQ(Entry(0).text(), c.shown);
    if (c.corrected) {
        // The cursor ends behind the third digit, so typing can go on: a 5 after "234" makes
        // "2345", which the next check cuts to "345".
        EXPECT_EQ(Entry(0).cursorPosition(), 3);
    }
    // toInt() gives 0 for an empty text, which matches the rule that an empty entry counts as zero
    // while staying empty.
    const QRgb expected = qRgb(c.shown.toInt(), 255, 0);
    EXPECT_EQ(preview().CurrentColor(Preview::Wheel), expected);
    EXPECT_EQ(preview().CurrentColor(Preview::Logo), expected);
}

// The cut comes before the cap: "1234" becomes "234", where capping first would give "255". "2999"
// needs both steps, first "999" and then "255".
INSTANTIATE_TEST_SUITE_P(
    Texts, LightingEntry,
    testing::Values(EntryCase{"FourDigitsKeepTheLastThree", "1234", "234", true},
                    EntryCase{"AboveTheRangeBecomesTheMaximum", "300", "255", true},
                    EntryCase{"CutThenCapped", "2999", "255", true},
                    EntryCase{"InRange", "42", "42", false},
                    EntryCase{"LettersAreRefused", "4x2", "42", false},
                    EntryCase{"EmptyCountsAsZero", "", "", false}),
    CaseName{});

struct TypingCase : NamedCase {
    std::vector<int> clicks;
    bool wheel; // takes the typed colour
    bool logo;
    // A zone has a current colour, which is shown, and a saved one, which comes back when shifting
    // ends. Typing under on changes only the first; under select it changes both for the checked
    // zones.
    bool saved; // the saved colours too
};

class LightingTyping : public LightingPage, public testing::WithParamInterface<TypingCase> {};

TEST_P(LightingTyping, TypedColourGoesToTheZonesTheSwitchNames) {
    const TypingCase& c = GetParam();
    Click(c.clicks);
    Type(0, "10");
    Type(1, "20");
    Type(2, "30");
    page.CheckComponents();
    const QRgb typed = qRgb(10, 20, 30);
    for (const auto& [zone, changes] :
         {std::pair{Preview::Wheel, c.wheel}, std::pair{Preview::Logo, c.logo}}) {
        // A zone the switch does not name must keep the default colour, so the test also catches a
        // colour that spreads too far.
        EXPECT_EQ(preview().CurrentColor(zone), changes ? typed : kDefaultArgb) << zone;
        EXPECT_EQ(preview().SavedColor(zone), changes && c.saved ? typed : kDefaultArgb) << zone;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, LightingTyping,
    testing::Values(TypingCase{"AllOnShownColoursOnly", {}, true, true, false},
                    TypingCase{"AllOffNothing", {kOff}, false, false, false},
                    TypingCase{"LogoChosen", {kSelect, kLogoBox}, false, true, true},
                    TypingCase{"WheelChosen", {kSelect, kWheelBox}, true, false, true},
                    TypingCase{"BothChosen", {kSelect, kWheelBox, kLogoBox}, true, true, true},
                    TypingCase{"NoneChosen", {kSelect}, false, false, false}),
    CaseName{});

TEST_F(LightingPage, GridColoursBothZonesAndTheEntriesWhateverIsChosen) {
    // Only the logo is chosen, yet each grid click must colour the wheel as well; here the grid
    // differs from the typed entries.
    Click({kSelect, kLogoBox});
    for (std::size_t i = 0; i < Page::kGridIds.size(); ++i) {
        Click({Page::kGridIds[i]});
        // Cell i of the grid and swatch i of the colour panel share a colour, so the two lists
        // must keep the same order.
        const ColorRef colour = kColorPanelSwatches[i].color;
        const QColor rgb = ColorFromColorRef(colour);
        EXPECT_EQ(preview().CurrentColor(Preview::Wheel), rgb.rgb()) << i;
        EXPECT_EQ(preview().CurrentColor(Preview::Logo), rgb.rgb()) << i;
        // The grid changes the current colour only. The saved one stays at the default, and the
        // stored profile below still gets the grid's colour, because with a fixed colour the
        // current one is stored.
        EXPECT_EQ(preview().SavedColor(Preview::Wheel), kDefaultArgb) << i;
        EXPECT_EQ(Shown(), (Entries{QString::number(rgb.red()), QString::number(rgb.green()),
                                    QString::number(rgb.blue())}))
            << i;
        const Profile stored = Stored();
        EXPECT_EQ(stored.color1, colour) << i;
        EXPECT_EQ(stored.color4, colour) << i;
    }
}

TEST_F(LightingPage, ColourShiftStoresAndThenShowsTheColoursFromBeforeIt) {
    Profile profile;
    profile.color1 = MakeColorRef(10, 20, 30);
    profile.color4 = MakeColorRef(40, 50, 60);
    page.LoadProfile(profile);
    // Starting the shift saves both current colours. While it runs, the profile is filled from the
    // saved ones, since the current ones keep moving.
    Click({Page::kColorShiftId});
    EXPECT_EQ(Selected(std::array{Page::kColorShiftId, Page::kSolidColorId}), std::vector<int>{0});
    EXPECT_TRUE(preview().Cycling());
    for (const int id : Page::kGridIds) {
        EXPECT_FALSE(Button(id).isEnabled()) << id;
    }
    preview().ColorShiftTick();
    preview().ColorShiftTick();
    // Guards the rest of the test: had the ticks not moved the colour, finding the old one in the
    // profile would prove nothing.
    ASSERT_NE(preview().CurrentColor(Preview::Wheel), qRgb(10, 20, 30));

    const Profile cycling = Stored();
    EXPECT_EQ(cycling.ledEffect, 1u + 16u);
    EXPECT_EQ(cycling.color1, profile.color1);
    EXPECT_EQ(cycling.color4, profile.color4);

    Click({Page::kSolidColorId});
    EXPECT_EQ(Selected(std::array{Page::kColorShiftId, Page::kSolidColorId}), std::vector<int>{1});
    EXPECT_FALSE(preview().Cycling());
    EXPECT_TRUE(Button(Page::kGridIds[0]).isEnabled());
    // Back on a fixed colour, each zone takes its own saved colour again, and the ticks leave no
    // trace.
    EXPECT_EQ(preview().CurrentColor(Preview::Wheel), qRgb(10, 20, 30));
    EXPECT_EQ(preview().CurrentColor(Preview::Logo), qRgb(40, 50, 60));
    EXPECT_EQ(Stored().ledEffect, 1u);
}

TEST_F(LightingPage, ChoosingTheColourModeAlreadyChosenLosesNoColour) {
    // A grid colour with the colour fixed is shown, not saved: "Solid Color" again keeps it.
    Click({Page::kGridIds[13], Page::kSolidColorId});
    const QRgb blue = qRgb(0, 0, 255);
    EXPECT_EQ(preview().CurrentColor(Preview::Wheel), blue);
    // The saved colour is still the default at this point. A second press that restored it would
    // store 201, 255, 0 here instead of blue.
    EXPECT_EQ(Stored().color1, MakeColorRef(0, 0, 255));

    // "Color Shift" again while shifting keeps the colours saved when the shift began.
    Click({Page::kColorShiftId});
    // After this tick the shown colour is no longer blue, so if the second press saved again, blue
    // would be lost for good.
    preview().ColorShiftTick();
    Click({Page::kColorShiftId});
    preview().ColorShiftTick();
    EXPECT_EQ(Stored().color4, MakeColorRef(0, 0, 255));
    Click({Page::kSolidColorId});
    EXPECT_EQ(preview().CurrentColor(Preview::Logo), blue);
}

struct ColourButtonCase : NamedCase {
    std::vector<int> clicks;
    int button;
    Preview::Zone zone;
};

class LightingColourButton : public LightingPage,
                             public testing::WithParamInterface<ColourButtonCase> {};

TEST_P(LightingColourButton, PanelColourBecomesTheZonesCurrentAndSavedColour) {
    const ColourButtonCase& c = GetParam();
    page.show(); // the buttons get their panels with their pictures
    Click(c.clicks);
    auto& button = Get<CVixCbnColorButton>(c.button);
    // The panel exists only once the page has been shown; on a hidden page there would be nothing
    // to send the command from.
    ASSERT_NE(button.Panel(), nullptr);
    const ColorRef chosen = kColorPanelSwatches[12].color;
    // What the panel sends when its swatch is clicked.
    SendSysCommand(&button, ControlId(button.Panel()), chosen);

    const Preview::Zone other = c.zone == Preview::Wheel ? Preview::Logo : Preview::Wheel;
    EXPECT_EQ(preview().CurrentColor(c.zone), Argb(chosen));
    EXPECT_EQ(preview().SavedColor(c.zone), Argb(chosen));
    EXPECT_EQ(preview().CurrentColor(other), kDefaultArgb);
    // Unlike a click in the grid, a colour from a button's panel leaves the entries alone.
    EXPECT_EQ(Shown(), kDefaultEntries);
    const Profile stored = Stored();
    EXPECT_EQ(c.zone == Preview::Wheel ? stored.color1 : stored.color4, chosen);
}

// The wheel takes its colour although its box is unchecked, and the logo does so even after off
// has hidden its button. The colour buttons thus work on their zone whether it is lit or not.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LightingColourButton,
    testing::Values(ColourButtonCase{"Wheel", {kSelect}, kWheelButton, Preview::Wheel},
                    ColourButtonCase{"Logo", {kSelect, kLogoBox}, kLogoButton, Preview::Logo},
                    ColourButtonCase{"LogoWhileOff", {kSelect, kOff}, kLogoButton, Preview::Logo}),
    CaseName{});

struct EffectCase : NamedCase {
    int id;
    // Its value doubles as the button's position in kEffectIds; the stored number is one higher,
    // so breathing is position 3 and stored as 4.
    Preview::Effect effect;
    std::uint32_t ledEffect;
    int alpha; // after blinking went dark
};

class LightingEffect : public LightingPage, public testing::WithParamInterface<EffectCase> {};

// The page stays hidden, so only the ticks driven here move the animation.
TEST_P(LightingEffect, ButtonSelectsItsEffect) {
    const EffectCase& c = GetParam();
    Click({kBlinking});
    // The level is shared by the whole program: two ticks reach the dark half.
    for (int tick = 0; tick < 2 && qAlpha(preview().CurrentColor(Preview::Wheel)) != 0; ++tick) {
        // The loop looks before it ticks, because an earlier test may have left the level dark
        // already, and one more tick could light it again.
        preview().EffectTick();
    }
    // The loop watched the wheel and this asks the logo, so it also shows that both zones follow
    // one level.
    ASSERT_EQ(qAlpha(preview().CurrentColor(Preview::Logo)), 0);

    Click({c.id});
    EXPECT_EQ(Selected(Page::kEffectIds), std::vector<int>{static_cast<int>(c.effect)});
    EXPECT_EQ(preview().CurrentEffect(), c.effect);
    EXPECT_FALSE(preview().EffectTimerActive()) << "hidden";
    // Solid returns to full alpha at once. The other effects take over the dark level, so their
    // first picture is still transparent.
    EXPECT_EQ(qAlpha(preview().CurrentColor(Preview::Wheel)), c.alpha);
    EXPECT_EQ(qAlpha(preview().CurrentColor(Preview::Logo)), c.alpha);
    EXPECT_EQ(Stored().ledEffect, c.ledEffect);
    EXPECT_EQ(Stored().color1, Profile::kDefaultColor) << "the alpha is not stored";
}

INSTANTIATE_TEST_SUITE_P(
    Effects, LightingEffect,
    testing::Values(EffectCase{"SolidIsOpaqueAgain", kSolid, Preview::Steady, 1, 255},
                    EffectCase{"Blinking", kBlinking, Preview::Blinking, 2, 0},
                    EffectCase{"PulsatingGoesOnFromTheLevel", kPulsating, Preview::Pulsating, 3, 0},
                    EffectCase{"BreathingGoesOnFromTheLevel", kBreathing, Preview::Breathing, 4,
                               0}),
    CaseName{});

TEST_F(LightingPage, PreviewAnimatesOnlyWhileThePageIsShown) {
    // Both animations are chosen while the page is hidden; the choice is remembered, but neither
    // timer may start before the page is shown.
    Click({kBreathing, Page::kColorShiftId});
    EXPECT_FALSE(preview().EffectTimerActive());
    EXPECT_FALSE(preview().ColorShiftTimerActive());
    page.show();
    EXPECT_TRUE(preview().EffectTimerActive());
    EXPECT_TRUE(preview().ColorShiftTimerActive());
    page.hide();
    EXPECT_FALSE(preview().EffectTimerActive());
    EXPECT_FALSE(preview().ColorShiftTimerActive());
    page.show();
    // On a shown page it is the choice that stops the timers: solid ends the effect's, and the
    // fixed colour ends the shift's.
    Click({kSolid, Page::kSolidColorId});
    EXPECT_FALSE(preview().EffectTimerActive());
    EXPECT_FALSE(preview().ColorShiftTimerActive());
}

TEST_F(LightingPage, EntryChangedWhileHiddenIsCheckedOnceThenTheCheckRests) {
    ASSERT_FALSE(page.isVisible());
    page.CheckComponents(); // the default's entries, seen
    // The check has to come to rest first; otherwise finding it running after the load would not
    // show that the load restarted it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.ComponentCheckRunning(); }, kWait));

    Profile profile;
    profile.color1 = MakeColorRef(10, 20, 30);
    profile.color4 = MakeColorRef(40, 50, 60);
    page.LoadProfile(profile);
    EXPECT_TRUE(page.ComponentCheckRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.ComponentCheckRunning(); }, kWait));
    // As after a tick of a check that never stops.
    EXPECT_EQ(preview().CurrentColor(Preview::Wheel), qRgb(40, 50, 60));
    // The default mode has all zones on, so the entries show the logo's colour and the hidden
    // check gave it to the wheel: color1 now equals the loaded color4.
    EXPECT_EQ(Stored().color1, profile.color4);
}

TEST_F(LightingPage, CheckRunsWhileShownAndRestsWhenHidden) {
    page.show();
    EXPECT_TRUE(page.ComponentCheckRunning());
    Type(2, "300");
    // The test never calls the check itself here, so only the page's own timer can turn "300" into
    // "255".
    ASSERT_TRUE(QTest::qWaitFor([&] { return Entry(2).text() == "255"; }, kWait));
    EXPECT_TRUE(page.ComponentCheckRunning()) << "a tick on a shown page keeps it going";
    page.hide();
    // Hiding does not stop the check at once; it may run on until it finds nothing new, so the
    // test waits for that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.ComponentCheckRunning(); }, kWait));
    page.show();
    EXPECT_TRUE(page.ComponentCheckRunning());
}

struct EnterCase : NamedCase {
    int target; // control with the key; 0 for the page itself
    int key;
    // When false, the lookup below returns null and Enter must change nothing.
    bool hasCurrent; // the main window has a current profile
    bool stores;
};

class LightingEnter : public LightingPage, public testing::WithParamInterface<EnterCase> {};

TEST_P(LightingEnter, EnterStoresThePageIntoTheCurrentProfile) {
    const EnterCase& c = GetParam();
    Profile current;
    // A value the page does not store for the switch set below, so finding 99 afterwards means
    // nothing was written.
    current.ledMode = 99;
    page.SetCurrentProfile([&] { return c.hasCurrent ? &current : nullptr; });
    // Off stores mode 0 and breathing stores effect 4, both different from what the record holds,
    // so a store is visible in each field.
    Click({kOff, kBreathing});
    QWidget* target = c.target == 0 ? &page : &Get(c.target);
    QTest::keyClick(target, static_cast<Qt::Key>(c.key));
    EXPECT_EQ(current.ledMode, c.stores ? 0u : 99u);
    EXPECT_EQ(current.ledEffect, c.stores ? 4u : 1u);
}

// The key must reach the page from an entry or a button as well, and both Enter keys count, while
// another key such as Space stores nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, LightingEnter,
    testing::Values(EnterCase{"OnThePage", 0, Qt::Key_Return, true, true},
                    EnterCase{"InAnEntry", Page::kComponentIds[1], Qt::Key_Return, true, true},
                    EnterCase{"KeypadEnter", Page::kComponentIds[0], Qt::Key_Enter, true, true},
                    EnterCase{"OnAButton", kSolid, Qt::Key_Enter, true, true},
                    EnterCase{"NoCurrentProfile", 0, Qt::Key_Return, false, false},
                    EnterCase{"AnotherKey", 0, Qt::Key_Space, true, false}),
    CaseName{});

struct FocusCase : NamedCase {
    int id;       // clicked control, 0 for the page background
    bool toEntry; // the clicked entry keeps the focus
};

class LightingFocus : public LightingPage, public testing::WithParamInterface<FocusCase> {};

TEST_P(LightingFocus, ClickBesideTheEntriesFocusesThePage) {
    const FocusCase& c = GetParam();
    page.show();
    page.activateWindow();
    // Qt reports a focus widget only for the active window, so the clicks have to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // The focus starts in the middle entry, so each case has to move it, either to the page or to
    // the other entry.
    QTest::mouseClick(&Entry(1), Qt::LeftButton);
    ASSERT_TRUE(Entry(1).hasFocus());

    QWidget* clicked = c.id == 0 ? &page : &Get(c.id);
    // A null point makes QTest click the middle of the control. The page gets a point near its
    // corner, away from the controls placed above.
    QTest::mouseClick(clicked, Qt::LeftButton, {}, c.id == 0 ? QPoint(5, 5) : QPoint());
    EXPECT_EQ(QApplication::focusWidget(), c.toEntry ? clicked : &page);
}

INSTANTIATE_TEST_SUITE_P(Clicks, LightingFocus,
                         testing::Values(FocusCase{"Background", 0, false},
                                         FocusCase{"Button", kPulsating, false},
                                         FocusCase{"Preview", Page::kPreviewId, false},
                                         FocusCase{"OtherEntry", Page::kComponentIds[2], true}),
                         CaseName{});

TEST_F(LightingPage, PicturesAreCutWhenThePageIsFirstShown) {
    Profile shifting;
    shifting.ledEffect = 1 + 16; // the grid is disabled before the page is shown
    page.LoadProfile(shifting);
    // Cutting is left until the first show, so before it the optional pictures hold nothing.
    EXPECT_FALSE(Button(kOn).Pictures().normal.has_value());
    EXPECT_FALSE(preview().Picture().has_value());

    page.show();
    Skin& skin = Skin::Instance();
    const QImage* background = skin.WholeSkin(SkinFamily::LightingBackground);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(page.BackgroundImage(), *background);
    // Cuts the expected picture anew from the skin at the control's own geometry, so the test
    // needs no stored images to compare with.
    const auto cut = [&](int state, const QWidget& control) {
        return skin.SkinPicture(SkinFamily::LightingPage, state, control.geometry());
    };
    EXPECT_EQ(Button(kOn).Pictures().normal, cut(SkinState::Normal, Button(kOn)));
    EXPECT_EQ(Button(kOn).Pictures().pressed, cut(SkinState::Pressed, Button(kOn)));
    EXPECT_EQ(Box(kLogoBox).Pictures().pressed, cut(SkinState::Pressed, Box(kLogoBox)));
    const CVixButton& cell = Button(Page::kGridIds[19]);
    // This cell was disabled by the loaded shift before any picture existed, so the first show has
    // to provide its disabled look as well.
    EXPECT_EQ(cell.Pictures().disabled, cut(SkinState::Disabled, cell));
    EXPECT_EQ(Entry(1).BackgroundImage(), cut(SkinState::Normal, Entry(1)));
    EXPECT_EQ(preview().Picture(), skin.SkinCopy(SkinFamily::MousePicture));
    const CColorPanel* panel = Get<CVixCbnColorButton>(kLogoButton).Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Picture(), skin.SkinCopy(SkinFamily::ColorPanel));
    EXPECT_FALSE(Button(kOn).Pictures().hover.has_value()) << "the hover look waits";

    // Adds the looks that the first show put off; calling it directly spares the test a wait.
    page.FinishPictures();
    EXPECT_EQ(Button(kOn).Pictures().hover, cut(SkinState::Hover, Button(kOn)));
    // A grid disabled later gets its disabled look then.
    Click({Page::kSolidColorId, Page::kColorShiftId});
    // The page was loaded shifting, so the clicks above first enable the grid again; only then
    // does choosing the shift disable it anew.
    EXPECT_EQ(Button(Page::kGridIds[0]).Pictures().disabled,
              cut(SkinState::Disabled, Button(Page::kGridIds[0])));
}

} // namespace
