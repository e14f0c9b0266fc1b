#pragma once

#include "skin/ControlMessages.h"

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
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> background_;
};

} // namespace torvik
