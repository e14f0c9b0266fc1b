/*
 * Turns a mouse's memory into a fixed-size block of bytes and back, and moves that block to and
 * from disk. Save runs Encode and hands the result to WriteDataFile; Load fetches the bytes with
 * ReadDataFile and lets Decode judge them. Failures come back as nullopt or false with a reason in
 * the error string, which stays untouched on success.
 */
#include "sim/SimStateFile.h"

#include "profiles/DataFile.h"

#include <algorithm>
#include <iterator>

namespace torvik::SimStateFile {

namespace {

constexpr std::size_t kVersionOffset = 8;
constexpr std::size_t kActiveSlotOffset = 10;

// The active slot and the zero byte after it close the header (10 + 2 = 12), so moving one without
// the other stops the build.
static_assert(kHeaderSize == kActiveSlotOffset + 2);
static_assert(std::tuple_size_v<decltype(VirtualMouse::Memory::images)> == kSlotCount);

} // namespace

std::vector<std::uint8_t> Encode(const VirtualMouse::Memory& memory) {
    std::vector<std::uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
    bytes.push_back(static_cast<std::uint8_t>(kVersion));
    // Low byte first whatever the host's byte order: version 1 is stored as 01 00.
    bytes.push_back(static_cast<std::uint8_t>(kVersion >> 8));
    bytes.push_back(memory.activeSlot);
    bytes.push_back(0);
    for (const ConfigImage& image : memory.images) {
        bytes.insert(bytes.end(), image.begin(), image.end());
    }
    return bytes;
}

std::optional<VirtualMouse::Memory> Decode(std::span<const std::uint8_t> bytes,
                                           std::string& error) {
    // The length test has to come first, because the comparison and the header reads below index
    // the span without further checks.
    if (bytes.size() < kHeaderSize ||
        !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
        error = "not a torvik-sim state file";
        return std::nullopt;
    }
    const unsigned version = bytes[kVersionOffset] | (bytes[kVersionOffset + 1] << 8);
    // Checked before the total size, so a file of another version is reported as such even when
    // its length differs too.
    if (version != kVersion) {
        error = "state file version " + std::to_string(version) + " is not supported";
        return std::nullopt;
    }
    if (bytes.size() != kSize) {
        error = "state file has " + std::to_string(bytes.size()) + " bytes instead of " +
                std::to_string(kSize);
        return std::nullopt;
    }
    VirtualMouse::Memory memory;
    memory.activeSlot = bytes[kActiveSlotOffset];
    // A slot of 5 or more would later index past the images.
    if (memory.activeSlot >= kSlotCount || bytes[kActiveSlotOffset + 1] != 0) {
        error = "state file has a bad header";
        return std::nullopt;
    }
    // The exact size check above guarantees five full images here; slot 2, for example, starts at
    // 12 + 2 * 2048 = 4108.
    auto image = bytes.begin() + kHeaderSize;
    for (ConfigImage& stored : memory.images) {
        std::copy_n(image, stored.size(), stored.begin());
        image += static_cast<std::ptrdiff_t>(stored.size());
    }
    return memory;
}

std::optional<VirtualMouse::Memory> Load(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (const FileResult read = ReadDataFile(path, kSize, bytes); !read) {
        error = "cannot read " + read.Describe(path);
        return std::nullopt;
    }
    std::optional<VirtualMouse::Memory> memory = Decode(bytes, error);
    // Decode sees only bytes, so the file name is put in front of its reason here.
    if (!memory) {
        error = path + ": " + error;
    }
    return memory;
}

bool Save(const std::string& path, const VirtualMouse::Memory& memory, std::string& error) {
    const std::vector<std::uint8_t> bytes = Encode(memory);
    if (const FileResult written = WriteDataFile(path, bytes); !written) {
        error = "cannot write " + written.Describe(path);
        return false;
    }
    return true;
}

} // namespace torvik::SimStateFile
