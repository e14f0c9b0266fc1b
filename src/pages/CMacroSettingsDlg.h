#pragma once

#include "macros/MacroSet.h"
#include "pages/MacroCatalog.h"
#include "pages/PageDialog.h"
#include "pages/macros/MacroRecorder.h"

#include <functional>

namespace torvik {

class CVixButton;
class CVixCheckBox;
class CVixListBox;
class CVixMacroCtrl;
class MacroSet;

// The macro page: the list of the user's macros, the event editor of the one selected, and the
// recorder of keys typed anywhere on the desktop. The editor owns the macro set, loaded from the
// macro folder when the page is made and saved by Apply, OK and when the program ends.
class CMacroSettingsDlg : public PageDialog, public MacroCatalog {
public:
    static constexpr int kListId = 1069;
    static constexpr int kEditorId = 1070;
    static constexpr int kNewMacroId = 1064;
    static constexpr int kDeleteId = 1065;
    static constexpr int kRecordDelayId = 1066;
    static constexpr int kRecordHoldId = 1071;
    static constexpr int kStartRecordId = 1067;
    static constexpr int kStopRecordId = 1068;
    static constexpr const char* kStartHookFailed = "start hook failed!";

    // ticks: the millisecond clock recorded delays are measured with.
    explicit CMacroSettingsDlg(QWidget* parent, TickSource ticks = SteadyTicks);
    std::vector<QWidget*> FocusOrder() const override;
    ~CMacroSettingsDlg() override;

    MacroSet& Macros();
    const MacroSet& Macros() const;
    // What the load at start could not use.
    const MacroLoadReport& LoadReport() const { return loadReport_; }
    CVixListBox& List() const { return *list_; }
    CVixMacroCtrl& Editor() const { return *editor_; }
    // A recording holds the window open (closing it would cut the recording off).
    bool IsRecording() const;
    // False when the macros could not be saved; the files on disk are then unchanged.
    bool SaveMacros();
    // What to tell when a save failed. ending: the program ends, and the unsaved changes with it.
    QString SaveFailureText(bool ending) const;
    // Gives the macros, and their rows, the names a save gives their files ("Fire", "Fire1"),
    // before the set is copied for a save elsewhere.
    void MakeMacroNamesUnique();
    // After a macro is deleted the mouse page stores its bindings into the current profile and
    // loads them back, so a button bound to it falls back at once.
    void SetBindingsRefresh(std::function<void()> refresh) {
        refreshBindings_ = std::move(refresh);
    }

    // The macro ids the profiles refer to, which a new macro must not take: a button still bound
    // to a deleted macro would otherwise get the new one at its next store.
    void SetProfileMacroIds(std::function<std::vector<std::int32_t>()> ids);

    std::vector<MacroListEntry> MacroList() const override;
    std::optional<ProfileMacro> CopyMacroForProfile(std::int32_t id) const override;

    void StartRecording();
    void StopRecording();

protected:
    void CutPictures(int state) override;
    bool OnCommand(int controlId) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;
    bool OnKeyEventMessage(int virtualKey, qintptr lParam) override;
    // Keys addressed to the page or its controls: Enter finishes the name and delay entries;
    // while recording nothing else sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "Start Record" and "Stop Record" trade places.
    void ShowInstead(CVixButton& shown, CVixButton& hidden);

    MacroLoadReport loadReport_;
    void ShowSelectedMacro();
    void DeleteSelectedMacro();

    CVixListBox* list_;
    CVixMacroCtrl* editor_;
    CVixButton* newMacro_;
    CVixButton* delete_;
    CVixButton* startRecord_;
    CVixButton* stopRecord_;
    CVixCheckBox* recordDelay_;
    CVixCheckBox* recordHold_;
    MacroRecorder recorder_;
    std::function<void()> refreshBindings_;
};

} // namespace torvik
