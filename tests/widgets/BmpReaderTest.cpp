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

std::optional<QImage> Read(const QByteArray& bytes) {
    QTemporaryDir folder;
    QFile file(folder.filePath("picture.bmp"));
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
    QByteArray bytes = Bmp24(pattern);
    // Negative height: rows stored from the top; reverse the stored rows to match.
    const qint32 height = -4;
    std::memcpy(bytes.data() + 22, &height, 4);
    const int offset = 54;
    const int stride = 12;
    QByteArray flipped = bytes.left(offset);
    for (int row = 3; row >= 0; --row) {
        flipped += bytes.mid(offset + row * stride, stride);
    }
    const std::optional<QImage> read = Read(flipped);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->convertToFormat(QImage::Format_RGB32), pattern);
}

TEST(BmpReaderTest, RefusesWhatItCannotReadWhole) {
    const QByteArray good = Bmp24(Pattern(5, 5));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray hugeWidth = good;
    const qint32 huge = 0x7FFFFFFF;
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
