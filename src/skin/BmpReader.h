#pragma once

#include <QIODevice>
#include <QImage>
#include <optional>

namespace torvik {

// Reads an uncompressed 24-bit BMP (the skin's own format) straight into a 3-byte-per-pixel
// picture: exact, a quarter smaller than Qt's 32-bit decoding, and without a second copy of the
// file in memory. Nothing for any other kind of file, or for a header whose sizes the file cannot
// hold; the caller then leaves the file to Qt's readers.
std::optional<QImage> ReadBmp24(QIODevice& file);

} // namespace torvik
