#include "pages/CMacroSettingsDlg.h"

#include "pages/PageCaptions.h"
#include "pages/keys/KeyReachNotice.h"
#include "pages/macros/CVixMacroCtrl.h"
#include "pages/popup/CPopDlg.h"
#include "profiles/Folders.h"
#include "skin/WarningMessage.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/lists/CVixListBox.h"

#include <QApplication>
#include <QKeyEvent>

namespace torvik {

namespace {

const QRect kListRect(42, 75, 200, 199);
const QRect kEditorRect(282, 75, 200, 199);
const QRect kNewMacroRect(39, 285, 83, 26);
const QRect kDeleteRect(136, 285, 84, 26);
const QRect kRecordDelayRect(543, 72, 87, 18);
const QRect kRecordHoldRect(543, 95, 87, 19);
const QRect kRecordRect(542, 127, 86, 25);
// "Stop Record" stands where "Start Record" does; its pictures wait lower in the sheets.
const QRect kStopRecordPictures(542, 165, 86, 25);

// %1 the macro folder.
constexpr const char* kMacrosKept =
    "The macros could not be saved in \"%1\"; the macros saved there before are kept. "
    "Your changes stay in the program while it runs; apply again once the folder can be written.";
constexpr const char* kMacrosLost =
    "The macros could not be saved in \"%1\"; the macros saved there before are kept, "
    "the changes made since are lost.";

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

CMacroSettingsDlg::CMacroSettingsDlg(QWidget* parent, TickSource ticks)
    : PageDialog(parent, SkinFamily::MacroBackground), recorder_(std::move(ticks)) {
    list_ = AddControl<CVixListBox>(this, kListId, kListRect);
    editor_ = AddControl<CVixMacroCtrl>(this, kEditorId, kEditorRect);
    newMacro_ = AddControl<CVixButton>(this, kNewMacroId, kNewMacroRect);
    delete_ = AddControl<CVixButton>(this, kDeleteId, kDeleteRect);
    recordDelay_ = AddControl<CVixCheckBox>(this, kRecordDelayId, kRecordDelayRect);
    recordHold_ = AddControl<CVixCheckBox>(this, kRecordHoldId, kRecordHoldRect);
    startRecord_ = AddControl<CVixButton>(this, kStartRecordId, kRecordRect);
    stopRecord_ = AddControl<CVixButton>(this, kStopRecordId, kRecordRect);
    DescribeControl(list_, captions::kMacros);
    DescribeControl(editor_, captions::kEvents);
    DescribeControl(newMacro_, captions::kNewMacro);
    DescribeControl(delete_, captions::kDelete);
    DescribeControl(recordDelay_, captions::kRecordDelay);
    DescribeControl(recordHold_, captions::kRecordHold);
    DescribeControl(startRecord_, captions::kStartRecord);
    DescribeControl(stopRecord_, captions::kStopRecord);
    stopRecord_->hide();
    // Timed recording unless the user turns it off or picks a hold macro.
    recordDelay_->SetChecked(true);

    // The scroll sheets are small: the bars are set up with the list, whose rows need them.
    list_->SetScrollImages(MacroScrollImages());
    editor_->SetScrollImages(MacroScrollImages());
    Macros().SetFolder(MacroFolder());
    loadReport_ = Macros().LoadMacros();
    // Each row comes selected, so the last macro ends up current. Selecting a loaded macro
    // makes none, so the set is not changed while it is walked.
    for (const std::unique_ptr<CMacro>& macro : Macros().Macros()) {
        list_->AddRow(QString::fromStdU16String(macro->name), macro->id);
    }
    qApp->installEventFilter(this);
}

CMacroSettingsDlg::~CMacroSettingsDlg() = default;

MacroSet& CMacroSettingsDlg::Macros() {
    return editor_->Macros();
}

const MacroSet& CMacroSettingsDlg::Macros() const {
    return editor_->Macros();
}

bool CMacroSettingsDlg::IsRecording() const {
    return editor_->Recording();
}

bool CMacroSettingsDlg::SaveMacros() {
    return Macros().SaveMacros();
}

QString CMacroSettingsDlg::SaveFailureText(bool ending) const {
    const QString text = ending ? kMacrosLost : kMacrosKept;
    return text.arg(QString::fromStdString(Macros().Folder()));
}

void CMacroSettingsDlg::MakeMacroNamesUnique() {
    Macros().MakeNamesUnique();
    for (const std::unique_ptr<CMacro>& macro : Macros().Macros()) {
        list_->SetRowText(macro->id, QString::fromStdU16String(macro->name));
    }
}

std::vector<QWidget*> CMacroSettingsDlg::FocusOrder() const {
    // The list with its buttons below, the events, then the recording column.
    return {list_,        newMacro_,   delete_,      editor_,
            recordDelay_, recordHold_, startRecord_, stopRecord_};
}

void CMacroSettingsDlg::CutPictures(int state) {
    const SkinFamily family = SkinFamily::MacroPage;
    for (SkinnedButton* button : std::initializer_list<SkinnedButton*>{
             newMacro_, delete_, recordDelay_, recordHold_, startRecord_}) {
        button->CutPicture(family, state);
    }
    stopRecord_->SetPicture(state,
                            Skin::Instance().SkinPicture(family, state, kStopRecordPictures));
    if (state == SkinState::Normal) {
        Skin& skin = Skin::Instance();
        list_->SetBackgroundImage(skin.SkinPicture(family, SkinState::Normal, kListRect));
        editor_->SetBackgroundImage(skin.SkinPicture(family, SkinState::Normal, kEditorRect));
    }
}

void CMacroSettingsDlg::SetProfileMacroIds(std::function<std::vector<std::int32_t>()> ids) {
    list_->SetIdsHeldElsewhere(std::move(ids));
}

std::vector<MacroListEntry> CMacroSettingsDlg::MacroList() const {
    std::vector<MacroListEntry> entries;
    for (const CBoxItem& row : list_->Rows()) {
        entries.push_back({row.text, row.id});
    }
    return entries;
}

std::optional<ProfileMacro> CMacroSettingsDlg::CopyMacroForProfile(std::int32_t id) const {
    return Macros().CopyMacroForProfile(id);
}

bool CMacroSettingsDlg::OnCommand(int controlId) {
    switch (controlId) {
    case kNewMacroId:
        if (!IsRecording()) {
            list_->BeginNameEntry();
            recordHold_->SetChecked(false);
        }
        return true;
    case kDeleteId:
        if (!IsRecording()) {
            DeleteSelectedMacro();
        }
        return true;
    case kRecordDelayId:
        recordHold_->SetChecked(false);
        return true;
    case kRecordHoldId:
        recordDelay_->SetChecked(false);
        return true;
    case kStartRecordId:
        StartRecording();
        if (CMacro* macro = editor_->CurrentMacro()) {
            ClearEvents(*macro);
        }
        editor_->update();
        recordDelay_->setEnabled(false);
        recordHold_->setEnabled(false);
        return true;
    case kStopRecordId:
        StopRecording();
        return true;
    default:
        return false;
    }
}

bool CMacroSettingsDlg::OnSysCommand(int wParam, qintptr lParam) {
    switch (wParam) {
    case kListRowSelected:
        ShowSelectedMacro();
        return true;
    case kListRowDeleting:
        editor_->DeleteMacro(static_cast<std::int32_t>(lParam));
        return true;
    case kStartRecordingCommand:
        StartRecording();
        return true;
    default:
        return false;
    }
}

void CMacroSettingsDlg::ShowSelectedMacro() {
    const CBoxItem* row = list_->SelectedRow();
    if (row == nullptr) {
        return;
    }
    editor_->SelectMacro(row->text, row->id);
    // A macro of presses only was recorded holding: recording into it goes on that way.
    if (Macros().IsHoldMacro()) {
        recordDelay_->SetChecked(false);
        recordHold_->SetChecked(true);
    } else {
        recordHold_->SetChecked(false);
    }
}

void CMacroSettingsDlg::DeleteSelectedMacro() {
    CPopDlg confirm(PopupKind::DeleteMacro, this);
    if (confirm.exec() != CPopDlg::kResultOk) {
        return;
    }
    list_->DeleteSelectedRow();
    editor_->update();
    if (refreshBindings_) {
        refreshBindings_();
    }
}

void CMacroSettingsDlg::ShowInstead(CVixButton& shown, CVixButton& hidden) {
    // The two share one place: a focus on the one going goes to the one coming.
    const bool focused = hidden.hasFocus();
    shown.show();
    if (focused) {
        shown.setFocus(Qt::TabFocusReason);
    }
    hidden.hide();
}

void CMacroSettingsDlg::StartRecording() {
    ShowInstead(*stopRecord_, *startRecord_);
    list_->FinishNameEntry();
    editor_->CommitDelayEdit();
    editor_->SetRecording(true);
    if (!recorder_.Start(this)) {
        // Recording stays on, without keys, until "Stop Record".
        ShowWarning(this, kStartHookFailed);
    } else {
        TellKeyReachOnce(this);
    }
}

void CMacroSettingsDlg::StopRecording() {
    ShowInstead(*startRecord_, *stopRecord_);
    recordDelay_->setEnabled(true);
    recordHold_->setEnabled(true);
    editor_->SetRecording(false);
    recorder_.Stop();
    // Saved at once, as by Apply: ending the program without a save loses no recording.
    MakeMacroNamesUnique();
    if (!SaveMacros()) {
        ShowWarning(this, SaveFailureText(false));
    }
}

bool CMacroSettingsDlg::OnKeyEventMessage(int virtualKey, qintptr lParam) {
    if (!IsRecording()) {
        return true;
    }
    const std::optional<CMacroEvent> recorded =
        recorder_.OnKey(virtualKey, (lParam & KeyEventMessage::kReleased) != 0,
                        recordDelay_->IsChecked(), recordHold_->IsChecked());
    CMacro* macro = editor_->CurrentMacro();
    if (recorded && macro != nullptr) {
        if (AddEvent(*macro, recorded->kind, recorded->code, recorded->state, recorded->delay,
                     editor_->CurrentInsertMode()) < 0) {
            StopRecording();
            ShowWarning(this, CVixMacroCtrl::MacroFullText());
        }
        editor_->update();
    }
    return true;
}

bool CMacroSettingsDlg::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!key || widget == nullptr || (widget != this && !isAncestorOf(widget))) {
        return false;
    }
    if (event->type() == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event))) {
        const bool named = list_->FinishNameEntry();
        const bool delayed = editor_->CommitDelayEdit();
        if (named || delayed) {
            return true;
        }
    }
    return IsRecording();
}

} // namespace torvik
