// The event editor of the macro page: its context menu records into the macro, inserts mouse
// events and deletes rows; its delay entry; the names its rows show.
#include "MacroPageSupport.h"

#include <QFontMetrics>
#include <algorithm>
#include <limits>

using namespace torvik;
using namespace torvik::test;

namespace {

CMacroEvent Button(std::uint16_t code, EventState state) {
    return {std::uint8_t(EventKind::MouseButton), code, std::uint8_t(state), 0};
}
CMacroEvent Wheel(std::uint16_t code) {
    return {std::uint8_t(EventKind::Wheel), code, std::uint8_t(EventState::Press), 0};
}

// A new macro given rows, the last one selected.
class EditorPage : public MacroPageTest {
protected:
    CMacro& OpenWithRows(const std::vector<CMacroEvent>& rows) {
        OpenOnANewMacro();
        CMacro& macro = *Editor().CurrentMacro();
        for (const CMacroEvent& e : rows) {
            AddEvent(macro, e.kind, e.code, e.state, e.delay, InsertMode::Append);
        }
        return macro;
    }
    void Select(const CMacro& macro, int row) {
        ClickRow(Editor(), macro.events.at(static_cast<std::size_t>(row)).rect);
    }
    void Choose(int item) {
        RightClick(Editor());
        ChooseFromMenu(Editor(), item);
    }
};

constexpr int kStartRecordButton = 0;

struct RecordIntoCase : NamedCase {
    int selected;
    int item; // menu item, or the "Start Record" button
    std::vector<CMacroEvent> recorded;
    bool boxesEnabled;
};

class RecordInto : public EditorPage, public testing::WithParamInterface<RecordIntoCase> {};

TEST_P(RecordInto, KeysGoWhereTheCommandPutsThem) {
    const RecordIntoCase& c = GetParam();
    const CMacro& macro = OpenWithRows({Down(kA), Up(kA)});
    Select(macro, c.selected);
    if (c.item == kStartRecordButton) {
        ClickStart();
    } else {
        Choose(c.item);
    }
    ASSERT_TRUE(page->IsRecording());
    EXPECT_EQ(Box(CMacroSettingsDlg::kRecordDelayId).isEnabled(), c.boxesEnabled);
    EXPECT_EQ(Box(CMacroSettingsDlg::kRecordHoldId).isEnabled(), c.boxesEnabled);
    Type({{kB, kDown}, {kB, kUp}});
    ClickStop();
    EXPECT_EQ(Recorded(), c.recorded);
}

INSTANTIATE_TEST_SUITE_P(Commands, RecordInto,
                         testing::Values(RecordIntoCase{{"BeforeTheFirstRow"},
                                                        0,
                                                        CVixMacroCtrl::RecordBefore,
                                                        {Down(kB), Up(kB), Down(kA), Up(kA)},
                                                        true},
                                         RecordIntoCase{{"BeforeTheSecondRow"},
                                                        1,
                                                        CVixMacroCtrl::RecordBefore,
                                                        {Down(kA), Down(kB), Up(kB), Up(kA)},
                                                        true},
                                         RecordIntoCase{{"AfterTheFirstRow"},
                                                        0,
                                                        CVixMacroCtrl::RecordAfter,
                                                        {Down(kA), Down(kB), Up(kB), Up(kA)},
                                                        true},
                                         RecordIntoCase{{"AfterTheLastRow"},
                                                        1,
                                                        CVixMacroCtrl::RecordAfter,
                                                        {Down(kA), Up(kA), Down(kB), Up(kB)},
                                                        true},
                                         RecordIntoCase{{"StartRecordEmptiesTheMacro"},
                                                        1,
                                                        kStartRecordButton,
                                                        {Down(kB), Up(kB)},
                                                        false}),
                         CaseName());

constexpr int kNoRow = -1;

struct EditCase : NamedCase {
    int selected;
    int item;
    std::vector<CMacroEvent> rows; // afterwards
    int selectedAfter;
};

class MenuEdit : public EditorPage, public testing::WithParamInterface<EditCase> {};

TEST_P(MenuEdit, RowsChangeAroundTheSelection) {
    const EditCase& c = GetParam();
    CMacro& macro = OpenWithRows({Down(kA), Up(kA), Down(kB)});
    if (c.selected == kNoRow) {
        for (CEventItem& row : macro.events) {
            row.selected = 0;
        }
    } else {
        Select(macro, c.selected);
    }
    Choose(c.item);
    EXPECT_EQ(EventsOf(&macro), c.rows);
    EXPECT_EQ(macro.FirstSelected(), c.selectedAfter);
    EXPECT_FALSE(Editor().Menu()->isVisible());
}

using enum EventState;

INSTANTIATE_TEST_SUITE_P(
    Items, MenuEdit,
    testing::Values(
        EditCase{{"LeftClickAfterRow2"},
                 1,
                 10,
                 {Down(kA), Up(kA), Button(MouseCode::Left, Press),
                  Button(MouseCode::Left, Release), Down(kB)},
                 3},
        EditCase{{"MiddleClickAfterRow1"},
                 0,
                 18,
                 {Down(kA), Button(MouseCode::Middle, Press), Button(MouseCode::Middle, Release),
                  Up(kA), Down(kB)},
                 2},
        EditCase{{"RightDownAfterTheLastRow"},
                 2,
                 12,
                 {Down(kA), Up(kA), Down(kB), Button(MouseCode::Right, Press)},
                 3},
        EditCase{{"ForwardUp"},
                 1,
                 21,
                 {Down(kA), Up(kA), Button(MouseCode::Forward, Release), Down(kB)},
                 2},
        EditCase{{"BackUpWithNoRowSelectedGoesFirst"},
                 kNoRow,
                 25,
                 {Button(MouseCode::Back, Release), Down(kA), Up(kA), Down(kB)},
                 0},
        EditCase{
            {"WheelDown"}, 0, 28, {Down(kA), Wheel(MouseCode::WheelDown), Up(kA), Down(kB)}, 1},
        EditCase{{"WheelUp"}, 2, 29, {Down(kA), Up(kA), Down(kB), Wheel(MouseCode::WheelUp)}, 3},
        EditCase{
            {"DeleteSelectsTheNextRow"}, 1, CVixMacroCtrl::DeleteEvent, {Down(kA), Down(kB)}, 1},
        EditCase{{"DeleteTheLastSelectsTheFirst"},
                 2,
                 CVixMacroCtrl::DeleteEvent,
                 {Down(kA), Up(kA)},
                 0}),
    CaseName());

struct DelayCase : NamedCase {
    int item;
    QString typed;
    bool finishWithClick; // a left click in the editor instead of Enter
    std::vector<CMacroEvent> rows;
};

class DelayEntry : public EditorPage, public testing::WithParamInterface<DelayCase> {};

TEST_P(DelayEntry, ATypedNumberBecomesTheSelectedRowsDelay) {
    const DelayCase& c = GetParam();
    const CMacro& macro = OpenWithRows({Down(kA, 40), Up(kA, 40)});
    Select(macro, 0);
    Choose(c.item);
    CVixEdit* edit = Editor().DelayEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->pos(), QPoint(macro.events[0].rect.left + 120, macro.events[0].rect.top + 2));
    EXPECT_EQ(page->focusWidget(), edit);

    QTest::keyClicks(edit, c.typed);
    if (c.finishWithClick) {
        ClickRow(Editor(), macro.events[1].rect);
    } else {
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(EventsOf(&macro), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DelayEntry,
    testing::Values(
        DelayCase{
            {"EditDelay"}, CVixMacroCtrl::EditDelay, "250", false, {Down(kA, 250), Up(kA, 40)}},
        DelayCase{
            {"InsertDelay"}, CVixMacroCtrl::InsertDelay, "250", false, {Down(kA, 250), Up(kA, 40)}},
        DelayCase{{"EmptyLeavesTheDelay"},
                  CVixMacroCtrl::EditDelay,
                  "",
                  false,
                  {Down(kA, 40), Up(kA, 40)}},
        DelayCase{{"LettersAreRefused"},
                  CVixMacroCtrl::EditDelay,
                  "7x5",
                  false,
                  {Down(kA, 75), Up(kA, 40)}},
        DelayCase{{"TooLargeGivesTheLargestDelay"},
                  CVixMacroCtrl::EditDelay,
                  "99999999999",
                  false,
                  {Down(kA, std::numeric_limits<std::int32_t>::max()), Up(kA, 40)}},
        DelayCase{{"ClickInTheEditorFinishes"},
                  CVixMacroCtrl::EditDelay,
                  "12",
                  true,
                  {Down(kA, 12), Up(kA, 40)}}),
    CaseName());

enum class WhileOpen { OtherMacroChosen, ItsRowDeleted, RowInsertedAfterIt, RecordedAfterIt };

struct OpenDelayCase : NamedCase {
    WhileOpen action;
    std::vector<CMacroEvent> rows; // of the macro the entry was opened in, afterwards
};

class OpenDelayEntry : public EditorPage, public testing::WithParamInterface<OpenDelayCase> {};

// 250 is typed into the entry of the first row of "Rec"; the user then does something else
// before pressing Enter. No other row, of that macro or of another, takes the number.
TEST_P(OpenDelayEntry, BelongsToTheRowItWasOpenedOn) {
    const OpenDelayCase& c = GetParam();
    const std::vector<CMacroEvent> otherRows{Down(kB, 40), Up(kB, 40)}; // its last one selected
    SaveMacroFiles({{u"Other", 16, otherRows}, {u"Rec", 17, {Down(kA, 40), Up(kA, 40)}}});
    Open();
    const CMacro& rec = *Editor().CurrentMacro();
    ASSERT_EQ(rec.id, 17);
    Select(rec, 0);
    Choose(CVixMacroCtrl::EditDelay);
    CVixEdit* edit = Editor().DelayEdit();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "250");

    switch (c.action) {
    case WhileOpen::OtherMacroChosen:
        ClickRow(page->List(), page->List().Rows().front().rect);
        ASSERT_EQ(Editor().CurrentMacro()->id, 16);
        break;
    case WhileOpen::ItsRowDeleted:
        Choose(CVixMacroCtrl::DeleteEvent);
        break;
    case WhileOpen::RowInsertedAfterIt:
        Choose(8); // "Left button", "Down"
        break;
    case WhileOpen::RecordedAfterIt:
        Choose(CVixMacroCtrl::RecordAfter);
        Type({{kB, kDown}, {kB, kUp}});
        ClickStop();
        break;
    }
    EXPECT_FALSE(edit->isVisible());
    QWidget* focus = page->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : page.get(), Qt::Key_Return);

    EXPECT_EQ(EventsOf(page->Macros().FindMacro(17)), c.rows);
    EXPECT_EQ(EventsOf(page->Macros().FindMacro(16)), otherRows);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OpenDelayEntry,
    testing::Values(
        OpenDelayCase{
            {"OtherMacroChosen"}, WhileOpen::OtherMacroChosen, {Down(kA, 250), Up(kA, 40)}},
        OpenDelayCase{{"ItsRowDeleted"}, WhileOpen::ItsRowDeleted, {Up(kA, 40)}},
        OpenDelayCase{{"RowInsertedAfterIt"},
                      WhileOpen::RowInsertedAfterIt,
                      {Down(kA, 250), Button(MouseCode::Left, EventState::Press), Up(kA, 40)}},
        OpenDelayCase{{"RecordedAfterIt"},
                      WhileOpen::RecordedAfterIt,
                      {Down(kA, 250), Down(kB), Up(kB), Up(kA, 40)}}),
    CaseName());

struct ScrollCase : NamedCase {
    int rows;
    int viewBottom; // of the editor the macro was made in; the page's ends at 199
    bool recorded;  // else saved and shown when the page opens
    int deleted;    // rows deleted after scrolling to the end, from the middle of the view
};

class Scrolling : public EditorPage, public testing::WithParamInterface<ScrollCase> {};

// Rows are 18 px from 5 down; the editor shows 11. Whatever the count, every row is whole in the
// editor at one scroll position or another, and the rows stay one below the other. Right after
// opening the first row is in view, right after recording the last one.
TEST_P(Scrolling, EveryRowCanBeScrolledIntoView) {
    const ScrollCase& c = GetParam();
    CMacro* macro = nullptr;
    if (c.recorded) {
        macro = &OpenWithRows({});
        ClickStart();
        for (int key = 0; key < c.rows / 2; ++key) {
            Type({{kA + key, kDown}, {kA + key, kUp}});
        }
        ClickStop();
    } else {
        ProfileMacro saved{u"Long", 16, {}};
        for (int row = 0; row < c.rows; ++row) {
            saved.events.push_back(Down(kA + row));
        }
        SaveMacroFiles({saved}, {0, 0, 200, c.viewBottom});
        Open();
        macro = Editor().CurrentMacro();
    }
    ASSERT_NE(macro, nullptr);
    ASSERT_EQ(macro->events.size(), std::size_t(c.rows));
    const auto inView = [this](const CEventItem& row) {
        return row.rect.top >= 0 && row.rect.bottom <= Editor().height();
    };
    EXPECT_TRUE(inView(c.recorded ? macro->events.back() : macro->events.front()));

    CVixScrollCtrl& bar = *Editor().ScrollBar();
    if (c.deleted > 0) {
        bar.SetPosition(bar.Maximum());
        // The rows below it move up one by one; the view does not move.
        Select(*macro, c.rows - c.deleted - 1);
        for (int row = 0; row < c.deleted; ++row) {
            Choose(CVixMacroCtrl::DeleteEvent);
        }
        ASSERT_EQ(macro->events.size(), std::size_t(c.rows - c.deleted));
    }
    // The rows as they are, then at every position the bar offers.
    std::vector<bool> seen(macro->events.size(), false);
    const auto look = [&] {
        for (std::size_t row = 0; row < macro->events.size(); ++row) {
            seen[row] = seen[row] || inView(macro->events[row]);
            EXPECT_EQ(macro->events[row].rect.top, macro->events.front().rect.top + 18 * int(row));
        }
    };
    look();
    for (int position = bar.Minimum(); position <= bar.Maximum(); ++position) {
        bar.SetPosition(position);
        look();
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0)
        << "a row never in view: "
        << std::distance(seen.begin(), std::find(seen.begin(), seen.end(), false));
}

INSTANTIATE_TEST_SUITE_P(Rows, Scrolling,
                         testing::Values(ScrollCase{{"FewerThanTheViewHolds"}, 5, 199, false, 0},
                                         ScrollCase{{"AsManyAsTheViewHolds"}, 11, 199, false, 0},
                                         ScrollCase{{"OneMore"}, 12, 199, false, 0},
                                         ScrollCase{{"TwoMore"}, 13, 199, false, 0},
                                         ScrollCase{{"ViewTallerThanTheEditor"}, 22, 400, false, 0},
                                         ScrollCase{{"RecordedOneMore"}, 12, 199, true, 0},
                                         ScrollCase{{"RecordedPastTheBottom"}, 16, 199, true, 0},
                                         ScrollCase{{"DeletedBelowAFullView"}, 14, 199, false, 5}),
                         CaseName());

TEST_F(EditorPage, TheMenuOpensAtTheClickButNotWhileRecording) {
    OpenWithRows({Down(kA)});
    ClickStart();
    RightClick(Editor());
    EXPECT_TRUE(Editor().Menu() == nullptr || !Editor().Menu()->isVisible());

    ClickStop();
    const QPoint at(30, 12);
    RightClick(Editor(), at);
    EXPECT_TRUE(Editor().Menu()->isVisible());
    EXPECT_EQ(Editor().Menu()->pos(), Editor().mapToGlobal(at));
}

// The items that do something when chosen (the others open sub-menus).
void CollectLeaves(const SkinMenuBase& menu, std::vector<int>& ids) {
    for (const MenuItem& item : menu.Items()) {
        if (!item.hasSubMenu) {
            ids.push_back(item.id);
        }
    }
    for (const SkinMenuBase* sub : menu.SubMenus()) {
        CollectLeaves(*sub, ids);
    }
}

TEST_F(EditorPage, WithoutAMacroOnlyRecordAfterDoesAnything) {
    Open();
    ASSERT_EQ(Editor().CurrentMacro(), nullptr);
    RightClick(Editor());
    ASSERT_NE(Editor().Menu(), nullptr) << "made at the first right click";
    std::vector<int> items;
    CollectLeaves(*Editor().Menu(), items);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int>{1,  2,  4,  5,  6,  8,  9,  10, 12, 13, 14,
                                       16, 17, 18, 20, 21, 22, 24, 25, 26, 28, 29}));
    for (const int item : items) {
        if (item == CVixMacroCtrl::RecordAfter) {
            continue;
        }
        Choose(item);
        EXPECT_FALSE(page->IsRecording()) << item;
        EXPECT_TRUE(page->Macros().Macros().empty()) << item;
        EXPECT_EQ(Editor().DelayEdit(), nullptr) << item;
    }

    Choose(CVixMacroCtrl::RecordAfter);
    EXPECT_TRUE(page->IsRecording());
    Type({{kA, kDown}, {kA, kUp}});
    EXPECT_TRUE(page->Macros().Macros().empty()) << "the keys have no macro to go to";
    ClickStop();
}

struct NameCase : NamedCase {
    std::uint16_t code;
    std::uint8_t state;
    QString shown;
};

class RowName : public testing::TestWithParam<NameCase> {};

TEST_P(RowName, MouseCodesShowTheMouseTextWhateverTheKind) {
    const NameCase& c = GetParam();
    EXPECT_EQ(MacroEventName(c.code, c.state), c.shown);
}

constexpr auto kPress = std::uint8_t(EventState::Press);
constexpr auto kRelease = std::uint8_t(EventState::Release);

INSTANTIATE_TEST_SUITE_P(
    Codes, RowName,
    testing::Values(NameCase{{"BackDown"}, MouseCode::Back, kPress, "Back button Down"},
                    NameCase{{"BackUp"}, MouseCode::Back, kRelease, "Back button Up"},
                    NameCase{{"ForwardDown"}, MouseCode::Forward, kPress, "Forward button Down"},
                    NameCase{{"LeftUp"}, MouseCode::Left, kRelease, "Left button Up"},
                    NameCase{{"RightDown"}, MouseCode::Right, kPress, "Right button Down"},
                    NameCase{{"MiddleInAnotherState"}, MouseCode::Middle, 2, "Middle Button"},
                    NameCase{{"WheelDownInAnyState"}, MouseCode::WheelDown, 2, "Scroll wheel Down"},
                    NameCase{{"WheelUpReleased"}, MouseCode::WheelUp, kRelease, "Scroll wheel Up"},
                    NameCase{{"Key"}, kA, kPress, "A"}),
    CaseName());

} // namespace

namespace {

TEST_F(EditorPage, RowsRecordedWhileThePageIsHiddenStillReachTheScrollBar) {
    OpenOnANewMacro();
    ClickStart();
    page->hide(); // the user went on to another page; the recording goes on
    for (int key = 0; key < 12; ++key) {
        Type({{0x41 + key, false, 10}, {0x41 + key, true, 10}});
    }
    page->show();
    ClickStop();
    const std::vector<CEventItem>& rows = Editor().CurrentMacro()->events;
    EXPECT_EQ(Editor().ScrollBar()->Maximum(), static_cast<int>(rows.size()));
    EXPECT_EQ(Editor().ScrollBar()->Position(), Editor().ScrollBar()->Maximum());
    EXPECT_EQ(rows.back().rect.bottom, Editor().height()) << "the last row ends the view";
}

TEST_F(EditorPage, ContextMenusAreWideEnoughForTheirTexts) {
    OpenOnANewMacro();
    RightClick(Editor());
    ASSERT_NE(Editor().Menu(), nullptr);
    CVixMenu& menu = *Editor().Menu();
    // A row's text runs from 11 pixels in to 15 short of the right edge.
    constexpr int kRowMargins = 26;
    const auto fits = [](CVixMenu& shown, int leastWidth) {
        EXPECT_GE(shown.width(), leastWidth);
        const QFontMetrics metrics(shown.MenuFont());
        for (const MenuItem& item : shown.Items()) {
            EXPECT_LE(metrics.horizontalAdvance(item.text) + kRowMargins, shown.width())
                << item.text.toStdString();
        }
    };
    fits(menu, CVixMacroCtrl::kMenuWidth);
    fits(*menu.GetSubMenu(CVixMacroCtrl::InsertMouseEvent), CVixMacroCtrl::kMouseEventMenuWidth);
}

} // namespace
