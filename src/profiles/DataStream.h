#pragma once

#include "profiles/DataFile.h"
#include "profiles/TextEncoding.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace torvik {

struct Rect32 {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect32&) const = default;
};

// Growable byte buffer with the little-endian writers and readers of the profile and macro files.
//
// Readers never read past `Length()` and never allocate from a count they have not checked
// against the bytes that are left. A read that does not fit fails, leaves its output untouched
// and marks the stream exhausted, so every later read fails too: a file cut short keeps the
// values it has and leaves every later field as it was.
class DataStream {
public:
    explicit DataStream(std::int32_t initialCapacity = 0);
    explicit DataStream(std::vector<std::uint8_t> bytes); // length = capacity = bytes.size()
    virtual ~DataStream() = default;

    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    // u32 count of UTF-16 units, then the units; no terminator.
    void WriteString(const std::u16string& text);
    // The value as "%d" text, written as a string.
    void WriteNumberText(std::int32_t value);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    bool ReadU8(std::uint8_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadI16(std::int16_t& value);
    bool ReadI32(std::int32_t& value);
    // A count of 0 or with its top bit set reads as the empty string.
    bool ReadString(std::u16string& text);
    // A string converted like wtol: leading blanks, a sign, digits; 0 when there are none.
    bool ReadNumberText(std::int32_t& value);
    // Four u32 values in a row: left, top, right, bottom.
    bool ReadRect(Rect32& rect);

    std::int32_t Capacity() const { return static_cast<std::int32_t>(buffer_.size()); }
    std::int32_t Length() const { return length_; }
    std::int32_t ReadPosition() const { return readPosition_; }
    std::int32_t Remaining() const { return exhausted_ ? 0 : length_ - readPosition_; }
    bool Exhausted() const { return exhausted_; }
    // The written bytes (Length() of them).
    std::span<const std::uint8_t> Bytes() const { return {buffer_.data(), std::size_t(length_)}; }

private:
    std::uint8_t* Reserve(std::int32_t n);
    const std::uint8_t* Take(std::int32_t n);

    std::vector<std::uint8_t> buffer_; // size() is the capacity
    std::int32_t length_ = 0;
    std::int32_t readPosition_ = 0;
    bool exhausted_ = false;
};

// Converts text the way wtol does: leading white space, an optional sign, then decimal digits;
// 0 when there are none; clamped to the 32-bit range.
std::int32_t TextToLong(const std::u16string& text);

// Reads a whole data file of at most limit bytes into a stream (readPosition 0), through
// ReadDataFile: a pipe, a device or an oversized file is refused unread.
FileResult ReadWholeFile(const std::string& path, std::size_t limit, DataStream& stream);

// Writes the stream's bytes to path through WriteDataFile: the old file stays whole unless every
// new byte is on disk.
FileResult WriteWholeFile(const std::string& path, const DataStream& stream);

} // namespace torvik
