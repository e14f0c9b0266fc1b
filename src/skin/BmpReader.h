#pragma once

#include <QFile>
#include <QImage>
#include <optional>

namespace torvik {

// Reads an uncompressed 24-bit BMP (the skin's own format) straight into a 3-byte-per-pixel
// picture in the file's own byte order: exact, a quarter smaller than Qt's 32-bit decoding, with
// no second copy of the file in memory and no pass over the pixels but the one copy of its rows.
// The file is mapped through its descriptor. Nothing for any other kind of file, or for a header
// whose sizes the file cannot hold; the caller then leaves the file to Qt's readers.
std::optional<QImage> ReadBmp24(QFile& file);

// Where the pixels of a 24-bit BMP lie in its file.
struct Bmp24Layout {
    int width;
    int height;
    qint64 pixelOffset;
    qint64 stride; // bytes per row, rows padded to four bytes
    bool bottomUp;
};
// The layout the file's header gives; nothing where ReadBmp24 gives nothing.
std::optional<Bmp24Layout> ReadBmp24Layout(QFile& file);
// The rectangle of the file's picture as a picture of its own, read without decoding the rest of
// the file: a cut costs only its own rows. Parts outside the picture are zero, as QImage::copy
// leaves them. Nothing when a read fails.
std::optional<QImage> ReadBmp24Rect(QFile& file, const Bmp24Layout& layout, const QRect& rect);

} // namespace torvik
