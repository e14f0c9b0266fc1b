#pragma once

#include "macros/MacroSet.h"
#include "pages/MacroCatalog.h"
#include "pages/PageDialog.h"

namespace torvik {

// The macro page. It owns the user's macro set, loaded from the macro folder when the page is
// made and saved by Apply and when the program ends.
class CMacroSettingsDlg : public PageDialog, public MacroCatalog {
public:
    explicit CMacroSettingsDlg(QWidget* parent);

    MacroSet& Macros() { return macros_; }
    const MacroSet& Macros() const { return macros_; }
    // A recording holds the window open (closing it would cut the recording off).
    bool IsRecording() const { return false; }
    // False when the macros could not be saved; the files on disk are then unchanged.
    bool SaveMacros() { return macros_.SaveMacros(); }

    // Until the page shows its own list, the list is the macro set in its order.
    std::vector<MacroListEntry> MacroList() const override;
    std::optional<ProfileMacro> CopyMacroForProfile(std::int32_t id) const override;

private:
    MacroSet macros_;
};

} // namespace torvik
