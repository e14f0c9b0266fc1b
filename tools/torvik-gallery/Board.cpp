/*
 * Lays captioned shots out as one picture in two passes. The first walks the sections with a
 * cursor, wraps rows and stores every position in a plan; only when it ends is the canvas size
 * known. The second paints from that plan and records where each shot and each of its parts ended
 * up. Both passes must use the same fonts and captions, or the measured cells would not fit the
 * drawn text.
 */
#include "Board.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace torvik::gallery {

namespace {

constexpr int kMargin = 16;
constexpr int kTitleHeight = 26;
constexpr int kSectionTitleHeight = 20;
constexpr int kCaptionGap = 3;
constexpr int kCellGap = 18;
constexpr int kRowGap = 14;
constexpr int kSectionGap = 16;
constexpr int kFrame = 1;

QString ZoomedCaption(const Shot& shot) {
    return shot.zoom > 1 ? QStringLiteral("%1 (x%2)").arg(shot.caption).arg(shot.zoom)
                         : shot.caption;
}

// Points at the caller's shot instead of copying it, so a plan is usable only while the sections
// passed to Compose are alive and unchanged.
struct PlannedShot {
    const Shot* shot;
    QPoint captionAt; // top-left of the caption line
    QRect imageRect;  // where the (zoomed) image goes
};

struct PlannedSection {
    QString title;
    QPoint titleAt;
    std::vector<PlannedShot> shots;
};

} // namespace

QFont CaptionFont(bool bold) {
    // "Arial" resolves to Liberation Sans, which every build machine has; the skin font is not
    // used so that the captions never look like part of the artwork.
    QFont font("Arial");
    font.setPixelSize(bold ? 13 : 11);
    font.setBold(bold);
    return font;
}

Composition Compose(const QString& title, const std::vector<Section>& sections, int maxWidth) {
    const QFontMetrics captionMetrics(CaptionFont());
    const QFontMetrics titleMetrics(CaptionFont(true));
    const int captionHeight = captionMetrics.height();

    std::vector<PlannedSection> plan;
    int y = kMargin + kTitleHeight;
    int right = kMargin + titleMetrics.horizontalAdvance(title);
    for (const Section& section : sections) {
        PlannedSection planned{section.title, QPoint(kMargin, y), {}};
        y += kSectionTitleHeight;
        int x = kMargin;
        int rowHeight = 0;
        for (const Shot& shot : section.shots) {
            const QSize size = shot.image.size() * shot.zoom;
            // The wider of framed image and caption, so a long caption over a small image pushes
            // the next cell along instead of running into it.
            const int cellWidth = std::max(size.width() + 2 * kFrame,
                                           captionMetrics.horizontalAdvance(ZoomedCaption(shot)));
            const int cellHeight = captionHeight + kCaptionGap + size.height() + 2 * kFrame;
            // With maxWidth 1200 a cell has to end by 1184. The test on x keeps the first cell of
            // a row in place even when it is too wide; the canvas then grows through right, and no
            // empty row is added.
            if (x > kMargin && x + cellWidth > maxWidth - kMargin) {
                x = kMargin;
                y += rowHeight + kRowGap;
                rowHeight = 0;
            }
            const QPoint imageAt(x + kFrame, y + captionHeight + kCaptionGap + kFrame);
            planned.shots.push_back({&shot, QPoint(x, y), QRect(imageAt, size)});
            right = std::max(right, x + cellWidth);
            x += cellWidth + kCellGap;
            rowHeight = std::max(rowHeight, cellHeight);
        }
        y += rowHeight + kSectionGap;
        plan.push_back(std::move(planned));
    }

    Composition result;
    // After the last section y still includes a section gap, which is taken off here so that only
    // the margin remains below.
    result.image = QImage(QSize(right + kMargin, y + kMargin - kSectionGap), QImage::Format_RGB32);
    result.image.fill(QColor::fromRgba(kCanvasColor));
    QPainter painter(&result.image);
    painter.setFont(CaptionFont(true));
    painter.setPen(QColor::fromRgba(kTitleColor));
    // drawText positions the baseline, so the ascent is added to put the top of the text at the
    // margin.
    painter.drawText(QPoint(kMargin, kMargin + titleMetrics.ascent()), title);
    for (const PlannedSection& section : plan) {
        painter.setFont(CaptionFont(true));
        painter.setPen(QColor::fromRgba(kTitleColor));
        painter.drawText(section.titleAt + QPoint(0, titleMetrics.ascent()), section.title);
        for (const PlannedShot& planned : section.shots) {
            const Shot& shot = *planned.shot;
            painter.setFont(CaptionFont());
            painter.setPen(QColor::fromRgba(kCaptionColor));
            painter.drawText(planned.captionAt + QPoint(0, captionMetrics.ascent()),
                             ZoomedCaption(shot));
            // The frame sits outside the image, so every pixel of the shot stays the control's.
            painter.setPen(QColor::fromRgba(kFrameColor));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel outline of a QRect reaches one pixel past its width and height, so only
            // the left and top edges move: an image in columns 20 to 29 gets its frame lines at 19
            // and 30.
            painter.drawRect(planned.imageRect.adjusted(-kFrame, -kFrame, 0, 0));
            const QImage image =
                shot.zoom > 1 ? shot.image.scaled(planned.imageRect.size(), Qt::IgnoreAspectRatio,
                                                  Qt::FastTransformation)
                              : shot.image;
            painter.drawImage(planned.imageRect.topLeft(), image);
            result.shots.push_back({shot.caption, planned.imageRect});
            for (const ShotPart& part : shot.parts) {
                // Position and size both scale: at zoom 3 a part at (5, 4) sized 10x8 becomes (15,
                // 12) sized 30x24, still relative to the image until it is translated.
                const QRect zoomed(part.rect.topLeft() * shot.zoom, part.rect.size() * shot.zoom);
                result.shots.push_back({shot.caption + ": " + part.name,
                                        zoomed.translated(planned.imageRect.topLeft())});
            }
        }
    }
    return result;
}

} // namespace torvik::gallery
