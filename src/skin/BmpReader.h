#pragma once

#include <QFile>
#include <QImage>
#include <optional>

namespace torvik {

// Reads an uncompressed 24-bit BMP (the skin's own format) straight into a 3-byte-per-pixel
// picture in the file's own byte order: exact, a quarter smaller than Qt's 32-bit decoding, with
// no second copy of the file in memory and no pass over the pixels. The file is read
// through its descriptor. Nothing for any other kind of file, or for a header
// whose sizes the file cannot hold; the caller then leaves the file to Qt's readers.
std::optional<QImage> ReadBmp24(QFile& file);

} // namespace torvik
