#include "skin/BmpReader.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <sys/uio.h>
#include <vector>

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

std::optional<QImage> ReadBmp24(QFile& file) {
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
    if (file.size() < qint64(pixelOffset) + stride * rows) {
        return std::nullopt;
    }
    // The file's blue-green-red order is kept as it is; the picture knows it.
    QImage image(width, int(rows), QImage::Format_BGR888);
    if (image.isNull() || image.bytesPerLine() != stride) {
        return std::nullopt;
    }
    // Rows are padded to four bytes in the file as in the picture, so each row lands in place;
    // the rows of a bottom-up file are scattered back to front by the same few reads.
    std::vector<iovec> rowsInFileOrder(static_cast<std::size_t>(rows));
    for (qint64 i = 0; i < rows; ++i) {
        const qint64 row = bottomUp ? rows - 1 - i : i;
        rowsInFileOrder[static_cast<std::size_t>(i)] = {image.scanLine(int(row)),
                                                        static_cast<std::size_t>(stride)};
    }
    const int fd = file.handle();
    qint64 offset = pixelOffset;
    for (std::size_t first = 0; first < rowsInFileOrder.size(); first += IOV_MAX) {
        const auto count = std::min<std::size_t>(IOV_MAX, rowsInFileOrder.size() - first);
        const qint64 bytes = stride * qint64(count);
        if (fd < 0 || ::preadv(fd, &rowsInFileOrder[first], int(count), offset) != bytes) {
            return std::nullopt;
        }
        offset += bytes;
    }
    return image;
}

} // namespace torvik
