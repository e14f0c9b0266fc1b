/*
 * Turns a profile into the mouse's fixed-size configuration image and cuts that image into upload
 * reports. BuildConfigImage starts from zeros, writes the settings, then goes through the buttons
 * in order, filling a table slot for each and appending macro events to one shared area.
 * SentMacroEvents decides which events are sent, for both the builder and the count behind
 * ExceedsMacroEventLimit, so the two agree. The builder does not report a profile over that limit,
 * so a caller has to ask beforehand.
 */
#include "device/ConfigImage.h"

#include "device/KeyUsage.h"
#include "device/Windows1252.h"

#include <algorithm>
#include <cassert>
#include <span>

namespace torvik {

// BuildConfigImage fills one table slot for each of the kMouseButtonCount bindings, so the layout
// must have just as many in use.
static_assert(DeviceButton::UsedSlots == kMouseButtonCount);

namespace {

// Writes into the image; bytes past its end are dropped so that an over-limit profile cannot
// write outside it.
class ImageWriter {
public:
    // Keeps a reference, so the image must outlive the writer.
    explicit ImageWriter(ConfigImage& image) : image_(image) {}

    // The wider writes all end here, so the bound is checked byte by byte: a value lying across
    // the end of the image is written in part.
    void U8(std::size_t offset, std::uint8_t value) {
        if (offset < image_.size()) {
            image_[offset] = value;
        }
    }
    // Low byte first: 0x1234 is stored as 34 12. The wider writes build on this order.
    void U16(std::size_t offset, std::uint16_t value) {
        U8(offset, static_cast<std::uint8_t>(value));
        U8(offset + 1, static_cast<std::uint8_t>(value >> 8));
    }
    void U24(std::size_t offset, std::uint32_t value) {
        U16(offset, static_cast<std::uint16_t>(value));
        U8(offset + 2, static_cast<std::uint8_t>(value >> 16));
    }
    void U32(std::size_t offset, std::uint32_t value) {
        U16(offset, static_cast<std::uint16_t>(value));
        U16(offset + 2, static_cast<std::uint16_t>(value >> 16));
    }

private:
    ConfigImage& image_;
};

// The macro copy a macro button sends; none when the copy is of another macro than the one the
// binding names.
const ProfileMacro* SentMacro(const Profile& profile, const ButtonBinding& binding) {
    // An index past the profile's macros counts as no macro, just like a button with another
    // function.
    if (binding.function != ButtonFunction::Macro || binding.index >= profile.macros.size()) {
        return nullptr;
    }
    const ProfileMacro& macro = profile.macros[binding.index];
    // Points into the profile, so it is valid only while the profile's macros stay unchanged.
    return macro.id == binding.param ? &macro : nullptr;
}

// The events a macro button sends: the first 128 of its macro copy.
std::span<const CMacroEvent> SentMacroEvents(const Profile& profile, const ButtonBinding& binding) {
    const ProfileMacro* macro = SentMacro(profile, binding);
    if (macro == nullptr) {
        return {};
    }
    const std::size_t count =
        std::min(macro->events.size(), static_cast<std::size_t>(kMaxEventsPerMacro));
    return std::span(macro->events).first(count);
}

// The two bytes that say what a button does. Both stay zero for a function ToDeviceFunction does
// not know.
struct DeviceFunction {
    std::uint8_t kind = 0;
    std::uint8_t value = 0;
};

// Only the Macro case looks at macroEvents. They must be the events actually sent, not the whole
// macro: if the only release is event 129, it is cut off and the button gets kMacroWithoutRelease.
DeviceFunction ToDeviceFunction(const ButtonBinding& binding,
                                std::span<const CMacroEvent> macroEvents) {
    using namespace ButtonFunction;
    switch (binding.function) {
    case LeftClick:
        return {DeviceKind::Click, 0x01};
    case RightClick:
        return {DeviceKind::Click, 0x02};
    case ScrollClick:
        return {DeviceKind::Click, 0x04};
    case Forward:
        return {DeviceKind::Click, 0x10};
    case Back:
        return {DeviceKind::Click, 0x08};
    case DpiUp:
        return {DeviceKind::Dpi, 0xF0};
    case DpiDown:
        return {DeviceKind::Dpi, 0xF2};
    case DpiRoll:
        return {DeviceKind::Dpi, 0xF1};
    case ProfileRoll:
        return {DeviceKind::Profile, 0xF1};
    case ProfileUp:
        return {DeviceKind::Profile, 0xF0};
    case ProfileDown:
        return {DeviceKind::Profile, 0xF2};
    case ScrollUp:
        return {DeviceKind::Scroll, 0x01};
    case ScrollDown:
        return {DeviceKind::Scroll, 0xFF};
    case SingleKey: {
        const auto virtualKey = static_cast<std::uint16_t>(binding.param);
        return {DeviceKind::Key, static_cast<std::uint8_t>(VirtualKeyToHidUsage(virtualKey))};
    }
    case Macro: {
        // Also false for an empty span, so a macro button without events is marked as having no
        // release.
        const bool releases = std::ranges::any_of(macroEvents, [](const CMacroEvent& event) {
            return event.state == static_cast<std::uint8_t>(EventState::Release);
        });
        return {DeviceKind::Macro, releases ? std::uint8_t{0x00} : kMacroWithoutRelease};
    }
    case Disabled:
        return {DeviceKind::Disabled, 0x00};
    case DpiShift:
        return {DeviceKind::Dpi, 0xF3};
    default:
        return {};
    }
}

// Stops at the first zero byte or at MaxNameBytes. The rest of the field keeps the zeros the image
// started with, so nothing is written after a short name.
void WriteName(ImageWriter& out, const std::u16string& name) {
    const std::string bytes = ToWindows1252(name);
    for (std::size_t i = 0; i < bytes.size() && i < Image::MaxNameBytes && bytes[i] != '\0'; ++i) {
        out.U8(Image::Name + i, static_cast<std::uint8_t>(bytes[i]));
    }
}

void WriteLedEntries(ImageWriter& out, const Profile& profile) {
    // Entry order of the mouse: wheel zone, logo zone, then the zones of color2 and color3.
    struct Source {
        std::uint32_t color;
        std::uint32_t modeBit;
    };
    // The rows must stay in the order of Image::LedEntries. Bits 0 to 3 of ledMode belong to
    // color1 to color4, so a ledMode of 5 colours entries 0, 3, 4 and 5 and leaves 1 and 2 black.
    const Source sources[Image::LedEntryCount] = {
        {profile.color1, 1u << 0}, {profile.color4, 1u << 3}, {profile.color2, 1u << 1},
        {profile.color3, 1u << 2}, {profile.color3, 1u << 2}, {profile.color3, 1u << 2},
    };
    for (std::size_t i = 0; i < Image::LedEntryCount; ++i) {
        const std::size_t entry = Image::LedEntries[i];
        if ((profile.ledMode & sources[i].modeBit) != 0) {
            out.U24(entry, sources[i].color); // 0x00BBGGRR: red, green, blue
        }
        // Written for unlit entries too; only the colour depends on the mode bit.
        out.U8(entry + Image::LedEffect, static_cast<std::uint8_t>(profile.ledEffect));
    }
}

void WriteDpiBlocks(ImageWriter& out, const Profile& profile) {
    const std::int16_t steps[][2] = {{profile.dpi1X, profile.dpi1Y},
                                     {profile.dpi2X, profile.dpi2Y},
                                     {profile.dpi3X, profile.dpi3Y}};
    // The block count comes from the layout, so steps needs a row for each entry of
    // Image::DpiBlocks.
    for (std::size_t i = 0; i < std::size(Image::DpiBlocks); ++i) {
        const std::size_t block = Image::DpiBlocks[i];
        out.U8(block + Image::DpiSeparateXY, static_cast<std::uint8_t>(profile.separateXY));
        out.U16(block + Image::DpiX, static_cast<std::uint16_t>(steps[i][0]));
        // Y is written whether or not separateXY is set.
        out.U16(block + Image::DpiY, static_cast<std::uint16_t>(steps[i][1]));
    }
}

// Writes what lies outside the button table and the macro area. It relies on a zeroed image, since
// fields without a value are not cleared here.
void WriteSettings(ImageWriter& out, const Profile& profile) {
    out.U8(Image::Slot, profile.slot);
    WriteName(out, profile.name);
    out.U32(Image::SizeField, Image::Size);
    out.U8(Image::ReportInterval, static_cast<std::uint8_t>(profile.reportInterval));
    out.U8(Image::Enabled, static_cast<std::uint8_t>(profile.enabled));
    WriteLedEntries(out, profile);
    out.U8(Image::DpiLevel, profile.dpiLevelByte);
    WriteDpiBlocks(out, profile);
    // A distance above the maximum is lowered to it rather than refused.
    out.U8(Image::LiftOffDistance, std::min(profile.liftOffDistance, Image::MaxLiftOffDistance));
    out.U16(Image::AngleSnap, profile.angleSnap);
    out.U8(Image::FixedThree, Image::FixedThreeValue);
    out.U8(Image::DefinedMode, static_cast<std::uint8_t>(profile.definedMode));
    out.U8(Image::DefinedModeValue, static_cast<std::uint8_t>(profile.definedModeValue));
}

// Returns the position after the event.
std::size_t WriteMacroEvent(ImageWriter& out, std::size_t at, const CMacroEvent& event) {
    using namespace MacroEventLayout;
    out.U8(at + Kind, event.kind);
    out.U16(at + Code, VirtualKeyToHidUsage(event.code));
    out.U8(at + State, event.state);
    // A delay of 70000 is 0x011170 and is stored as 70 11 01.
    out.U24(at + Delay, static_cast<std::uint32_t>(event.delay)); // the high byte is dropped
    return at + Size;
}

} // namespace

// Counts per button, as the image holds a separate copy for each: a macro of 100 events on two
// buttons counts 200. One of 200 events on a single button counts only the 128 that are sent.
int SentMacroEventCount(const Profile& profile) {
    int count = 0;
    for (int k = 0; k < kMouseButtonCount; ++k) {
        count += static_cast<int>(SentMacroEvents(profile, profile.buttons[k]).size());
    }
    return count;
}

// Counts the same macros at full length, including events past the cut, so the 200 events that
// SentMacroEventCount takes as 128 stay 200 here.
int HeldMacroEventCount(const Profile& profile) {
    int count = 0;
    for (int k = 0; k < kMouseButtonCount; ++k) {
        if (const ProfileMacro* macro = SentMacro(profile, profile.buttons[k])) {
            count += static_cast<int>(macro->events.size());
        }
    }
    return count;
}

// Gives one entry per button, with the macro's full event count, so two buttons with the same long
// macro give two entries. Exactly kMaxEventsPerMacro events is not cut.
std::vector<CutMacro> CutMacros(const Profile& profile) {
    std::vector<CutMacro> cut;
    for (int k = 0; k < kMouseButtonCount; ++k) {
        const ProfileMacro* macro = SentMacro(profile, profile.buttons[k]);
        if (macro != nullptr &&
            macro->events.size() > static_cast<std::size_t>(kMaxEventsPerMacro)) {
            cut.push_back({macro->name, static_cast<int>(macro->events.size())});
        }
    }
    return cut;
}

// A profile exactly at the limit still passes.
bool ExceedsMacroEventLimit(const Profile& profile) {
    return SentMacroEventCount(profile) > kMaxSentMacroEvents;
}

ConfigImage BuildConfigImage(const Profile& profile) {
    // The zero fill matters: unlit colours, the ends of names and macros, and the unused slot
    // fields are never written.
    ConfigImage image{};
    ImageWriter out(image);
    WriteSettings(out, profile);

    // Next free byte for macro events, counted from the start of the image and carried over from
    // button to button.
    std::size_t macroPosition = Image::MacroArea;
    for (int k = 0; k < kMouseButtonCount; ++k) {
        const ButtonBinding& binding = profile.buttons[k];
        const std::span<const CMacroEvent> events = SentMacroEvents(profile, binding);
        const DeviceFunction function = ToDeviceFunction(binding, events);
        const std::size_t slot = Image::ButtonTable + k * DeviceButton::Size;
        out.U8(slot + DeviceButton::Kind, function.kind);
        out.U8(slot + DeviceButton::Value, function.value);
        out.U8(slot + DeviceButton::End, DeviceButton::EndValue);
        // Other kinds leave the slot's macro offset and count at zero.
        if (function.kind != DeviceKind::Macro) {
            continue;
        }
        // Must be written before the loop below moves macroPosition past this macro's events.
        out.U16(slot + DeviceButton::MacroOffset, static_cast<std::uint16_t>(macroPosition));
        out.U16(slot + DeviceButton::MacroCount, static_cast<std::uint16_t>(events.size()));
        for (const CMacroEvent& event : events) {
            macroPosition = WriteMacroEvent(out, macroPosition, event);
        }
        // One event's size stays empty between macros, so a macro of 3 events puts the next one 4
        // event sizes further on.
        macroPosition += MacroEventLayout::Size; // the zero terminator is already there
    }
    return image;
}

// Pages count from 0. The slot in the report comes from the argument and is not read from the
// image.
UploadReport BuildUploadReport(const ConfigImage& image, std::uint8_t slot, int page) {
    using namespace UploadReportLayout;
    // Release builds with NDEBUG drop this check, and subspan does not check the range itself, so
    // the caller must pass a valid page.
    assert(page >= 0 && page < PageCount);
    UploadReport report{};
    report[0] = Id;
    report[Command] = CommandValue;
    report[Slot] = slot;
    report[Page] = static_cast<std::uint8_t>(page);
    // Page 2 carries the bytes from 2 * PageSize up to, but not including, 3 * PageSize.
    const auto data = std::span(image).subspan(page * PageSize, PageSize);
    std::ranges::copy(data, report.begin() + Data);
    return report;
}

} // namespace torvik
