#pragma once

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <optional>

namespace torvik {

// lParam of the system command (control id, kEditChanged) an edit sends its parent whenever its
// text changes, typed or set.
inline constexpr int kEditChanged = 102;

// What the skinned entries share: no platform look of their own, but the background picture
// stretched over the whole control (without one, a black box with a grey 1 px frame) and the text
// on top of it, transparent, from one pixel right of the left edge at the top.
class CVixEditBase : public QLineEdit {
public:
    // Replaces the background picture; std::nullopt brings the black box back.
    void SetBackgroundImage(std::optional<QImage> picture);
    const std::optional<QImage>& BackgroundImage() const { return background_; }
    void SetTextColor(const QColor& color);
    QColor TextColor() const { return textColor_; }

protected:
    CVixEditBase(const QFont& font, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // While off, text changes repaint but are not reported (a keystroke being tried out).
    void SetReportingChanges(bool on) { reporting_ = on; }
    void ReportChange();

private:
    void ApplyColors();

    QColor textColor_{255, 255, 255};
    std::optional<QImage> background_;
    bool reporting_ = true;
};

// The text entry of the rename dialog, the lighting page's colour entries, the macro list's name
// entry and the macro editor's delay entry. Arial of height 14 until told otherwise.
class CVixEdit : public CVixEditBase {
public:
    explicit CVixEdit(QWidget* parent = nullptr);

    // Arial of height h, normal weight; repaints.
    void SetFontHeight(int h);
    // Typed characters other than 0 to 9 are refused (control keys still work).
    void SetDigitsOnly(bool on) { digitsOnly_ = on; }
    bool DigitsOnly() const { return digitsOnly_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool digitsOnly_ = false;
};

} // namespace torvik
