#pragma once

#include "skin/buttons/SkinnedButton.h"

#include <QFont>
#include <QString>

namespace torvik {

// A push button drawn from skin pictures, with an optional caption. Tells its parent window when
// the pointer comes onto it (system command: its control ID, 0) and when it is clicked (command).
class CVixButton : public SkinnedButton {
public:
    static constexpr QRgb kNormalColor = 0xFFD2D2D2;
    static constexpr QRgb kSelectedColor = 0xFFDDFF00;
    static constexpr QRgb kHoverCaptionColor = 0xFFFFFFFF;
    static constexpr QRgb kDisabledCaptionColor = 0xFF787878;
    static constexpr int kCaptionInset = 5;

    explicit CVixButton(QWidget* parent = nullptr);

    // Any picture may be missing; replaced pictures are dropped.
    void SetImages(std::optional<QImage> normal, std::optional<QImage> hover,
                   std::optional<QImage> pressed, std::optional<QImage> disabled);

    void SetCaption(const QString& caption);
    const QString& Caption() const { return caption_; }
    // Set by the owner, e.g. for the active tab: pressed picture and selected caption colour.
    void SetSelected(bool selected);
    bool IsSelected() const { return isSelected_; }
    const QFont& CaptionFont() const { return font_; }

protected:
    bool ShowsSelected() const override { return isSelected_; }
    void PointerEntered() override;
    void LeftButtonDown() override;
    void LeftButtonUp() override;
    void DrawCaption(QPainter& painter) override;

private:
    QString caption_;
    QFont font_;
    bool isSelected_ = false;
};

} // namespace torvik
