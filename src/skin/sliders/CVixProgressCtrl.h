#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

namespace torvik {

// A read-only gauge: the background picture stretched over the control, and the top-left part of
// the fill picture, unscaled, over the filled share of it: from the left when horizontal, from
// the bottom up when vertical. The value is stored as given and drawn within the control; the owner
// keeps maximum above minimum.
class CVixProgressCtrl : public QWidget {
public:
    explicit CVixProgressCtrl(QWidget* parent = nullptr);

    void SetBackground(std::optional<QImage> picture);
    void SetFill(std::optional<QImage> picture);
    void SetMinimum(int minimum);
    void SetMaximum(int maximum);
    void SetValue(int value);
    void SetVertical(bool vertical);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Value() const { return value_; }
    bool Vertical() const { return vertical_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> background_;
    std::optional<QImage> fill_;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    bool vertical_ = false;
};

} // namespace torvik
