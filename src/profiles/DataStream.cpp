#include "profiles/DataStream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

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

bool ReadWholeFile(const std::string& path, DataStream& stream) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    char chunk[65536];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        // Our files are a few kilobytes; anything near the stream's 32-bit length is not ours.
        if (bytes.size() > static_cast<std::size_t>(INT32_MAX / 2)) {
            return false;
        }
    }
    if (file.bad()) {
        return false;
    }
    stream = DataStream(std::move(bytes));
    return true;
}

namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool WriteWholeFile(const std::string& path, const DataStream& stream) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code error;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            return false;
        }
    }
    // Written beside the target and renamed over it, so a crash or a full disk never leaves a
    // half-written profile or macro file behind.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::fchmod(fd, 0644);
    const bool written = WriteAll(fd, stream.Bytes()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace torvik
