// The main window with the program's own pages: what the files hold goes through the pages and
// back unchanged, and into the mouse as the files' images.
#include "MainWindowFixture.h"
#include "device/ConfigImage.h"
#include "macros/MacroSet.h"
#include "pages/CMouseSettingsDlg.h"
#include "profiles/Folders.h"
#include "profiles/ProfileFile.h"
#include "skin/sliders/CColorButton.h"
#include "skin/sliders/CVixSliderCtrl.h"

#include <filesystem>

namespace torvik::test {
namespace {

using namespace ButtonFunction;

class RoundTripTest : public MainWindowTest {
protected:
    RoundTripTest() { realPages = true; }

    // A macro in the user's set, as a profile bound to it keeps it.
    ProfileMacro SaveMacro() {
        MacroSet macros;
        macros.SetFolder(MacroFolder());
        CMacro& burst = macros.SelectMacro(u"Burst", 16);
        AddEvent(burst, 1, 0x41, 0, 30, InsertMode::Append);
        AddEvent(burst, 1, 0x41, 1, 45, InsertMode::Append);
        EXPECT_TRUE(macros.SaveMacros());
        return *macros.CopyMacroForProfile(16);
    }

    std::string FileOf(int slot) const {
        return ProfileFolder() + "/Default" + std::to_string(slot + 1) + ".profile";
    }
};

// Five profiles whose values the pages can show as they are, each different.
std::array<Profile, kSlotCount> FiveProfiles(const ProfileMacro& burst) {
    std::array<Profile, kSlotCount> profiles;
    const std::uint16_t intervals[] = {8, 4, 2, 1, 3}; // 3: no box offered, kept as it is
    for (int slot = 0; slot < kSlotCount; ++slot) {
        Profile& p = profiles[slot];
        p = CreateProfileRecord(slot, ProfileFolder());
        p.name = u"Round " + std::u16string(1, char16_t(u'1' + slot));
        p.reportInterval = intervals[slot];
        p.doubleClickValue = static_cast<std::int16_t>(200 + 200 * slot);
        p.scrollLines = static_cast<std::int16_t>(slot + 1);
        p.accelerationOn = slot % 2;
        // Placeholders the page never shows keep whatever they hold.
        p.buttons[6] = {6, SingleKey, static_cast<std::int16_t>(0x30 + slot), Disabled};

        // Resolution steps on the sliders' grid; the Y row equals X unless set separately.
        p.separateXY = slot % 2;
        p.definedMode = (slot + 1) % 2;
        p.dpi1X = static_cast<std::int16_t>(400 + 50 * slot);
        p.dpi2X = static_cast<std::int16_t>(1600 + 800 * slot);
        p.dpi3X = static_cast<std::int16_t>(10000 - 1150 * slot);
        p.dpi1Y = p.separateXY != 0 ? static_cast<std::int16_t>(50 + 100 * slot) : p.dpi1X;
        p.dpi2Y = p.separateXY != 0 ? std::int16_t{2000} : p.dpi2X;
        p.dpi3Y = p.separateXY != 0 ? std::int16_t{9000} : p.dpi3X;
        p.pointerSpeed = static_cast<std::uint8_t>(1 + 2 * slot);
        p.liftOffDistance = static_cast<std::uint8_t>(32 - 7 * slot);
        p.surfaceQuality = static_cast<std::int16_t>(slot * 5 / 2);
        p.angleSnap = static_cast<std::uint8_t>(15 - 3 * slot);
        p.definedModeValue = static_cast<std::int8_t>(-30 + 15 * slot);
    }
    // Lighting: all zones, none, and the chosen ones; the colour entries show the logo colour (the
    // wheel's when only the wheel is chosen), so zones lit together share their colour.
    const std::uint32_t modes[] = {15, 0, 16 + 1, 16 + 8, 16 + 1 + 8};
    const std::uint32_t effects[] = {1, 2 + 16, 3, 4 + 16, 1};
    const ColorRef colors[][2] = {{MakeColorRef(255, 0, 0), MakeColorRef(255, 0, 0)},
                                  {MakeColorRef(1, 2, 3), MakeColorRef(200, 100, 50)},
                                  {MakeColorRef(0, 255, 255), MakeColorRef(80, 0, 255)},
                                  {MakeColorRef(9, 9, 9), MakeColorRef(255, 10, 10)},
                                  {MakeColorRef(60, 100, 255), MakeColorRef(60, 100, 255)}};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        profiles[slot].ledMode = modes[slot];
        profiles[slot].ledEffect = effects[slot];
        profiles[slot].color1 = colors[slot][0];
        profiles[slot].color4 = colors[slot][1];
    }
    profiles[0].buttons[1] = {1, SingleKey, 0x42, RightClick};
    profiles[0].buttons[2] = {2, Macro, 16, ScrollClick};
    profiles[0].macros[2] = burst;
    profiles[0].buttons[3] = {3, ScrollUp, 0x41, Forward}; // the key of an earlier choice stays
    profiles[1].buttons[0] = {0, RightClick, 0, LeftClick};
    profiles[1].buttons[1] = {1, LeftClick, 0, RightClick};
    profiles[1].buttons[5] = {5, SingleKey, 0xE2, DpiRoll}; // a key without a name
    profiles[2].buttons[4] = {4, Disabled, 0, Back};
    profiles[2].buttons[5] = {5, DpiUp, 0, DpiRoll};
    profiles[3].buttons[2] = {2, ProfileRoll, 0, ScrollClick};
    profiles[3].macros[2] = burst; // a copy from an earlier macro binding stays
    profiles[4].enabled = 0;
    profiles[4].buttons[3] = {3, SingleKey, 0xA0, Forward};
    profiles[4].buttons[4] = {4, DpiDown, 0, Back};
    return profiles;
}

TEST_F(RoundTripTest, SwitchingThroughAllProfilesAndApplyingChangesNoFile) {
    const ProfileMacro burst = SaveMacro();
    std::array<std::vector<std::uint8_t>, kSlotCount> files;
    for (const Profile& profile : FiveProfiles(burst)) {
        ASSERT_TRUE(SaveProfile(profile, profile.filePath));
        files[profile.slot] = ReadBytes(profile.filePath);
    }

    TestMainWindow& main = Open();
    for (const int shown : {1, 2, 3, 4, 0}) {
        SendCommand(&main, CRavoDlg::kFirstProfileButtonId + shown);
    }
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    FinishDeviceJobs();
    ASSERT_TRUE(warnings.empty()) << warnings[0];

    const VirtualMouse::Memory memory = mouse.GetMemory();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(ReadBytes(FileOf(slot)), files[slot]) << "Default" << slot + 1;
        Profile saved = CreateProfileRecord(slot, ProfileFolder());
        ASSERT_TRUE(LoadProfile(FileOf(slot), saved));
        EXPECT_EQ(memory.images[slot], BuildConfigImage(saved)) << "slot " << slot;
    }
}

TEST_F(RoundTripTest, PageEditsReachTheFileAndTheAccelerationLevelLastsOneRun) {
    TestMainWindow& main = Open();
    const PageDialog* page = main.Pages().PageAt(CRavoDlg::MousePage);
    auto* acceleration =
        dynamic_cast<CVixSliderCtrl*>(FindControl(page, CMouseSettingsDlg::kAccelerationId));
    ASSERT_NE(acceleration, nullptr);
    QTest::mouseClick(FindControl(page, CMouseSettingsDlg::kAccelerationEnableId), Qt::LeftButton);
    QTest::mouseClick(FindControl(page, CMouseSettingsDlg::kReportRateIds[0]), Qt::LeftButton);
    acceleration->SetPosition(3);
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    FinishDeviceJobs();
    EXPECT_EQ(main.CurrentProfile().accelerationLevel, 3);
    ASSERT_FALSE(pointerSettings.applied.empty());
    EXPECT_EQ(pointerSettings.applied.back(), ApplyWindowsMouseSettings(main.CurrentProfile()));

    Profile saved = CreateProfileRecord(0, ProfileFolder());
    ASSERT_TRUE(LoadProfile(FileOf(0), saved));
    EXPECT_EQ(saved.reportInterval, 8);
    EXPECT_EQ(saved.accelerationOn, 1u);

    // The level is not kept in the file: the next start shows level 1.
    window.reset();
    TestMainWindow& restarted = Open();
    acceleration = dynamic_cast<CVixSliderCtrl*>(FindControl(
        restarted.Pages().PageAt(CRavoDlg::MousePage), CMouseSettingsDlg::kAccelerationId));
    ASSERT_NE(acceleration, nullptr);
    EXPECT_EQ(acceleration->Position(), 1);
    EXPECT_TRUE(acceleration->isEnabled());
}

} // namespace
} // namespace torvik::test
