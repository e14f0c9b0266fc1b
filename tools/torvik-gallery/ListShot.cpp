// The macro list of the macro page: long enough to need its scroll bar, scrolled both ways, and
// short with the name entry of a new macro open.
#include "Board.h"
#include "Shots.h"
#include "Staging.h"
#include "macros/MacroIds.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/CVixListBox.h"

#include <functional>

namespace torvik::gallery {

namespace {

constexpr int kContextMargin = 8;
const QRect kMacroList(42, 75, 200, 199);

// Placed and skinned as the macro page does it, then filled as loading the macro files does.
CVixListBox* MakeMacroList(ContextHost& host, int macros) {
    auto* list = host.Place<CVixListBox>(kMacroList);
    list->SetBackgroundImage(Cut(SkinFamily::MacroPage, SkinState::Normal, kMacroList));
    list->SetScrollImages(MacroScrollImages());
    for (int i = 1; i <= macros; ++i) {
        list->AddRow(QStringLiteral("Macro%1").arg(i), kFirstMacroId + i - 1);
    }
    return list;
}

struct ListCase {
    const char* caption;
    int macros;
    std::function<void(CVixListBox&)> act;
};

const ListCase kCases[] = {
    {"16 macros loaded: the last selected and scrolled into view", 16, nullptr},
    {"scroll bar moved to the top, \"Macro3\" clicked", 16,
     [](CVixListBox& list) {
         list.ScrollBar()->SetPosition(list.ScrollBar()->Minimum());
         const Rect32& row = list.Rows().at(2).rect;
         const QPoint centre((row.left + row.right) / 2, (row.top + row.bottom) / 2);
         SendLeftPress(&list, centre);
         SendLeftRelease(&list, centre);
     }},
    {"4 macros, no scroll bar; \"New Macro\" pressed and a name typed", 4,
     [](CVixListBox& list) {
         list.BeginNameEntry();
         list.NameEdit()->setText("Reload");
     }},
};

} // namespace

RenderedFile RenderList() {
    Section section{"CVixListBox 1069 \"Macro\" (macro page) with its CVixScrollCtrl", {}};
    for (const ListCase& listCase : kCases) {
        ContextHost host(SkinFamily::MacroBackground,
                         AroundControl(SkinFamily::MacroBackground, kMacroList, kContextMargin));
        CVixListBox* list = MakeMacroList(host, listCase.macros);
        if (listCase.act) {
            listCase.act(*list);
        }
        section.shots.push_back({listCase.caption, host.Grab(), 1, {}});
    }
    // The bar alone, larger, with its thumb held.
    {
        ContextHost host(SkinFamily::MacroBackground,
                         AroundControl(SkinFamily::MacroBackground, kMacroList, kContextMargin));
        CVixScrollCtrl* bar = MakeMacroList(host, 16)->ScrollBar();
        bar->SetPosition((bar->Minimum() + bar->Maximum()) / 2);
        SendLeftPress(bar, bar->ThumbRect().center());
        section.shots.push_back(
            {"scroll bar alone, thumb held at the middle", bar->grab().toImage(), 2, {}});
    }
    Composition composition = Compose("Macro list and scroll bar", {section});
    return {"list.png", std::move(composition.image), std::move(composition.shots)};
}

} // namespace torvik::gallery
