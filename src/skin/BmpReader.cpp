#include "skin/BmpReader.h"

#include <QtEndian>
#include <array>
#include <cstdint>
#include <utility>

namespace torvik {

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kInfoHeaderSize = 40; // BITMAPINFOHEADER; later versions only add fields
constexpr int kMaxSide = 16384;

template <typename T>
T Read(const std::array<char, kFileHeaderSize + kInfoHeaderSize>& header, int offset) {
    return qFromLittleEndian<T>(header.data() + offset);
}

} // namespace

std::optional<QImage> ReadBmp24(QIODevice& file) {
    std::array<char, kFileHeaderSize + kInfoHeaderSize> header{};
    if (file.read(header.data(), qint64(header.size())) != qint64(header.size()) ||
        header[0] != 'B' || header[1] != 'M') {
        return std::nullopt;
    }
    const auto pixelOffset = Read<std::uint32_t>(header, 10);
    const auto infoSize = Read<std::uint32_t>(header, 14);
    const auto width = Read<std::int32_t>(header, 18);
    const auto height = Read<std::int32_t>(header, 22);
    const auto planes = Read<std::uint16_t>(header, 26);
    const auto bitsPerPixel = Read<std::uint16_t>(header, 28);
    const auto compression = Read<std::uint32_t>(header, 30);
    const bool bottomUp = height > 0;
    const qint64 rows = bottomUp ? height : -qint64(height);
    if (infoSize < kInfoHeaderSize || planes != 1 || bitsPerPixel != 24 || compression != 0 ||
        width <= 0 || width > kMaxSide || rows <= 0 || rows > kMaxSide ||
        pixelOffset < kFileHeaderSize + infoSize) {
        return std::nullopt;
    }
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    if (file.size() < qint64(pixelOffset) + stride * rows || !file.seek(pixelOffset)) {
        return std::nullopt;
    }
    QImage image(width, int(rows), QImage::Format_RGB888);
    if (image.isNull()) {
        return std::nullopt;
    }
    const qint64 rowBytes = qint64(width) * 3;
    for (qint64 row = 0; row < rows; ++row) {
        auto* line = reinterpret_cast<char*>(image.scanLine(int(bottomUp ? rows - 1 - row : row)));
        if (file.read(line, rowBytes) != rowBytes ||
            (stride > rowBytes && !file.skip(stride - rowBytes))) {
            return std::nullopt;
        }
        // Stored blue, green, red; the picture keeps red first.
        for (qint64 x = 0; x < rowBytes; x += 3) {
            std::swap(line[x], line[x + 2]);
        }
    }
    return image;
}

} // namespace torvik
