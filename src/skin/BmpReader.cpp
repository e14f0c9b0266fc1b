#include "skin/BmpReader.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace torvik {

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kInfoHeaderSize = 40; // BITMAPINFOHEADER; later versions only add fields
constexpr int kMaxSide = 16384;
constexpr qint64 kMappedWindowBytes = 256 * 1024;

struct MappedPixels {
    void* data;
    std::size_t bytes;
};

template <typename T>
T Read(const std::array<char, kFileHeaderSize + kInfoHeaderSize>& header, int offset) {
    return qFromLittleEndian<T>(header.data() + offset);
}

void UnmapPixels(void* info) {
    const auto* pixels = static_cast<MappedPixels*>(info);
    ::munmap(pixels->data, pixels->bytes);
    delete pixels;
}

// A picture whose memory is mapped in one go: faulting a sheet in page by page as the read fills
// it costs several times the read itself. A null picture when there is no memory for it.
QImage PrefaultedImage(int width, int height, qint64 stride, QImage::Format format) {
    const auto bytes = static_cast<std::size_t>(stride * height);
    void* data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (data == MAP_FAILED) {
        return {};
    }
    return QImage(static_cast<uchar*>(data), width, height, stride, format, UnmapPixels,
                  new MappedPixels{data, bytes});
}

} // namespace

std::optional<Bmp24Layout> ReadBmp24Layout(QFile& file) {
    std::array<char, kFileHeaderSize + kInfoHeaderSize> header{};
    if (!file.seek(0) || file.read(header.data(), qint64(header.size())) != qint64(header.size()) ||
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
    const qint64 rows = height > 0 ? height : -qint64(height);
    if (infoSize < kInfoHeaderSize || planes != 1 || bitsPerPixel != 24 || compression != 0 ||
        width <= 0 || width > kMaxSide || rows <= 0 || rows > kMaxSide ||
        pixelOffset < kFileHeaderSize + infoSize) {
        return std::nullopt;
    }
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    if (file.size() < qint64(pixelOffset) + stride * rows) {
        return std::nullopt;
    }
    return Bmp24Layout{width, int(rows), pixelOffset, stride, height > 0};
}

std::optional<QImage> ReadBmp24(QFile& file) {
    const std::optional<Bmp24Layout> layout = ReadBmp24Layout(file);
    if (!layout) {
        return std::nullopt;
    }
    const qint64 rows = layout->height;
    const qint64 stride = layout->stride;
    const bool bottomUp = layout->bottomUp;
    // The file's blue-green-red order is kept as it is; the picture knows it.
    QImage image = PrefaultedImage(layout->width, int(rows), stride, QImage::Format_BGR888);
    if (image.isNull()) {
        return std::nullopt;
    }
    // The rows are copied out of the file mapped into memory: a read would have the kernel write
    // them into the picture, which stalls the program's other threads far longer. A window of rows
    // at a time, so that little of the file is mapped beside the picture; bottom-up rows land back
    // to front.
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const qint64 windowRows = std::max<qint64>(1, kMappedWindowBytes / stride);
    for (qint64 first = 0; first < rows; first += windowRows) {
        const qint64 count = std::min(windowRows, rows - first);
        const qint64 start = layout->pixelOffset + first * stride;
        const qint64 mapStart = start - start % page;
        const auto length = static_cast<std::size_t>(start - mapStart + count * stride);
        void* mapped =
            ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.handle(), mapStart);
        if (mapped == MAP_FAILED) {
            return std::nullopt;
        }
        const uchar* fileRows = static_cast<const uchar*>(mapped) + (start - mapStart);
        for (qint64 i = 0; i < count; ++i) {
            const qint64 row = bottomUp ? rows - 1 - (first + i) : first + i;
            std::memcpy(image.scanLine(int(row)), fileRows + i * stride,
                        static_cast<std::size_t>(stride));
        }
        ::munmap(mapped, length);
    }
    return image;
}

std::optional<QImage> ReadBmp24Rect(QFile& file, const Bmp24Layout& layout, const QRect& rect) {
    QImage picture(rect.size(), QImage::Format_BGR888);
    if (picture.isNull()) {
        return std::nullopt;
    }
    const QRect inside = rect.intersected(QRect(0, 0, layout.width, layout.height));
    if (inside != rect) {
        picture.fill(0);
    }
    if (inside.isEmpty()) {
        return picture;
    }
    // The rows the rectangle spans lie together in the file: a read of a band of them at a time
    // (a band, not all: a wide rectangle would hold its pixels twice), then each row's part. Not
    // zeroed first: the read fills it.
    const qint64 bandRows =
        std::clamp<qint64>(kMappedWindowBytes / layout.stride, 1, inside.height());
    const std::unique_ptr<uchar[]> band =
        std::make_unique_for_overwrite<uchar[]>(static_cast<std::size_t>(bandRows * layout.stride));
    for (int first = inside.top(); first <= inside.bottom(); first += int(bandRows)) {
        const int last = std::min(inside.bottom(), first + int(bandRows) - 1);
        const qint64 firstFileRow = layout.bottomUp ? layout.height - 1 - last : first;
        const auto bytes = static_cast<std::size_t>((last - first + 1) * layout.stride);
        const qint64 offset = layout.pixelOffset + firstFileRow * layout.stride;
        if (file.handle() < 0 ||
            ::pread(file.handle(), band.get(), bytes, offset) != static_cast<ssize_t>(bytes)) {
            return std::nullopt;
        }
        for (int y = first; y <= last; ++y) {
            const int bandRow = layout.bottomUp ? last - y : y - first;
            std::memcpy(picture.scanLine(y - rect.top()) + (inside.left() - rect.left()) * 3,
                        band.get() + bandRow * layout.stride + inside.left() * 3,
                        static_cast<std::size_t>(inside.width()) * 3);
        }
    }
    return picture;
}

} // namespace torvik
