#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

namespace torvik {

// lParam of the system command (control id, kStaticDoubleClicked) sent on a left double click.
inline constexpr int kStaticDoubleClicked = 1;

// A label drawn over the skin: a fill colour, a background picture, one picture of a list and one
// text of a list, in that order, all stretched to (or placed in) the whole control. An index
// outside its list shows nothing of that list.
class CVixStatic : public QWidget {
public:
    explicit CVixStatic(QWidget* parent = nullptr);

    void SetBackgroundImage(std::optional<QImage> picture);
    const std::optional<QImage>& BackgroundImage() const { return background_; }
    void AddImage(QImage picture);
    // The skin font of height h, normal weight. Looked up when first drawn or asked for: at start
    // the program registers the font file on another thread meanwhile.
    void SetFontHeight(int h);
    void AddText(const QString& text);
    // Replaces the first text (or adds it to an empty list) and shows it.
    void SetText(const QString& text);
    // The text shown; empty when the text index is outside the list.
    QString GetText() const;

    // The owners' settings; each repaints.
    void SetImageIndex(int index);
    void SetTextIndex(int index);
    void SetTextColor(std::uint32_t rgb);        // 0x00RRGGBB
    void SetBackgroundColor(std::uint32_t argb); // 0xAARRGGBB; 0 leaves the window behind visible
    void SetCentred(bool centred);

    int ImageIndex() const { return imageIndex_; }
    int TextIndex() const { return textIndex_; }
    const QFont& Font() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::vector<QImage> images_;
    std::vector<QString> texts_;
    std::optional<QImage> background_;
    int imageIndex_ = 0;
    int textIndex_ = 0;
    std::uint32_t textColor_ = 0xFFFFFFFF;
    std::uint32_t backgroundColor_ = 0;
    mutable QFont font_;
    mutable int skinFontHeight_ = 0; // > 0: font_ is still to become the skin font of this height
    bool centred_ = false;
};

} // namespace torvik
