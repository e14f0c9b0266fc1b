// A strip per skinned button class: the same control in each of its states, in the context of
// the sheet it is cut from.
#include "Board.h"
#include "Shots.h"
#include "Staging.h"
#include "app/MainWindowLayout.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"

#include <functional>

namespace torvik::gallery {

namespace {

constexpr int kContextMargin = 6;
constexpr int kZoom = 2;

enum class State { Normal, Hover, Pressed, Selected, Disabled };

struct StateCase {
    State state;
    const char* caption;
};

// A button class and how one is made on a host: placed at its sheet rectangle and given its
// pictures, as the window owning it does.
struct ButtonRow {
    QString title;
    SkinFamily family;
    QRect rect;
    // Called once for each state shown, so it has to build a new control every time.
    std::function<SkinnedButton*(ContextHost&, SkinFamily, const QRect&)> make;
    std::function<void(SkinnedButton*)> select; // null: the class has no selected state
};

// All four pictures are cut at the rectangle the button is placed at, so each one matches the spot
// it covers. The "Apply" row passes an empty caption because its picture already contains the
// word.
SkinnedButton* MakeButton(ContextHost& host, SkinFamily family, const QRect& rect,
                          const QString& caption) {
    auto* button = host.Place<CVixButton>(rect);
    button->SetImages(Cut(family, SkinState::Normal, rect), Cut(family, SkinState::Hover, rect),
                      Cut(family, SkinState::Pressed, rect),
                      Cut(family, SkinState::Disabled, rect));
    button->SetCaption(caption);
    return button;
}

// Has the signature of ButtonRow::make, so the check box rows can name it directly without a
// lambda.
SkinnedButton* MakeCheckBox(ContextHost& host, SkinFamily family, const QRect& rect) {
    auto* box = host.Place<CVixCheckBox>(rect);
    box->SetImages(Cut(family, SkinState::Normal, rect), Cut(family, SkinState::Hover, rect),
                   Cut(family, SkinState::Pressed, rect), Cut(family, SkinState::Disabled, rect));
    return box;
}

// Returns the concrete type, so that a row can go on configuring it, as the CZUMComboButton row
// does with SetCaptionFont. Only normal, hover and pressed pictures are passed; the disabled shot
// of these rows is taken without a picture of its own.
template <typename Combo>
Combo* MakeCombo(ContextHost& host, SkinFamily family, const QRect& rect, const QString& text) {
    auto* combo = host.Place<Combo>(rect);
    combo->SetImages(Cut(family, SkinState::Normal, rect), Cut(family, SkinState::Hover, rect),
                     Cut(family, SkinState::Pressed, rect));
    combo->SetCurrent(text, 0, -1);
    return combo;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The order of the rows is the order of the sections in the picture.
const std::vector<ButtonRow>& Rows() {
    static const std::vector<ButtonRow> rows = {
        {"CVixButton 1042 \"Apply\" (Main sheets, caption in the picture)", SkinFamily::Main,
         kApplyButton.rect,
         [](ContextHost& host, SkinFamily family, const QRect& rect) {
             return MakeButton(host, family, rect, {});
         },
         [](SkinnedButton* button) {
             // The cast holds only because make in this same row builds a CVixButton; change the
             // two lambdas together.
             static_cast<CVixButton*>(button)->SetSelected(true);
         }},
        {"CVixButton 1007 with caption \"Profile1\" (Main sheets)", SkinFamily::Main,
         kProfileButtons[0].rect,
         [](ContextHost& host, SkinFamily family, const QRect& rect) {
             return MakeButton(host, family, rect, "Profile1");
         },
         [](SkinnedButton* button) {
             static_cast<CVixButton*>(button)->SetSelected(true);
         }},
        {"CVixCheckBox 1087 \"Enable Defined Mode\" (Sensor sheets)", SkinFamily::SensorPage,
         QRect(584, 14, 140, 26), MakeCheckBox,
         [](SkinnedButton* box) {
             // Being checked is what counts as the selected state for a check box. The cast relies
             // on MakeCheckBox being this row's make.
             static_cast<CVixCheckBox*>(box)->SetChecked(true);
         }},
        {"CVixCheckBox \"125 Hz\" (MouseSetting sheets)", SkinFamily::MousePage,
         QRect(47, 305, 62, 22), MakeCheckBox,
         [](SkinnedButton* box) {
             static_cast<CVixCheckBox*>(box)->SetChecked(true);
         }},
        {"CVixComboButton 1012 \"Function1\" showing \"Left Click\" (MouseSetting sheets; no "
         "disabled picture)",
         SkinFamily::MousePage, QRect(57, 41, 182, 25),
         [](ContextHost& host, SkinFamily family, const QRect& rect) -> SkinnedButton* {
             return MakeCombo<CVixComboButton>(host, family, rect, "Left Click");
         },
         nullptr},
        {"CZUMComboButton 1095 angle snapping showing \"5\" (Sensor sheets, skin font 13)",
         SkinFamily::SensorPage, QRect(698, 37, 54, 21),
         [](ContextHost& host, SkinFamily family, const QRect& rect) -> SkinnedButton* {
             auto* combo = MakeCombo<CZUMComboButton>(host, family, rect, "5");
             combo->SetCaptionFont();
             return combo;
         },
         nullptr},
    };
    return rows;
}

// Every section shows its shots in this order.
const StateCase kStates[] = {
    {State::Normal, "normal"},
    {State::Hover, "hover (enter event)"},
    {State::Pressed, "pressed (left button held)"},
    {State::Selected, "selected / checked"},
    {State::Disabled, "disabled"},
};

// Expects a freshly made button, since nothing here undoes an earlier state. Hover and pressed are
// reached by sending the control events, selected and disabled by calling its setters.
void Apply(State state, const ButtonRow& row, SkinnedButton* button) {
    switch (state) {
    case State::Normal:
        break;
    case State::Hover:
        SendEnter(button);
        break;
    case State::Pressed:
        // No release follows, so the button is still held down when the picture is taken.
        SendLeftPress(button);
        break;
    case State::Selected:
        // Calling an empty std::function throws std::bad_function_call, so this state must not be
        // asked of a row whose select is null; RenderButtonStates skips it.
        row.select(button);
        break;
    case State::Disabled:
        button->setEnabled(false);
        break;
    }
}

} // namespace

// Makes one section per row and one shot per state the row supports. The four rows with a select
// function give five shots each and the two drop-down rows four, 28 in all.
RenderedFile RenderButtonStates() {
    std::vector<Section> sections;
    for (const ButtonRow& row : Rows()) {
        Section section{row.title, {}};
        for (const StateCase& state : kStates) {
            // Leaves the shot out, so the strip is one shorter and no unselected control appears
            // under the "selected / checked" caption.
            if (state.state == State::Selected && !row.select) {
                continue;
            }
            // A fresh control per state, so that no state leaks into the next picture.
            ContextHost host(row.family, AroundControl(row.family, row.rect, kContextMargin));
            SkinnedButton* button = row.make(host, row.family, row.rect);
            Apply(state.state, row, button);
            // Only the grabbed image is kept; the host goes out of scope at the end of this pass.
            section.shots.push_back({state.caption, host.Grab(), kZoom, {}});
        }
        sections.push_back(std::move(section));
    }
    Composition composition = Compose("Skinned buttons in each state", sections);
    // The placed shots travel with the image, so that the gallery report can tell where each state
    // lies in the file.
    return {"buttons-states.png", std::move(composition.image), std::move(composition.shots)};
}

} // namespace torvik::gallery
