// Labels and entries over the skin: text and picture statics, the colour entries of the lighting
// page, a bare entry and the sensor page's number entry.
#include "Board.h"
#include "Shots.h"
#include "Staging.h"
#include "app/MainWindowLayout.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/CVixStatic.h"
#include "skin/lists/CZUMNUMEdit.h"

#include <functional>

namespace torvik::gallery {

namespace {

// Applies to the cases that name no context of their own.
constexpr int kContextMargin = 8;
constexpr int kZoom = 2;
const QRect kStepLabel(281, 67, 51, 20);
const QRect kSurfacePicture(233, 210, 96, 49);
const QRect kRedEntry(552, 266, 36, 15);
const QRect kGreenEntry(599, 266, 37, 15);
const QRect kBlueEntry(645, 266, 36, 15);
const QRect kDefinedValue(706, 69, 44, 18);

// One control on its own sheet: where it sits, and how its window sets it up.
struct Case {
    const char* caption;
    SkinFamily family;
    QRect rect;
    // Receives the case itself, so a lambda that captures nothing can still read the family and
    // rectangle. It runs once the host exists and before the picture is taken.
    std::function<void(ContextHost&, const Case&)> build;
    // The part of the sheet shown around it; empty: a margin around the control.
    QRect context = {};
};

// The labels that belong to a control, shown with it.
const QRect kVersionContext(140, 0, 110, 24);
// Wide enough for the red, green and blue entries together, which span x 552 to 681, and for the
// sheet's labels around them.
const QRect kColourEntriesContext(530, 244, 160, 42);
const QRect kDefinedValueContext(578, 62, 180, 32);

// The background is the label's own rectangle cut from the normal sheet, so the label blends into
// the page around it. The label is returned so that a case can change it further before the
// picture is taken.
CVixStatic* TextStatic(ContextHost& host, const Case& c, const QString& text) {
    auto* label = host.Place<CVixStatic>(c.rect);
    label->SetBackgroundImage(Cut(c.family, SkinState::Normal, c.rect));
    label->SetFontHeight(13);
    label->SetText(text);
    return label;
}

// The list gets eleven pictures, 0.bmp to 100.bmp in steps of ten, so level is an index and not a
// percentage: 7 selects 70.bmp.
void SurfaceStatic(ContextHost& host, const Case& c, int level) {
    auto* picture = host.Place<CVixStatic>(c.rect);
    picture->SetBackgroundImage(Skin::Instance().LoadNamedPicture("0.bmp"));
    for (int n = 0; n <= 10; ++n) {
        // A picture that does not load is added as a null image instead of being left out, which
        // keeps the later pictures at their indexes.
        picture->AddImage(Skin::Instance()
                              .LoadNamedPicture(QStringLiteral("%1.bmp").arg(n * 10))
                              .value_or(QImage()));
    }
    picture->SetImageIndex(level);
}

// Takes the rectangle as a parameter instead of reading it from the case, because one case places
// three of these entries side by side.
void ColourEntry(ContextHost& host, SkinFamily family, const QRect& rect, const QString& text) {
    auto* entry = host.Place<CVixEdit>(rect);
    entry->SetBackgroundImage(Cut(family, SkinState::Normal, rect));
    entry->SetDigitsOnly(true);
    entry->setText(text);
}

// Built on the first call and kept for later ones. By then the rectangles at the top of the file,
// which the cases copy, have been initialised.
const std::vector<Case>& StaticCases() {
    static const std::vector<Case> cases = {
        {"version label 1080: \"1.44\", height 13", SkinFamily::Main, kVersionLabel.rect,
         [](ContextHost& host, const Case& c) { TextStatic(host, c, "1.44"); }, kVersionContext},
        {"step label 1090: \"3000\", height 13", SkinFamily::SensorPage, kStepLabel,
         [](ContextHost& host, const Case& c) {
             TextStatic(host, c, "3000");
         }},
        {"the same, centred, text colour 0xDDFF00", SkinFamily::SensorPage, kStepLabel,
         [](ContextHost& host, const Case& c) {
             CVixStatic* label = TextStatic(host, c, "3000");
             // These settings come on top of those made by TextStatic, so the picture differs from
             // the one before it in alignment and colour alone.
             label->SetCentred(true);
             label->SetTextColor(0xDDFF00);
         }},
        {"surface picture 1027: picture index 7", SkinFamily::SensorPage, kSurfacePicture,
         [](ContextHost& host, const Case& c) {
             SurfaceStatic(host, c, 7);
         }},
        {"surface picture 1027: picture index 10", SkinFamily::SensorPage, kSurfacePicture,
         [](ContextHost& host, const Case& c) {
             SurfaceStatic(host, c, 10);
         }},
        {"surface picture 1027: index 11 (outside the list)", SkinFamily::SensorPage,
         kSurfacePicture,
         [](ContextHost& host, const Case& c) {
             // The eleven pictures have the indexes 0 to 10, so 11 is the first one past the end.
             SurfaceStatic(host, c, 11);
         }},
    };
    return cases;
}

const std::vector<Case>& EditCases() {
    static const std::vector<Case> cases = {
        {"colour entries 1082, 1083, 1084: \"255\", \"20\", \"0\"", SkinFamily::LightingPage,
         kRedEntry,
         [](ContextHost& host, const Case& c) {
             // The case's own rectangle is the red entry's; the other two lie outside it and are
             // in view because the case names a wider context.
             ColourEntry(host, c.family, kRedEntry, "255");
             ColourEntry(host, c.family, kGreenEntry, "20");
             ColourEntry(host, c.family, kBlueEntry, "0");
         },
         kColourEntriesContext},
        {"entry without background: \"Macro1\"", SkinFamily::MacroBackground,
         QRect(45, 80, 140, 18),
         [](ContextHost& host, const Case& c) {
             // With no background set, this shows how the entry draws itself over the sheet.
             host.Place<CVixEdit>(c.rect)->setText("Macro1");
         }},
        {"CZUMNUMEdit 1088: \"-12\", small font", SkinFamily::SensorPage, kDefinedValue,
         [](ContextHost& host, const Case& c) {
             auto* entry = host.Place<CZUMNUMEdit>(c.rect);
             entry->SetBackgroundImage(Cut(c.family, SkinState::Normal, c.rect));
             entry->SetSmallFont();
             entry->setText("-12");
         },
         kDefinedValueContext},
        {"CZUMNUMEdit 1088: \"30\"", SkinFamily::SensorPage, kDefinedValue,
         [](ContextHost& host, const Case& c) {
             auto* entry = host.Place<CZUMNUMEdit>(c.rect);
             entry->SetBackgroundImage(Cut(c.family, SkinState::Normal, c.rect));
             entry->SetSmallFont();
             entry->setText("30");
         },
         kDefinedValueContext},
    };
    return cases;
}

// Each case gets its own host, which is gone before the next one is built. A default QRect is
// empty, so a case without a context gets the margin around its control: the step label at 281, 67
// with size 51 by 20 is shown in a crop at 273, 59 with size 67 by 36.
Section Shots(const QString& title, const std::vector<Case>& cases) {
    Section section{title, {}};
    for (const Case& c : cases) {
        ContextHost host(c.family, c.context.isEmpty()
                                       ? AroundControl(c.family, c.rect, kContextMargin)
                                       : c.context);
        c.build(host, c);
        section.shots.push_back({c.caption, host.Grab(), kZoom, {}});
    }
    return section;
}

} // namespace

// The two case lists become two sections, statics first, of one composed picture.
RenderedFile RenderStaticsAndEdits() {
    Composition composition = Compose(
        "Statics and entries", {Shots("CVixStatic: text, and a picture of its list", StaticCases()),
                                Shots("CVixEdit and CZUMNUMEdit", EditCases())});
    return {"statics-edits.png", std::move(composition.image), std::move(composition.shots)};
}

} // namespace torvik::gallery
