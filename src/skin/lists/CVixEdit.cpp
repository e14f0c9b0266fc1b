#include "skin/lists/CVixEdit.h"

#include "skin/ControlMessages.h"
#include "skin/Skin.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace torvik {

namespace {
const QColor kFrameGrey(150, 150, 150);
constexpr int kDefaultFontHeight = 14;
} // namespace

CVixEditBase::CVixEditBase(const QFont& font, QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setFont(font);
    // QLineEdit puts its text 2 px right of and 1 px below its contents; the skin wants 1 px from
    // the left edge and none from the top.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextMargins(-1, -1, 0, 0);
    ApplyColors();
    // Typed or set, every change is reported.
    connect(this, &QLineEdit::textChanged, this, [this] {
        update();
        if (reporting_) {
            ReportChange();
        }
    });
}

void CVixEditBase::ReportChange() {
    SendSysCommand(parentWidget(), ControlId(this), kEditChanged);
}

void CVixEditBase::SetBackgroundImage(std::optional<QImage> picture) {
    background_ = std::move(picture);
    update();
}

void CVixEditBase::SetTextColor(const QColor& color) {
    textColor_ = color;
    ApplyColors();
}

void CVixEditBase::ApplyColors() {
    QPalette colors = palette();
    colors.setColor(QPalette::Text, textColor_);
    // The control draws its own background; the line edit's panel must not cover it.
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
    update();
}

void CVixEditBase::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        if (background_) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), ForDevice(*background_, painter));
        } else {
            painter.fillRect(rect(), Qt::black);
            painter.setPen(kFrameGrey);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    // Text, caret and selection on top, with the transparent panel set up above.
    QLineEdit::paintEvent(event);
}

void CVixEditBase::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    update();
}

void CVixEditBase::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    update();
}

CVixEdit::CVixEdit(QWidget* parent) : CVixEditBase(SkinFont("Arial", kDefaultFontHeight), parent) {}

void CVixEdit::SetFontHeight(int h) {
    setFont(SkinFont("Arial", h));
    update();
}

void CVixEdit::keyPressEvent(QKeyEvent* event) {
    if (digitsOnly_) {
        const QString typed = event->text();
        const bool printable = !typed.isEmpty() && typed.front().isPrint();
        const bool digits =
            std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (printable && !digits) {
            event->accept(); // refused, and not passed on to the window either
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace torvik
