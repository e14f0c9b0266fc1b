#include "profiles/DataStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace torvik {

DataStream::DataStream(std::int32_t initialCapacity)
    : buffer_(static_cast<std::size_t>(std::max(initialCapacity, 0))) {}

DataStream::DataStream(std::vector<std::uint8_t> bytes)
    : buffer_(std::move(bytes)), length_(static_cast<std::int32_t>(buffer_.size())) {}

// Before writing n bytes the buffer grows by at least 1024 bytes, or by twice n for large writes.
std::uint8_t* DataStream::Reserve(std::int32_t n) {
    if (Capacity() - length_ < n) {
        buffer_.resize(static_cast<std::size_t>(Capacity()) + std::max(2 * n, 1024), 0);
    }
    std::uint8_t* out = buffer_.data() + length_;
    length_ += n;
    return out;
}

void DataStream::WriteU8(std::uint8_t value) {
    *Reserve(1) = value;
}

void DataStream::WriteU16(std::uint16_t value) {
    std::uint8_t* out = Reserve(2);
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

void DataStream::WriteU32(std::uint32_t value) {
    std::uint8_t* out = Reserve(4);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void DataStream::WriteString(const std::u16string& text) {
    WriteU32(static_cast<std::uint32_t>(text.size()));
    for (char16_t unit : text) {
        WriteU16(unit);
    }
}

void DataStream::WriteNumberText(std::int32_t value) {
    const std::string digits = std::to_string(value);
    WriteString(std::u16string(digits.begin(), digits.end()));
}

void DataStream::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) {
        std::memcpy(Reserve(static_cast<std::int32_t>(bytes.size())), bytes.data(), bytes.size());
    }
}

const std::uint8_t* DataStream::Take(std::int32_t n) {
    if (exhausted_ || n < 0 || length_ - readPosition_ < n) {
        exhausted_ = true;
        return nullptr;
    }
    const std::uint8_t* in = buffer_.data() + readPosition_;
    readPosition_ += n;
    return in;
}

bool DataStream::ReadU8(std::uint8_t& value) {
    const std::uint8_t* in = Take(1);
    if (in == nullptr) {
        return false;
    }
    value = in[0];
    return true;
}

bool DataStream::ReadU16(std::uint16_t& value) {
    const std::uint8_t* in = Take(2);
    if (in == nullptr) {
        return false;
    }
    value = static_cast<std::uint16_t>(in[0] | (in[1] << 8));
    return true;
}

bool DataStream::ReadU32(std::uint32_t& value) {
    const std::uint8_t* in = Take(4);
    if (in == nullptr) {
        return false;
    }
    value = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16 |
            std::uint32_t(in[3]) << 24;
    return true;
}

bool DataStream::ReadI16(std::int16_t& value) {
    std::uint16_t raw = 0;
    if (!ReadU16(raw)) {
        return false;
    }
    value = static_cast<std::int16_t>(raw);
    return true;
}

bool DataStream::ReadI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) {
        return false;
    }
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool DataStream::ReadString(std::u16string& text) {
    std::uint32_t count = 0;
    if (!ReadU32(count)) {
        return false;
    }
    if (count == 0 || (count & 0x80000000u) != 0) {
        text.clear();
        return true;
    }
    // The count is checked against the bytes left before anything is allocated.
    if (count > static_cast<std::uint32_t>(Remaining()) / 2) {
        exhausted_ = true;
        return false;
    }
    const std::uint8_t* in = Take(static_cast<std::int32_t>(count * 2));
    text.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        text[i] = static_cast<char16_t>(in[2 * i] | (in[2 * i + 1] << 8));
    }
    return true;
}

bool DataStream::ReadNumberText(std::int32_t& value) {
    std::u16string text;
    if (!ReadString(text)) {
        return false;
    }
    value = TextToLong(text);
    return true;
}

bool DataStream::ReadRect(Rect32& rect) {
    Rect32 read;
    if (!ReadI32(read.left) || !ReadI32(read.top) || !ReadI32(read.right) ||
        !ReadI32(read.bottom)) {
        return false;
    }
    rect = read;
    return true;
}

std::int32_t TextToLong(const std::u16string& text) {
    std::size_t i = 0;
    auto isBlank = [](char16_t c) {
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    };
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = std::min<long long>(value * 10 + (text[i] - u'0'), 1LL + INT32_MAX);
    }
    if (negative) {
        value = -value;
    }
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

FileResult ReadWholeFile(const std::string& path, std::size_t limit, DataStream& stream) {
    std::vector<std::uint8_t> bytes;
    const FileResult result = ReadDataFile(path, limit, bytes);
    if (result) {
        stream = DataStream(std::move(bytes));
    }
    return result;
}

FileResult WriteWholeFile(const std::string& path, const DataStream& stream) {
    return WriteDataFile(path, stream.Bytes());
}

} // namespace torvik
