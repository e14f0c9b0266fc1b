/*
 * Turns macros, and the list of their file paths, into stream bytes and back. Nothing in the data
 * names a field, so the writer and the reader must go through the same fields in the same order; a
 * change to one needs the other, and a change to an event record needs kEventRecordSize too.
 * Stored counts are only upper limits when reading: the bytes actually present decide where the
 * loops end.
 */
#include "macros/MacroFile.h"

#include "macros/MacroIds.h"

#include <algorithm>

namespace torvik {

namespace {

void WriteRect(DataStream& stream, const Rect32& rect) {
    stream.WriteU32(std::uint32_t(rect.left));
    stream.WriteU32(std::uint32_t(rect.top));
    stream.WriteU32(std::uint32_t(rect.right));
    stream.WriteU32(std::uint32_t(rect.bottom));
}

bool ReadClampedRect(DataStream& stream, Rect32& rect) {
    if (!stream.ReadRect(rect))
        return false;
    // A stored 20000000 comes back as 16777216, and a value within the limit is unchanged.
    for (std::int32_t* value : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        *value = std::clamp(*value, -kMaxMacroCoordinate, kMaxMacroCoordinate);
    return true;
}

// Called only with a whole record left, so every read succeeds.
CEventItem ReadEventRecord(DataStream& stream) {
    CEventItem item;
    stream.ReadU8(item.kind);
    stream.ReadU16(item.code);
    stream.ReadU8(item.state);
    stream.ReadI32(item.delay);
    ReadClampedRect(stream, item.rect);
    // Kept as stored; FirstSelected takes any non-zero value as selected.
    stream.ReadI32(item.selected);
    stream.ReadU32(item.serial);
    return item;
}

} // namespace

std::size_t MaxMacroListBytes(const std::string& folder) {
    constexpr std::size_t kMaxFileNameBytes = 255;
    // Both end ids are included, hence the + 1.
    constexpr std::size_t kMacroIds = kLastMacroId - kFirstMacroId + 1;
    // A UTF-8 path never has more UTF-16 units than bytes.
    return 4 + kMacroIds * (4 + 2 * (folder.size() + 1 + kMaxFileNameBytes));
}

DataStream WriteMacroFile(const CMacro& macro) {
    DataStream stream(
        std::int32_t(28 + 2 * macro.name.size() + kEventRecordSize * macro.events.size()));
    stream.WriteString(macro.name);
    stream.WriteU32(std::uint32_t(macro.id));
    WriteRect(stream, macro.viewRect);
    stream.WriteU32(std::uint32_t(macro.events.size()));
    for (const auto& event : macro.events) {
        stream.WriteU8(event.kind);
        stream.WriteU16(event.code);
        stream.WriteU8(event.state);
        stream.WriteU32(std::uint32_t(event.delay));
        WriteRect(stream, event.rect);
        stream.WriteU32(std::uint32_t(event.selected));
        stream.WriteU32(event.serial);
    }
    return stream;
}

bool ReadMacroFile(DataStream& stream, CMacro& macro) {
    // Cleared before the first read, so a failure leaves no old events, though name, id or
    // viewRect may already be replaced.
    macro.events.clear();
    std::int32_t count = 0;
    if (!stream.ReadString(macro.name) || !stream.ReadI32(macro.id) ||
        !ReadClampedRect(stream, macro.viewRect) || !stream.ReadI32(count))
        return false;
    // Also keeps a negative count from becoming a huge size in the reserve below.
    if (count <= 0)
        return true;
    // With 100 bytes left, whole is 3: a count of 1000000 reserves and reads three events, and the
    // last 4 bytes are ignored.
    const std::int32_t whole = stream.Remaining() / kEventRecordSize;
    macro.events.reserve(std::size_t(std::min(count, whole)));
    for (std::int32_t i = 0; i < count && stream.Remaining() >= kEventRecordSize; ++i)
        macro.events.push_back(ReadEventRecord(stream));
    return true;
}

DataStream BuildMacroList(const std::vector<std::string>& paths) {
    DataStream stream(1024);
    stream.WriteU32(std::uint32_t(paths.size()));
    for (const auto& path : paths)
        stream.WriteString(Utf8ToUtf16(path));
    return stream;
}

std::vector<std::string> ParseMacroList(DataStream& stream) {
    std::vector<std::string> paths;
    std::int32_t count = 0;
    // A list too short for its count looks the same to the caller as an empty one.
    if (!stream.ReadI32(count))
        return paths;
    std::u16string path;
    for (std::int32_t i = 0; i < count; ++i) {
        // Every entry must consume data, so a count beyond the data ends with the data.
        const std::int32_t before = stream.ReadPosition();
        if (!stream.ReadString(path) || stream.ReadPosition() == before)
            break;
        paths.push_back(Utf16ToUtf8(path));
    }
    return paths;
}

} // namespace torvik
