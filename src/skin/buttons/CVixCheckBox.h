#pragma once

#include "skin/buttons/SkinnedButton.h"

namespace torvik {

// A two-state button drawn from skin pictures, without caption. A click toggles `checked` before
// the parent window hears of it, so the parent reads the new state in its command handler.
class CVixCheckBox : public SkinnedButton {
public:
    explicit CVixCheckBox(QWidget* parent = nullptr);

    void SetImages(std::optional<QImage> normal, std::optional<QImage> hover,
                   std::optional<QImage> pressed, std::optional<QImage> disabled);

    // Pages set the state directly; repaints.
    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }

protected:
    bool ShowsSelected() const override { return checked_; }
    void LeftButtonDown() override;
    void LeftButtonUp() override;

private:
    bool checked_ = false;
};

} // namespace torvik
