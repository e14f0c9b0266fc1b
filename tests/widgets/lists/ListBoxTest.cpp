#include "ListTestSupport.h"
#include "skin/ControlMessages.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/CVixListBox.h"

#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

using namespace torvik;
using test::RecordingParent;
using test::Solid;

namespace {

using Command = std::pair<int, qintptr>;

const QColor kListBackground(0, 0, 80);
const QColor kThumb(200, 0, 0);
const QColor kNormalRow(190, 190, 190);
const QColor kSelectedRow(221, 255, 0);

// The macro page's list: 200 x 199, so 11 rows fit (v = 11) and the 11th runs past the bottom.
class ListBox : public testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 199;
    static constexpr int kVisible = kHeight / 18;

    void SetUp() override {
        parent.resize(260, 240);
        list = new CVixListBox(&parent);
        list->setGeometry(10, 10, kWidth, kHeight);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    void GiveScrollBar() {
        list->SetScrollImages({Solid(23, 199, Qt::black), Solid(23, 56, kThumb),
                               Solid(23, 56, kThumb), Solid(23, 16, Qt::green),
                               Solid(23, 16, Qt::green), Solid(23, 16, Qt::blue),
                               Solid(23, 16, Qt::blue)});
        parent.commands.clear();
    }

    // Names a new macro the way the user does: open the entry, type, press Enter.
    void Name(const QString& name) {
        list->BeginNameEntry();
        QTest::keyClicks(list->NameEdit(), name);
        QTest::keyClick(list->NameEdit(), Qt::Key_Return);
    }

    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const CBoxItem& row : list->Rows()) {
            texts.push_back(row.text);
        }
        return texts;
    }

    int SelectedIndex() const {
        const CBoxItem* selected = list->SelectedRow();
        return selected == nullptr ? -1 : int(selected - list->Rows().data());
    }

    QPoint RowCentre(int index) const {
        const Rect32& r = list->Rows()[index].rect;
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    RecordingParent parent;
    CVixListBox* list = nullptr;
};

TEST_F(ListBox, NewNamesAreMadeUnique) {
    struct Case {
        std::vector<QString> existing;
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {{}, "Macro", "Macro"},
        {{"Macro"}, "Macro", "Macro(1)"},
        {{"Macro", "Macro(1)"}, "Macro", "Macro(2)"},
        {{"Macro(1)"}, "Macro(1)", "Macro(2)"},
        {{"Macro(1)", "Macro(2)"}, "Macro(1)", "Macro(3)"},
        {{"Macro(2)", "Macro(1)"}, "Macro(1)", "Macro(3)"}, // found in a later pass
        {{"macro"}, "Macro", "Macro"},                      // case matters
        {{"Run (fast)"}, "Run (fast)", "Run (1)"},          // no number after "(" counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        while (!list->Rows().empty()) {
            list->DeleteSelectedRow();
        }
        std::int32_t id = 20;
        for (const QString& name : c.existing) {
            list->AddRow(name, id++);
        }
        Name(c.typed);
        std::vector<QString> expected = c.existing;
        expected.push_back(c.expected);
        EXPECT_EQ(Texts(), expected);
    }
}

TEST_F(ListBox, AddingMacroThreeTimesNumbersTheCopies) {
    Name("Macro");
    Name("Macro");
    Name("Macro");
    EXPECT_EQ(Texts(), (std::vector<QString>{"Macro", "Macro(1)", "Macro(2)"}));
}

TEST_F(ListBox, NewMacrosGetOneMoreThanTheLargestIdAndAtLeast16) {
    struct Case {
        std::vector<std::int32_t> existing;
        std::int32_t expected;
    };
    const Case cases[] = {
        {{}, 16}, {{16}, 17}, {{3, 7}, 16}, {{16, 40, 20}, 41}, {{15}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.existing.size() << " rows, expect " << c.expected);
        while (!list->Rows().empty()) {
            list->DeleteSelectedRow();
        }
        for (std::int32_t id : c.existing) {
            list->AddRow("m" + QString::number(id), id);
        }
        parent.commands.clear();
        Name("New");
        ASSERT_NE(list->SelectedRow(), nullptr);
        EXPECT_EQ(list->SelectedRow()->id, c.expected);
        EXPECT_EQ(list->SelectedRow()->text, "New");
        EXPECT_EQ(parent.commands, (std::vector<Command>{{kListRowSelected, c.expected}}));
    }
}

TEST_F(ListBox, IdsAreReusedOnceTheirRowsAreGone) {
    Name("a");
    Name("b");
    Name("c");
    ASSERT_EQ(list->Rows().back().id, 18);
    list->DeleteSelectedRow(); // c, the largest id
    Name("d");
    EXPECT_EQ(list->Rows().back().id, 18);
    while (!list->Rows().empty()) {
        list->DeleteSelectedRow();
    }
    Name("e");
    EXPECT_EQ(list->Rows().back().id, 16);
}

TEST_F(ListBox, NameEntryOpensBelowTheLastRowAndCommitsOnEnter) {
    list->AddRow("one", 16);
    list->AddRow("two", 17);
    parent.commands.clear();

    list->BeginNameEntry();
    CVixEdit* edit = list->NameEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    // Next-row place: from the last row's bottom (5 + 2 * 18), 3 px in, 26 px short of the margin.
    EXPECT_EQ(edit->geometry(), QRect(3, 41, (kWidth - 2 - 26) - 3, 18));
    EXPECT_EQ(edit->font().pixelSize(), 16);

    QTest::keyClicks(edit, "Fire");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(Texts(), (std::vector<QString>{"one", "two", "Fire"}));
    EXPECT_EQ(SelectedIndex(), 2);
    EXPECT_EQ(parent.commands, (std::vector<Command>{{kListRowSelected, 18}}));
    EXPECT_FALSE(list->FinishNameEntry()) << "already closed";
}

TEST_F(ListBox, AnEmptyNameClosesTheEntryAndAddsNothing) {
    list->AddRow("one", 16);
    parent.commands.clear();
    list->BeginNameEntry();
    EXPECT_TRUE(list->FinishNameEntry());
    EXPECT_FALSE(list->NameEdit()->isVisible());
    EXPECT_EQ(Texts(), (std::vector<QString>{"one"}));
    EXPECT_TRUE(parent.commands.empty());
    EXPECT_FALSE(list->FinishNameEntry());
}

TEST_F(ListBox, AskingForASecondEntryFinishesTheOpenOne) {
    list->BeginNameEntry();
    QTest::keyClicks(list->NameEdit(), "Jump");
    list->BeginNameEntry();
    EXPECT_EQ(Texts(), (std::vector<QString>{"Jump"}));
    EXPECT_FALSE(list->NameEdit()->isVisible()) << "finishing does not reopen";
}

TEST_F(ListBox, AClickInTheListFinishesTheEntryFirst) {
    list->AddRow("one", 16);
    list->AddRow("two", 17);
    list->BeginNameEntry();
    QTest::keyClicks(list->NameEdit(), "three");
    parent.commands.clear();

    QTest::mousePress(list, Qt::LeftButton, {}, RowCentre(0));
    EXPECT_EQ(Texts(), (std::vector<QString>{"one", "two", "three"}));
    EXPECT_EQ(SelectedIndex(), 2) << "the press only finished the entry";
    EXPECT_EQ(parent.commands, (std::vector<Command>{{kListRowSelected, 18}}));

    QTest::mouseRelease(list, Qt::LeftButton, {}, RowCentre(0));
    EXPECT_EQ(SelectedIndex(), 0);
    EXPECT_EQ(parent.commands.back(), Command(kListRowSelected, 16));
}

TEST_F(ListBox, ClickingARowSelectsOnlyItAndReportsItsId) {
    list->AddRow("one", 16);
    list->AddRow("two", 30);
    list->AddRow("three", 17);
    parent.commands.clear();

    QTest::mousePress(list, Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(SelectedIndex(), 1);
    EXPECT_TRUE(parent.commands.empty()) << "reported on release";
    QTest::mouseRelease(list, Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(parent.commands, (std::vector<Command>{{kListRowSelected, 30}}));
    int selectedCount = 0;
    for (const CBoxItem& row : list->Rows()) {
        selectedCount += row.selected ? 1 : 0;
    }
    EXPECT_EQ(selectedCount, 1);

    parent.commands.clear();
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(100, 150)); // below every row
    EXPECT_EQ(SelectedIndex(), 1);
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(ListBox, DeletingReportsTheRowAndSelectsItsNeighbour) {
    struct Case {
        int rows;
        int deleted;
        std::vector<QString> remaining;
        int selected;
        std::vector<Command> commands;
    };
    const Case cases[] = {
        {3, 2, {"r0", "r1"}, 1, {{kListRowDeleting, 102}, {kListRowSelected, 101}}},
        {3, 0, {"r1", "r2"}, 0, {{kListRowDeleting, 100}, {kListRowSelected, 101}}},
        {3, 1, {"r0", "r2"}, 1, {{kListRowDeleting, 101}, {kListRowSelected, 102}}},
        {1, 0, {}, -1, {{kListRowDeleting, 100}, {kListRowSelected, 0}}},
        {0, -1, {}, -1, {}}, // nothing selected, nothing happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delete " << c.deleted << " of " << c.rows);
        while (!list->Rows().empty()) {
            list->DeleteSelectedRow();
        }
        for (int i = 0; i < c.rows; ++i) {
            list->AddRow("r" + QString::number(i), 100 + i);
        }
        if (c.deleted >= 0) {
            QTest::mouseClick(list, Qt::LeftButton, {}, RowCentre(c.deleted));
        }
        parent.commands.clear();
        list->DeleteSelectedRow();
        EXPECT_EQ(Texts(), c.remaining);
        EXPECT_EQ(SelectedIndex(), c.selected);
        EXPECT_EQ(parent.commands, c.commands);
    }
}

TEST_F(ListBox, OverflowingRowsShowTheScrollBarAndItScrollsThem) {
    GiveScrollBar();
    CVixScrollCtrl* bar = list->ScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(kWidth - 23, 0, 23, kHeight));
    EXPECT_EQ(bar->Minimum(), kVisible);
    EXPECT_EQ(bar->Position(), kVisible);
    EXPECT_FALSE(bar->isVisible());

    const int count = 13;
    for (int i = 0; i < count; ++i) {
        list->AddRow("row" + QString::number(i), 16 + i);
    }
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->Maximum(), count);
    EXPECT_EQ(bar->Position(), count - 1);
    // The last row ends at the bottom; every row moved by the same amount.
    const auto& rows = list->Rows();
    EXPECT_EQ(rows.back().rect.bottom, kHeight);
    const int shift = kHeight - (23 + 18 * (count - 1));
    EXPECT_EQ(rows.front().rect.top, 5 + shift);
    // Position 12 of 11 .. 13: the thumb (56 px) half way down the 111 px it can travel.
    EXPECT_EQ(list->grab().toImage().pixelColor(kWidth - 11, 16 + 55 + 28), kThumb);

    // The first arrow goes to the smallest position: row v ends 8 px below the bottom.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(11, 8));
    EXPECT_EQ(bar->Position(), kVisible);
    EXPECT_EQ(rows[kVisible].rect.bottom, kHeight + 8);
    EXPECT_EQ(rows.front().rect.top, 5 + (kHeight + 8) - (23 + 18 * kVisible));

    // The second arrow goes back to the end.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(11, kHeight - 8));
    EXPECT_EQ(bar->Position(), count);
    EXPECT_EQ(rows.back().rect.bottom, kHeight);

    // Dragging the thumb to the middle of the range shows row 12 (of 11 .. 13) at the bottom.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(11, 16 + 28 + (kHeight - 32 - 56) / 2));
    EXPECT_EQ(bar->Position(), 12);
    EXPECT_EQ(rows[12].rect.bottom, kHeight);
}

TEST_F(ListBox, TheScrollBarHidesWhenTheRowsFitAgain) {
    GiveScrollBar();
    for (int i = 0; i < 12; ++i) {
        list->AddRow("row" + QString::number(i), 16 + i);
    }
    ASSERT_TRUE(list->ScrollBar()->isVisible());
    list->DeleteSelectedRow();
    list->DeleteSelectedRow();
    EXPECT_FALSE(list->ScrollBar()->isVisible());
    EXPECT_EQ(list->Rows().front().rect, (Rect32{4, 5, kWidth - 2, 23}));

    // With the bar shown, the name entry gives way to it instead of the 26 px gap.
    for (int i = 0; i < 3; ++i) {
        list->AddRow("more", 40 + i);
    }
    ASSERT_TRUE(list->ScrollBar()->isVisible());
    list->BeginNameEntry();
    EXPECT_EQ(list->NameEdit()->geometry(), QRect(3, kHeight - 20, kWidth - 2 - 23 - 3, 18));
    EXPECT_EQ(list->Rows().back().rect.bottom, kHeight - 20) << "rows moved up to make room";
}

// Counts the pixels inside a row that are (nearly) fully covered by text of this colour; edge
// pixels of antialiased glyphs are blends and do not count.
int InkInRow(const QImage& shown, const Rect32& r, QColor color) {
    int count = 0;
    for (int y = std::max(r.top, 0); y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - color.red()) +
                                 std::abs(pixel.green() - color.green()) +
                                 std::abs(pixel.blue() - color.blue());
            count += distance <= 90 ? 1 : 0;
        }
    }
    return count;
}

TEST_F(ListBox, PaintsTheBackgroundAndTheSelectedRowInItsColour) {
    list->SetBackgroundImage(Solid(50, 50, kListBackground));
    list->AddRow("HHHH", 16);
    list->AddRow("HHHH", 17);
    const QImage shown = list->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), kListBackground);
    EXPECT_EQ(shown.pixelColor(kWidth - 2, kHeight - 2), kListBackground);
    const auto& rows = list->Rows();
    EXPECT_GT(InkInRow(shown, rows[0].rect, kNormalRow), 0);
    EXPECT_EQ(InkInRow(shown, rows[0].rect, kSelectedRow), 0);
    EXPECT_GT(InkInRow(shown, rows[1].rect, kSelectedRow), 0);
    EXPECT_EQ(InkInRow(shown, rows[1].rect, kNormalRow), 0);
}

TEST_F(ListBox, ANameTooWideLosesAtMostFourCharactersPerPainting) {
    list->setGeometry(10, 10, 60, kHeight);
    const QString name(14, u'W');
    list->AddRow(name, 16);
    const QFontMetrics metrics(list->font());
    const int room = 60 - 2 - 4;
    int fits = int(name.size());
    while (metrics.horizontalAdvance(name.left(fits)) > room) {
        --fits;
    }
    ASSERT_LT(fits, name.size() - 4) << "the name must need more than one painting";

    for (int painting = 1; painting <= 4; ++painting) {
        list->grab();
        const QString shown = list->Rows().front().text;
        EXPECT_EQ(shown, name.left(std::max<qsizetype>(fits, name.size() - 4 * painting)))
            << "after painting " << painting;
    }
    EXPECT_EQ(list->Rows().front().text.size(), fits);
}

} // namespace
