/*
 * Converts UTF-16 to single bytes in one pass: ToWindows1252 walks the code units, skips the first
 * half of a surrogate pair, and passes one unit per output byte to ToByte, which copies it, finds
 * it in a table or falls back to '?'.
 */
#include "device/Windows1252.h"

#include <cstdint>

namespace torvik {

namespace {

constexpr char kUnmapped = '?';

// Bytes 0x80..0x9F hold typographic characters instead of the C1 controls; five stay unassigned.
struct Typographic {
    char16_t character;
    std::uint8_t byte;
};

constexpr Typographic kTypographic[] = {
    {u'\u20AC', 0x80}, {u'\u201A', 0x82}, {u'\u0192', 0x83}, {u'\u201E', 0x84}, {u'\u2026', 0x85},
    {u'\u2020', 0x86}, {u'\u2021', 0x87}, {u'\u02C6', 0x88}, {u'\u2030', 0x89}, {u'\u0160', 0x8A},
    {u'\u2039', 0x8B}, {u'\u0152', 0x8C}, {u'\u017D', 0x8E}, {u'\u2018', 0x91}, {u'\u2019', 0x92},
    {u'\u201C', 0x93}, {u'\u201D', 0x94}, {u'\u2022', 0x95}, {u'\u2013', 0x96}, {u'\u2014', 0x97},
    {u'\u02DC', 0x98}, {u'\u2122', 0x99}, {u'\u0161', 0x9A}, {u'\u203A', 0x9B}, {u'\u0153', 0x9C},
    {u'\u017E', 0x9E}, {u'\u0178', 0x9F},
};

char ToByte(char16_t c) {
    // Here the byte equals the code unit: U+00E9 gives 0xE9. The C1 range between the two parts is
    // in neither this test nor the table, so U+0085 becomes '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (const Typographic& entry : kTypographic) {
        if (entry.character == c) {
            return static_cast<char>(entry.byte);
        }
    }
    return kUnmapped;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::string ToWindows1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // text[i] is now the low half, which no table entry matches.
            ++i; // a character beyond the BMP: one '?' for the pair
        }
        bytes.push_back(ToByte(text[i]));
    }
    return bytes;
}

} // namespace torvik
