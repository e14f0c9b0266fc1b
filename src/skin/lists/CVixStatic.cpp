/*
 * Keeps lists of pictures and texts with an index into each, and paints the chosen ones over a
 * fill colour and a background. Setters store the value and ask for a repaint, so several changes
 * in a row can share one paint. The skin font is the exception to plain storing: its height is
 * kept until Font() is called, by paintEvent or by an owner.
 */
#include "skin/lists/CVixStatic.h"

#include "skin/ControlMessages.h"
#include "skin/Skin.h"

#include <QMouseEvent>
#include <QPainter>

namespace torvik {

namespace {
constexpr int kDefaultFontHeight = 15;

// The top byte is ignored, so 0x00FF8040 gives 255, 128, 64 and the default 0xFFFFFFFF is plain
// white.
QColor FromRgb(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
} // namespace

CVixStatic::CVixStatic(QWidget* parent)
    : QWidget(parent), font_(SkinFont("Arial", kDefaultFontHeight)) {}

void CVixStatic::SetBackgroundImage(std::optional<QImage> picture) {
    background_ = std::move(picture);
    update();
}

void CVixStatic::AddImage(QImage picture) {
    images_.push_back(std::move(picture));
    update();
}

void CVixStatic::SetFontHeight(int h) {
    skinFontHeight_ = h;
    update();
}

const QFont& CVixStatic::Font() const {
    // A height of zero means nothing is pending. Clearing it after the lookup makes later calls
    // return the stored font, and both members are mutable because this runs from const code.
    if (skinFontHeight_ > 0) {
        font_ = SkinFont(LoadSkinFont(), skinFontHeight_);
        skinFontHeight_ = 0;
    }
    return font_;
}

void CVixStatic::AddText(const QString& text) {
    texts_.push_back(text);
    update();
}

void CVixStatic::SetText(const QString& text) {
    if (texts_.empty()) {
        texts_.push_back(text);
    } else {
        texts_.front() = text;
    }
    // The text just set is the first one, so the index must return to it even if another was
    // showing.
    textIndex_ = 0;
    update();
}

QString CVixStatic::GetText() const {
    if (textIndex_ < 0 || textIndex_ >= int(texts_.size())) {
        return {};
    }
    return texts_[textIndex_];
}

void CVixStatic::SetImageIndex(int index) {
    imageIndex_ = index;
    update();
}

void CVixStatic::SetTextIndex(int index) {
    textIndex_ = index;
    update();
}

void CVixStatic::SetTextColor(std::uint32_t rgb) {
    textColor_ = rgb;
    update();
}

void CVixStatic::SetBackgroundColor(std::uint32_t argb) {
    backgroundColor_ = argb;
    update();
}

void CVixStatic::SetCentred(bool centred) {
    centred_ = centred;
    update();
}

void CVixStatic::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(backgroundColor_));
    if (background_) {
        painter.drawImage(rect(), ForDevice(*background_, painter));
    }
    // Any index is accepted by the setters, so the bounds are checked here before each list is
    // read.
    if (imageIndex_ >= 0 && imageIndex_ < int(images_.size())) {
        painter.drawImage(rect(), ForDevice(images_[imageIndex_], painter));
    }
    if (textIndex_ >= 0 && textIndex_ < int(texts_.size())) {
        DrawSkinText(painter, texts_[textIndex_], FromRgb(textColor_), centred_, true, 0, 0,
                     width(), height(), &Font());
    }
}

void CVixStatic::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SendSysCommand(parentWidget(), ControlId(this), kStaticDoubleClicked);
    }
}

} // namespace torvik
