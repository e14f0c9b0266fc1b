/*
 * Checks the 24-bit bitmap reader against pictures whose pixels are known. Pattern makes a
 * picture, Bmp24 turns it into file bytes, TopDown can reorder the rows, and Read puts the bytes
 * in a temporary file and gives back what ReadBmp24 makes of them. Whole pictures are compared
 * with the pattern, rectangles with cuts of the whole picture, and damaged files must give
 * nothing.
 */
#include "skin/BmpReader.h"

#include "skin/Skin.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace torvik {
namespace {

// An odd width makes every row carry padding.
QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 40 % 256, y * 70 % 256, (x + y) * 13 % 256));
        }
    }
    return image;
}

QByteArray Bmp24(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image.convertToFormat(QImage::Format_RGB888));
    return bytes;
}

// The same file with its rows stored from the top (negative height).
QByteArray TopDown(const QByteArray& bottomUp, int height, int stride) {
    // The height is the four-byte field at offset 22, and its sign alone tells the row order, so
    // the rows below must be turned round as well or the picture would stand on its head.
    QByteArray bytes = bottomUp;
    const qint32 negative = -height;
    std::memcpy(bytes.data() + 22, &negative, 4);
    const int offset = 54;
    QByteArray flipped = bytes.left(offset);
    // With height 4 and stride 12 the first row copied starts at 54 + 3 * 12 = 90: a bottom-up
    // file keeps the top row last.
    for (int row = height - 1; row >= 0; --row) {
        flipped += bytes.mid(offset + row * stride, stride);
    }
    return flipped;
}

std::optional<QImage> Read(const QByteArray& bytes) {
    QTemporaryDir folder;
    QFile file(folder.filePath("picture.bmp"));
    // A fixture that cannot be written fails the test here, because a bare nullopt would look like
    // the refusal that RefusesWhatItCannotReadWhole expects.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write the fixture";
        return std::nullopt;
    }
    file.close();
    file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return ReadBmp24(file);
}

TEST(BmpReaderTest, ReadsEveryPixelExactlyInThreeBytes) {
    const QImage pattern = Pattern(7, 5);
    const std::optional<QImage> read = Read(Bmp24(pattern));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->depth(), 24);
    EXPECT_EQ(read->convertToFormat(QImage::Format_RGB32), pattern);
}

TEST(BmpReaderTest, TopDownRowsAreReadInTheirOrder) {
    const QImage pattern = Pattern(3, 4);
    const std::optional<QImage> read = Read(TopDown(Bmp24(pattern), 4, 12));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->convertToFormat(QImage::Format_RGB32), pattern);
}

TEST(BmpReaderTest, RectanglesReadFromTheFileAreCutsOfTheWholePicture) {
    const QByteArray bottomUp = Bmp24(Pattern(7, 5)); // rows of 21 bytes padded to 24
    const QRect rects[] = {
        {0, 0, 7, 5},   {2, 1, 3, 2},
        {6, 4, 1, 1},   {5, 3, 4, 4}, // past the right and bottom edges: zero there
        {-2, -1, 4, 3},               // before the left and top edges
        {9, 0, 2, 2},                 // wholly outside
    };
    for (const QByteArray& bytes : {bottomUp, TopDown(bottomUp, 5, 24)}) {
        QTemporaryDir folder;
        QFile file(folder.filePath("picture.bmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        // One open file serves all the reads, so each function has to find its own place whatever
        // position the one before it left.
        const std::optional<QImage> whole = ReadBmp24(file);
        const std::optional<Bmp24Layout> layout = ReadBmp24Layout(file);
        ASSERT_TRUE(whole && layout);
        for (const QRect& rect : rects) {
            const std::optional<QImage> cut = ReadBmp24Rect(file, *layout, rect);
            ASSERT_TRUE(cut);
            EXPECT_EQ(*cut, whole->copy(rect))
                << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height()
                << (layout->bottomUp ? " bottom-up" : " top-down");
        }
    }
}

TEST(BmpReaderTest, RefusesWhatItCannotReadWhole) {
    // Rows of 15 bytes are padded to 16, so the file has 54 + 5 * 16 = 134 bytes; the case cut by
    // one byte lacks only padding and is refused all the same.
    const QByteArray good = Bmp24(Pattern(5, 5));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray hugeWidth = good;
    const qint32 huge = 0x7FFFFFFF;
    // Three bytes a pixel at this width come to 6442450941, more than 32 bits hold, so a size
    // check in 32-bit arithmetic could wrap round.
    std::memcpy(hugeWidth.data() + 18, &huge, 4);
    QByteArray eightBit = good;
    eightBit[28] = 8;
    QByteArray offsetInsideHeader = good;
    offsetInsideHeader[10] = 20;
    const Case cases[] = {
        {"empty", {}},
        {"header only", good.left(54)},
        {"last row cut short", good.left(good.size() - 1)},
        {"not a bitmap", QByteArray(100, 'x')},
        {"width beyond the file", hugeWidth},
        {"not 24 bits", eightBit},
        {"pixels inside the header", offsetInsideHeader},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Read(c.bytes)) << c.what;
    }
}

TEST(BmpReaderTest, OtherPictureFilesStillLoad) {
    QTemporaryDir folder;
    const QString path = folder.filePath("picture.png");
    ASSERT_TRUE(Pattern(4, 4).save(path));
    const std::optional<QImage> loaded = LoadImageFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->convertToFormat(QImage::Format_RGB32), Pattern(4, 4));
}

} // namespace
} // namespace torvik
