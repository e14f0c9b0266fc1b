#pragma once

#include "skin/ControlMessages.h"
#include "skin/WindowDrag.h"

#include <QDialog>
#include <QImage>
#include <optional>

namespace torvik {

// The base of every window of the program: a dialog drawn from a skin picture and exactly as
// large as that picture, so that child controls placed in pixels line up with the artwork.
// Derived windows handle their controls' messages by overriding the MessageReceiver calls.
class CVixImageDialog : public QDialog, public MessageReceiver {
public:
    explicit CVixImageDialog(QWidget* parent = nullptr);

    // Keeps a copy of the picture as the background, keeps the window's position and makes it
    // the picture's size, then repaints.
    void SetBackgroundImage(const QImage& picture);
    const std::optional<QImage>& BackgroundImage() const { return background_; }

protected:
    // Windows without a caption are moved by a left press on their own background at these
    // points (client coordinates); none by default.
    virtual bool IsDragArea(QPoint /*position*/) const { return false; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QImage> background_;
    WindowDrag drag_;
};

} // namespace torvik
