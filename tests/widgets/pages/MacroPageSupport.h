#pragma once
// The macro page under test: desktop key hooks that a recording and a key capture can hold at
// once, the events of a macro as the profile copies carry them, and the user's ways into the page
// (its buttons, the name entry, the editor's context menu).
#include "NamedCase.h"
#include "TestFiles.h"
#include "macros/MacroSet.h"
#include "macros/RecordingOwner.h"
#include "pages/CMacroSettingsDlg.h"
#include "pages/macros/CVixMacroCtrl.h"
#include "platform/services/HookInstallations.h"
#include "popup/PopupTestSupport.h"
#include "profiles/Folders.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixMenu.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/CVixListBox.h"

#include <QMouseEvent>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

namespace torvik {

inline void PrintTo(const CMacroEvent& e, std::ostream* os) {
    *os << "{kind " << int(e.kind) << ", code " << e.code
        << (e.state == std::uint8_t(EventState::Release) ? ", up, " : ", down, ") << e.delay
        << " ms}";
}

} // namespace torvik

namespace torvik::test {

// The desktop's keyboard hooks where several can be installed at once (a recording and the key
// capture of the mouse page): each installation hears every key until its handle goes. FakeHooks
// has room for one target only.
class DesktopKeys : public InputHookService {
public:
    std::unique_ptr<InputHookHandle> InstallKeyboardHook(KeyCallback onKey) override {
        if (fail) {
            return nullptr;
        }
        return installations_.AddKeyboard(std::move(onKey));
    }
    KeyReach KeyboardReach() const override { return reach; }

    // A key went down (or up) somewhere on the desktop; every hook has it at once.
    void Key(int virtualKey, bool released) {
        installations_.Key(virtualKey, released);
        QCoreApplication::sendPostedEvents(nullptr, MessageType::KeyEventMessage);
    }
    bool Hooked() const { return installations_.HasKeyboard(); }

    bool fail = false;
    KeyReach reach = KeyReach::AllWindows;

private:
    static void NothingToRelease() {}

    HookInstallations installations_{NothingToRelease};
};

// Virtual-key codes the tests type.
inline constexpr int kA = 0x41;
inline constexpr int kB = 0x42;

inline constexpr bool kDown = false;
inline constexpr bool kUp = true;

// A key typed on the desktop, `after` milliseconds after the previous one (or the start).
struct KeyStep {
    int code;
    bool up;
    qint64 after = 0;
};

inline CMacroEvent Down(int code, int delay = 0) {
    return {std::uint8_t(EventKind::Key), std::uint16_t(code), std::uint8_t(EventState::Press),
            delay};
}
inline CMacroEvent Up(int code, int delay = 0) {
    return {std::uint8_t(EventKind::Key), std::uint16_t(code), std::uint8_t(EventState::Release),
            delay};
}

inline std::vector<CMacroEvent> EventsOf(const CMacro* macro) {
    std::vector<CMacroEvent> events;
    if (macro != nullptr) {
        for (const CEventItem& row : macro->events) {
            events.push_back({row.kind, row.code, row.state, row.delay});
        }
    }
    return events;
}

// The macro list's rows, name and id, as the mouse page reads them.
using Rows = std::vector<std::pair<QString, std::int32_t>>;
inline Rows ListRows(const CMacroSettingsDlg& page) {
    Rows rows;
    for (const MacroListEntry& entry : page.MacroList()) {
        rows.emplace_back(entry.name, entry.id);
    }
    return rows;
}

// The macro folder as an earlier run left it, the macros made in an editor with this client area
// (the page's editor is 200 by 199).
inline void SaveMacroFiles(const std::vector<ProfileMacro>& macros,
                           Rect32 view = {0, 0, 200, 199}) {
    RecordingOwner editor(view);
    MacroSet set(&editor);
    set.SetFolder(MacroFolder());
    for (const ProfileMacro& macro : macros) {
        CMacro& made = set.SelectMacro(macro.name, macro.id);
        for (const CMacroEvent& e : macro.events) {
            AddEvent(made, e.kind, e.code, e.state, e.delay, InsertMode::Append);
        }
    }
    ASSERT_TRUE(set.SaveMacros());
}

// A button or box of the page, which must be where the user can click it.
inline void ClickShown(const CMacroSettingsDlg& page, int id) {
    QWidget* control = FindControl(&page, id);
    ASSERT_NE(control, nullptr) << id;
    ASSERT_TRUE(control->isVisibleTo(&page)) << id << " is hidden";
    QTest::mouseClick(control, Qt::LeftButton);
}

// "New Macro", the name typed into the list's entry, Enter.
inline void NewMacro(const CMacroSettingsDlg& page, const QString& name) {
    ClickShown(page, CMacroSettingsDlg::kNewMacroId);
    CVixEdit* entry = page.List().NameEdit();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isVisibleTo(&page));
    QTest::keyClicks(entry, name);
    QTest::keyClick(entry, Qt::Key_Return);
}

// A left click on the row of the list or of the editor, as the user selects it.
inline void ClickRow(QWidget& control, const Rect32& row) {
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier,
                      QPoint((row.left + row.right) / 2, (row.top + row.bottom) / 2));
}

inline void RightClick(QWidget& control, QPoint at = QPoint(20, 10)) {
    QTest::mouseClick(&control, Qt::RightButton, Qt::NoModifier, at);
}

// Chooses an item of the editor's open context menu as the user does: hovering each row that leads
// to it, which opens its sub-menu, then clicking it.
inline void ChooseFromMenu(const CVixMacroCtrl& editor, int item) {
    SkinMenuBase* menu = editor.Menu();
    ASSERT_TRUE(menu != nullptr && menu->isVisible()) << "the menu is not open";
    while (menu != nullptr) {
        // A window takes the pointer once it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << "menu " << menu->Id();
        SkinMenuBase* next = nullptr;
        for (const MenuItem& row : menu->Items()) {
            const QPoint centre((row.rect.left + row.rect.right) / 2,
                                (row.rect.top + row.rect.bottom) / 2);
            if (row.id == item) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
                return;
            }
            for (SkinMenuBase* sub : menu->SubMenus()) {
                if (row.hasSubMenu && sub->Id() == row.id && sub->FindItem(item) != nullptr) {
                    // Sent to the menu itself: a moved cursor would find the page under the
                    // menu, where the offscreen platform has no stacking order.
                    QMouseEvent move(QEvent::MouseMove, centre, menu->mapToGlobal(centre),
                                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(menu, &move);
                    next = sub;
                }
            }
            if (next != nullptr) {
                break;
            }
        }
        ASSERT_TRUE(next == nullptr || next->isVisible()) << "sub-menu " << next->Id();
        menu = next;
    }
    FAIL() << "no menu item " << item;
}

// A macro page on its own, as the main window makes it: it loads from the test's data folder and
// times recordings by the test's clock. Shown, so that its entries can be open.
class MacroPageTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        SetHooks(&desktop);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.str()));
    }
    void TearDown() override {
        page.reset();
        qunsetenv("XDG_DATA_HOME");
        PopupTest::TearDown();
    }

    CMacroSettingsDlg& Open() {
        page = std::make_unique<CMacroSettingsDlg>(nullptr, [this] { return now; });
        page->show();
        return *page;
    }
    // The page on a new, empty macro "Rec".
    void OpenOnANewMacro() {
        Open();
        NewMacro(*page, "Rec");
    }
    void ClickStart() const { ClickShown(*page, CMacroSettingsDlg::kStartRecordId); }
    void ClickStop() const { ClickShown(*page, CMacroSettingsDlg::kStopRecordId); }
    CVixCheckBox& Box(int id) const { return *Find<CVixCheckBox>(*page, id); }
    CVixMacroCtrl& Editor() const { return page->Editor(); }
    std::vector<CMacroEvent> Recorded() const { return EventsOf(Editor().CurrentMacro()); }
    void Type(const std::vector<KeyStep>& keys) {
        for (const KeyStep& key : keys) {
            now += key.after;
            desktop.Key(key.code, key.up);
        }
    }

    DesktopKeys desktop;
    TempFolder data;
    qint64 now = 1000;
    std::unique_ptr<CMacroSettingsDlg> page;
};

} // namespace torvik::test
