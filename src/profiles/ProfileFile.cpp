#include "profiles/ProfileFile.h"

#include "profiles/Folders.h"

#include <algorithm>
#include <filesystem>

namespace torvik {

namespace {

constexpr std::int32_t kInitialFileCapacity = 1024;

void WriteMacro(DataStream& out, const ProfileMacro& macro) {
    out.WriteU32(static_cast<std::uint32_t>(macro.id));
    out.WriteString(macro.name);
    out.WriteU32(static_cast<std::uint32_t>(macro.events.size()));
    for (const CMacroEvent& event : macro.events) {
        out.WriteU8(event.kind);
        out.WriteU16(event.code);
        out.WriteU8(event.state);
        out.WriteU32(static_cast<std::uint32_t>(event.delay));
    }
}

// Reads one stored macro into an emptied copy; events are appended while the data holds them,
// so a count far beyond the file costs nothing.
void ReadMacro(DataStream& in, ProfileMacro& macro) {
    macro.Clear();
    std::int32_t count = 0;
    if (!in.ReadI32(macro.id) || !in.ReadString(macro.name) || !in.ReadI32(count)) {
        return;
    }
    constexpr std::int32_t kEventBytes = 8;
    macro.events.reserve(
        static_cast<std::size_t>(std::clamp(count, 0, in.Remaining() / kEventBytes)));
    for (std::int32_t i = 0; i < count; ++i) {
        CMacroEvent event;
        if (!in.ReadU8(event.kind) || !in.ReadU16(event.code) || !in.ReadU8(event.state) ||
            !in.ReadI32(event.delay)) {
            return;
        }
        macro.events.push_back(event);
    }
}

bool ReadColor(DataStream& in, std::uint32_t& color) {
    std::int32_t value = 0;
    if (!in.ReadNumberText(value)) {
        return false;
    }
    color = static_cast<std::uint32_t>(value);
    return true;
}

} // namespace

DataStream WriteProfileData(const Profile& p) {
    DataStream out(kInitialFileCapacity);
    out.WriteBytes(kProfileFileHeader);
    out.WriteString(p.name);
    out.WriteU32(p.enabled);
    out.WriteU16(p.reservedWord);
    out.WriteU16(p.reportInterval);
    out.WriteU16(static_cast<std::uint16_t>(p.doubleClickValue));
    out.WriteU16(static_cast<std::uint16_t>(p.scrollLines));
    out.WriteU32(p.scrollByLines);
    out.WriteU32(p.scrollByPage);
    out.WriteU32(p.accelerationOn);
    out.WriteU32(p.separateXY);
    out.WriteU32(p.definedMode);
    out.WriteU8(p.dpiLevelByte);
    for (std::int16_t dpi : {p.dpi1X, p.dpi1Y, p.dpi2X, p.dpi2Y, p.dpi3X, p.dpi3Y}) {
        out.WriteU16(static_cast<std::uint16_t>(dpi));
    }
    out.WriteU8(p.pointerSpeed);
    out.WriteU16(static_cast<std::uint16_t>(std::int16_t{p.definedModeValue}));
    out.WriteU8(p.angleSnap);
    out.WriteU8(p.liftOffDistance);
    out.WriteU16(static_cast<std::uint16_t>(p.surfaceQuality));
    for (std::uint32_t color : {p.color1, p.color2, p.color3, p.color4}) {
        out.WriteNumberText(static_cast<std::int32_t>(color));
    }
    out.WriteU32(p.ledMode);
    out.WriteU32(p.ledEffect);
    for (const ButtonBinding& binding : p.buttons) {
        out.WriteU8(binding.index);
        out.WriteU8(binding.function);
        out.WriteU16(static_cast<std::uint16_t>(binding.param));
    }
    for (const ProfileMacro& macro : p.macros) {
        WriteMacro(out, macro);
    }
    return out;
}

bool ParseProfile(DataStream& in, Profile& p) {
    std::array<std::uint8_t, 4> header{};
    for (std::uint8_t& byte : header) {
        in.ReadU8(byte);
    }
    if (header != kProfileFileHeader) {
        return false;
    }
    // Each read leaves its field alone once the data has run out, so the chain simply goes on.
    in.ReadString(p.name);
    in.ReadU32(p.enabled);
    in.ReadU16(p.reservedWord);
    in.ReadU16(p.reportInterval);
    in.ReadI16(p.doubleClickValue);
    in.ReadI16(p.scrollLines);
    in.ReadU32(p.scrollByLines);
    in.ReadU32(p.scrollByPage);
    in.ReadU32(p.accelerationOn);
    in.ReadU32(p.separateXY);
    in.ReadU32(p.definedMode);
    in.ReadU8(p.dpiLevelByte);
    for (std::int16_t* dpi : {&p.dpi1X, &p.dpi1Y, &p.dpi2X, &p.dpi2Y, &p.dpi3X, &p.dpi3Y}) {
        in.ReadI16(*dpi);
    }
    in.ReadU8(p.pointerSpeed);
    if (std::uint16_t wide = 0; in.ReadU16(wide)) {
        p.definedModeValue = static_cast<std::int8_t>(wide & 0xFF);
    }
    in.ReadU8(p.angleSnap);
    in.ReadU8(p.liftOffDistance);
    in.ReadI16(p.surfaceQuality);
    for (std::uint32_t* color : {&p.color1, &p.color2, &p.color3, &p.color4}) {
        ReadColor(in, *color);
    }
    in.ReadU32(p.ledMode);
    in.ReadU32(p.ledEffect);
    for (ButtonBinding& binding : p.buttons) {
        in.ReadU8(binding.index);
        in.ReadU8(binding.function);
        in.ReadI16(binding.param);
    }
    // A macro slot that the data still reaches is emptied before it is read.
    for (ProfileMacro& macro : p.macros) {
        if (in.Exhausted() || in.Remaining() == 0) {
            break;
        }
        ReadMacro(in, macro);
    }
    return true;
}

FileResult SaveProfile(const Profile& profile, const std::string& path) {
    return WriteWholeFile(path, WriteProfileData(profile));
}

FileResult LoadProfile(const std::string& path, Profile& profile) {
    DataStream data;
    FileResult result = ReadWholeFile(path, kMaxProfileFileBytes, data);
    if (result && !ParseProfile(data, profile)) {
        result = FileResult::Error(FileResult::Status::Failed, "not a profile file");
    }
    return result;
}

std::string ProposedExportPath(const Profile& profile, const std::string& programFolder) {
    return programFolder + "/Profiles/" + SafeFileName(profile.name) + "." + kProfileExtension;
}

std::string ExportFilePath(const std::string& chosenPath) {
    const std::string fileName = std::filesystem::path(chosenPath).filename().string();
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string::npos &&
        fileName.compare(dot + 1, std::string::npos, kProfileExtension) == 0) {
        return chosenPath;
    }
    return chosenPath + "." + kProfileExtension;
}

std::string ProposedImportPath(const std::string& programFolder) {
    return programFolder + "/Profiles/*." + std::string(kProfileExtension);
}

} // namespace torvik
