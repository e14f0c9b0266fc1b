/*
 * Turns screenshots into facts a test can check: how far a region matches a skin picture, and
 * where menus stand. Both readings first convert to RGB32, so that pixel values compare alike
 * whatever format the images came in. The rectangles found are in the screenshot's own pixels, and
 * Describe makes them readable in a failure message.
 */
#include "ScreenReading.h"

#include <filesystem>
#include <sstream>

namespace torvik::test {

QImage SkinPicture(const std::string& name) {
    return QImage(QString::fromStdString(
        (std::filesystem::path(TORVIK).parent_path() / "TORVIK_Skins" / name).string()));
}

double SharedPixels(const QImage& a, const QImage& b) {
    // Two null pictures have equal sizes too; the null check keeps the division at the end from
    // being 0 / 0.
    if (a.size() != b.size() || a.isNull()) {
        return 0;
    }
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    long same = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            same += left.pixel(x, y) == right.pixel(x, y);
        }
    }
    return double(same) / (double(left.width()) * left.height());
}

std::vector<QRect> MenusOn(const QImage& screen) {
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    const auto colour = [&](int x, int y) {
        return image.pixel(x, y) & 0xFFFFFF;
    };
    const auto white = [&](int x, int y) {
        return colour(x, y) == 0xFFFFFF;
    };
    const auto black = [&](int x, int y) {
        return colour(x, y) == 0;
    };
    std::vector<QRect> menus;
    for (int y = 0; y + 1 < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            // A frame's top left corner: white here, to the right and below, black diagonally
            // inside. In a plain white area the diagonal pixel is white as well, so it is passed
            // over.
            if (!white(x, y) || !white(x + 1, y) || !white(x, y + 1) || !black(x + 1, y + 1)) {
                continue;
            }
            int width = 0;
            while (x + width < image.width() && white(x + width, y)) {
                ++width;
            }
            int height = 0;
            while (y + height < image.height() && white(x, y + height)) {
                ++height;
            }
            bool framed = width >= 40 && height >= 20;
            // Runs from 1 to width - 2, between the white sides: x + 1 to x + 38 for a width of
            // 40.
            for (int i = 1; framed && i < width - 1; ++i) {
                framed = white(x + i, y + height - 1) && black(x + i, y + 1);
            }
            for (int j = 0; framed && j < height; ++j) {
                framed = white(x + width - 1, y + j);
            }
            if (framed) {
                menus.emplace_back(x, y, width, height);
            }
        }
    }
    return menus;
}

std::string Describe(const std::vector<QRect>& menus) {
    std::ostringstream text;
    for (const QRect& menu : menus) {
        text << " (" << menu.x() << ", " << menu.y() << ") " << menu.width() << "x"
             << menu.height();
    }
    return menus.empty() ? " none" : text.str();
}

} // namespace torvik::test
