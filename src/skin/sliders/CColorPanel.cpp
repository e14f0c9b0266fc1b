/*
 * Runs a pop-up of colour swatches that sends the chosen colour to its owner and hides itself.
 * ShowBelow starts a timer that closes the panel once the pointer is over neither panel nor owner.
 * HoldForKeyboard suspends that timer and sets a highlight, which MoveHighlight moves and
 * ChooseHighlighted picks. Mouse and keyboard choices both end in ChooseSwatch, and hideEvent
 * resets the state for the next showing.
 */
#include "skin/sliders/CColorPanel.h"

#include "skin/ControlMessages.h"
#include "skin/Skin.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>

namespace torvik {

namespace {

constexpr int kSwatchColumns = 5;
constexpr int kSwatchRows = 4;

QRect ScreenRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

// The window takes no focus, so key presses stay with the window that has it and the highlight is
// moved through method calls.
CColorPanel::CColorPanel(QWidget* owner, quint32 panelId)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      owner_(owner), panelId_(panelId) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("panel");
    setWindowTitle("panel");
    setGeometry(0, 0, 50, 50);
    hide();
}

void CColorPanel::SetPicture(std::optional<QImage> picture) {
    picture_ = std::move(picture);
    update();
}

void CColorPanel::ShowBelow(QPoint screenPosition) {
    move(screenPosition);
    // Without a picture the panel keeps its current size.
    if (picture_) {
        resize(LayoutSize(*picture_));
    }
    show();
    autoHideTimer_.start(static_cast<int>(autoHidePeriod_.count()), this);
}

void CColorPanel::HoldForKeyboard(bool held, ColorRef colour) {
    keyboardHeld_ = held;
    highlighted_ = -1;
    if (held) {
        // With the keyboard in use the pointer may be anywhere, and the timer would close the
        // panel under the user.
        autoHideTimer_.stop();
        const auto found =
            std::find_if(swatches_.begin(), swatches_.end(),
                         [colour](const CColorButton& s) { return s.color == colour; });
        // A colour that no swatch has starts at the first one, so the highlight has a place to
        // move from.
        highlighted_ = found == swatches_.end() ? 0 : static_cast<int>(found - swatches_.begin());
    } else if (isVisible()) {
        autoHideTimer_.start(static_cast<int>(autoHidePeriod_.count()), this);
    }
    update();
}

void CColorPanel::MoveHighlight(int columns, int rows) {
    if (highlighted_ < 0) {
        return;
    }
    // Column and row are clamped apart, so a step right from the last column stays there instead
    // of wrapping to the next row. From index 7 (column 2, row 1), one right and one down gives 2
    // * 5 + 3 = 13.
    const int column = std::clamp(highlighted_ % kSwatchColumns + columns, 0, kSwatchColumns - 1);
    const int row = std::clamp(highlighted_ / kSwatchColumns + rows, 0, kSwatchRows - 1);
    highlighted_ = row * kSwatchColumns + column;
    update();
}

void CColorPanel::ChooseHighlighted() {
    // With no highlight the index is -1, which ChooseSwatch ignores.
    ChooseSwatch(highlighted_);
}

const CColorButton* CColorPanel::SwatchAt(QPoint position) const {
    for (const CColorButton& swatch : swatches_) {
        if (swatch.Contains(position)) {
            return &swatch;
        }
    }
    return nullptr;
}

void CColorPanel::paintEvent(QPaintEvent* /*event*/) {
    if (!picture_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(rect(), ForDevice(*picture_, painter));
    if (highlighted_ >= 0) {
        // White over black: seen on every swatch, the light ones and the skin's own green.
        const CColorButton& swatch = swatches_[static_cast<std::size_t>(highlighted_)];
        const QRect mark(swatch.left, swatch.top, swatch.right - swatch.left,
                         swatch.bottom - swatch.top);
        // Smoothing is off to keep the one-pixel lines sharp. Such a pen draws one pixel past the
        // rectangle's width and height, hence the -1: a swatch from 1 to 21 is outlined on pixels
        // 1 to 20.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::white);
        painter.drawRect(mark.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawRect(mark.adjusted(1, 1, -2, -2));
    }
}

void CColorPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    update();
}

void CColorPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The swatches do not overlap, so at most one answers.
    if (const CColorButton* swatch = SwatchAt(event->position().toPoint())) {
        // SwatchAt returns a pointer into swatches_, so the subtraction gives its index.
        ChooseSwatch(static_cast<int>(swatch - swatches_.data()));
    }
    pressed_ = false;
}

void CColorPanel::ChooseSwatch(int index) {
    if (index < 0 || index >= static_cast<int>(swatches_.size())) {
        return;
    }
    SendSysCommand(owner_, ControlId(this), swatches_[static_cast<std::size_t>(index)].color);
    // Runs hideEvent, which drops the highlight and the keyboard hold.
    hide();
}

void CColorPanel::timerEvent(QTimerEvent* event) {
    if (event->timerId() != autoHideTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // While the pointer stays over either one the timer keeps running and this is checked again.
    if (!PointerOverPanelOrOwner()) {
        autoHideTimer_.stop();
        hide();
    }
}

void CColorPanel::hideEvent(QHideEvent* event) {
    // A hidden panel has nothing left to check; the next ShowBelow starts the checks again.
    autoHideTimer_.stop();
    keyboardHeld_ = false;
    highlighted_ = -1;
    QWidget::hideEvent(event);
}

// The owner counts too, so the panel stays open while the pointer rests on it or has yet to move
// from there to the panel.
bool CColorPanel::PointerOverPanelOrOwner() const {
    const QPoint pointer = QCursor::pos();
    return ScreenRect(this).contains(pointer) ||
           (owner_ != nullptr && ScreenRect(owner_).contains(pointer));
}

} // namespace torvik
