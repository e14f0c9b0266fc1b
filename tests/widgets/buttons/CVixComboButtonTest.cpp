/*
 * Checks the two combo buttons, which open a menu and show the chosen item as their caption. The
 * fixture builds one in a recording window, feeds it a clock the test moves by hand, and offers a
 * second window to press on. A choice goes from the menu to the combo, from there to the parent,
 * and only then into the caption; the tests follow it with real clicks or by sending the menu's
 * message directly. Menus must exist before a click can open them, so most tests add items first.
 */
#include "skin/buttons/CVixComboButton.h"

#include "ButtonTestSupport.h"
#include "skin/Skin.h"

#include <QCursor>
#include <QFontMetrics>
#include <gtest/gtest.h>
#include <memory>

using namespace torvik;
using namespace torvik::test;

namespace {

constexpr int kComboId = 1023;
constexpr int kDefaultCommands = 255;
constexpr int kScrollUp = 11;
const QRect kWindowRect(300, 300, 182, 25);
// What the parent's log holds after a menu closes: the kMenuClosing message is passed on twice,
// with 1 and then with 0.
const std::vector<std::string> kClosingRelayed{"sys 2234 1", "sys 2234 0"};

// Rows count from 0. The point lies 20 pixels in from the left edge and halfway down the row, in
// the menu's own coordinates.
QPoint RowPoint(const SkinMenuBase& menu, int row) {
    const ItemRect& r = menu.Items().at(static_cast<std::size_t>(row)).rect;
    return {r.left + 20, (r.top + r.bottom) / 2};
}

// A window exactly the size of its combo button, so that the menu opening below it lies outside
// the window; the tick count is the test's. Presses "elsewhere" land on a separate window.
template <typename Combo> class ComboWindow : public testing::Test {
protected:
    void SetUp() override {
        QCursor::setPos(QPoint(1, 1));
        ShowWindow(elsewhere, QRect(20, 20, 100, 100));
        window = std::make_unique<RecordingWindow>();
        combo = new Combo(window.get());
        SetControlId(combo, kComboId);
        combo->setGeometry(0, 0, kWindowRect.width(), kWindowRect.height());
        // The combo takes its time from the fixture's counter, so tests can step over the reopen
        // lock without waiting. The source must be set before a menu is made, because the menu's
        // number comes from it too.
        combo->SetTickSource([this] { return now; });
        combo->SetImages(SolidPicture(Qt::black), SolidPicture(Qt::black), SolidPicture(Qt::black));
        ShowWindow(*window, kWindowRect);
    }
    // The scroll item is row 2, counting from 0. Items 255 and 14 get sub-items in some tests.
    void AddFunctionItems() {
        combo->AddItem(kDefaultCommands, "Default Commands");
        combo->AddItem(9, "Profile switch up");
        combo->AddItem(kScrollUp, "Scroll up");
        combo->AddItem(14, "Assign record macro");
    }
    SkinMenuBase* Menu() const { return combo->Menu(); }
    // Goes through the window and not straight to the combo, so an open menu sees the press first
    // and can close on it.
    void Click() { ClickThroughWindow(*combo, combo->rect().center()); }

    PressSurface elsewhere;
    std::unique_ptr<RecordingWindow> window;
    Combo* combo = nullptr; // owned by window
    qint64 now = 100000;
};

using FunctionCombo = ComboWindow<CVixComboButton>;
using AngleSnapCombo = ComboWindow<CZUMComboButton>;

TEST_F(FunctionCombo, FirstItemMakesAMenuTwoPixelsNarrowerThanTheButton) {
    EXPECT_EQ(Menu(), nullptr);
    // A sub-item needs an existing menu, so this call is ignored. The AddItem calls below make the
    // menu, and its 4 items show that the early sub-item was not kept for later.
    combo->AddSubItem(0, kDefaultCommands, "Left Click");
    EXPECT_EQ(Menu(), nullptr) << "nothing to add to without a menu";
    AddFunctionItems();
    ASSERT_NE(Menu(), nullptr);
    // The button is 182 wide, so the menu is 180. The height remains 10 even after four items, as
    // long as the menu has not been opened.
    EXPECT_EQ(Menu()->size(), QSize(180, 10));
    EXPECT_EQ(Menu()->Id(), static_cast<int>(now)) << "the tick count of creation";
    EXPECT_EQ(Menu()->Owner(), combo);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_EQ(Menu()->Items().size(), 4u);
}

TEST_F(FunctionCombo, CreateMenuMakesAFixedWidthMenuOrResizesTheOldOne) {
    combo->CreateMenu();
    ASSERT_NE(Menu(), nullptr);
    SkinMenuBase* made = Menu();
    EXPECT_EQ(made->size(), QSize(CVixComboButton::kMenuWidth, 10));
    // Moves the menu away so that the second CreateMenu visibly puts it back at (0, 0). That call
    // keeps the same object and sets its height to 20 instead of 10.
    made->move(50, 60);
    combo->CreateMenu();
    EXPECT_EQ(Menu(), made);
    EXPECT_EQ(made->geometry(), QRect(0, 0, CVixComboButton::kMenuWidth, 20));
}

TEST_F(AngleSnapCombo, CreateMenuIsFiftyFivePixelsWide) {
    combo->CreateMenu();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->size(), QSize(CZUMComboButton::kMenuWidth, 10));
}

TEST_F(FunctionCombo, ReleaseOpensTheMenuTwoPixelsAboveTheBottomEdge) {
    AddFunctionItems();
    // Sent straight to the combo in two halves, so the state between press and release can be
    // checked.
    QTest::mousePress(combo, Qt::LeftButton);
    EXPECT_FALSE(Menu()->isVisible()) << "opens on release";
    EXPECT_EQ(combo->VisualState(), ButtonState::Pressed);
    QTest::mouseRelease(combo, Qt::LeftButton);
    ASSERT_TRUE(Menu()->isVisible());
    EXPECT_EQ(combo->VisualState(), ButtonState::Normal);
    // The window starts at y 300 and the button is 25 high, so the menu begins at 300 + 25 - 2 =
    // 323 and overlaps the button by two pixels.
    EXPECT_EQ(Menu()->pos(), QPoint(kWindowRect.left(), kWindowRect.top() + 25 - 2));
    EXPECT_TRUE(window->log.empty()) << "opening tells the parent nothing";
}

TEST_F(FunctionCombo, UpwardMenuEndsAtTheButtonsTopEdge) {
    AddFunctionItems();
    combo->SetOpenUpward(true);
    Click();
    ASSERT_TRUE(Menu()->isVisible());
    EXPECT_EQ(Menu()->x(), kWindowRect.left());
    // The menu's height depends on its items, so its lower end is checked: y plus height must be
    // 300, the top of the button.
    EXPECT_EQ(Menu()->y() + Menu()->height(), kWindowRect.top());
}

TEST_F(AngleSnapCombo, MenuOpensRightAtTheBottomEdge) {
    combo->CreateMenu();
    for (int value = 0; value < 16; ++value) {
        combo->AddItem(value, QString::number(value));
    }
    Click();
    ASSERT_TRUE(Menu()->isVisible());
    // This combo has no overlap, so its menu begins at 300 + 25 = 325.
    EXPECT_EQ(Menu()->pos(), QPoint(kWindowRect.left(), kWindowRect.top() + 25));
}

TEST_F(FunctionCombo, WithoutMenuAClickDoesNothing) {
    Click();
    EXPECT_TRUE(window->log.empty());
    EXPECT_EQ(combo->VisualState(), ButtonState::Normal);
}

// The press closes the open menu, and the release of that same click would open it again if the
// combo did not remember that the menu was open a moment ago.
TEST_F(FunctionCombo, ClickWhileOpenClosesWithoutReopening) {
    AddFunctionItems();
    Click();
    ASSERT_TRUE(Menu()->isVisible());
    now += 150;
    Click();
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_EQ(window->log, kClosingRelayed) << "closed by the press, not reopened";

    now += 5000;
    Click();
    EXPECT_TRUE(Menu()->isVisible()) << "a later click opens it again";
}

TEST_F(FunctionCombo, ReopenLockCountsFromTheLastTimeTheMenuWasSeenOpen) {
    AddFunctionItems();
    Click();
    ASSERT_TRUE(Menu()->isVisible());
    const qint64 lastSeen = now + 1000;
    now = lastSeen;
    // One and a half periods let the watch timer tick at least once with the menu open and the
    // clock at lastSeen. The clock has to be moved before this wait, or the tick would note the
    // old time.
    QTest::qWait(3 * ComboButtonBase::kMenuWatchPeriodMs / 2); // the watch timer ticks
    ClickThroughWindow(elsewhere, QPoint(50, 50));
    ASSERT_FALSE(Menu()->isVisible());

    // One millisecond before the lock ends the click is refused; at exactly kReopenLockMs it opens
    // the menu. The refused click must not extend the lock, or the second one would fail as well.
    now = lastSeen + ComboButtonBase::kReopenLockMs - 1;
    Click();
    EXPECT_FALSE(Menu()->isVisible()) << "still the click that closed it";
    now = lastSeen + ComboButtonBase::kReopenLockMs;
    Click();
    EXPECT_TRUE(Menu()->isVisible());
}

TEST_F(FunctionCombo, ChoiceReachesTheParentBeforeTheCaptionFollows) {
    AddFunctionItems();
    combo->SetCurrent("Left Click", 0, -1);
    std::vector<QString> captionsSeen;
    // Reads the caption while the parent is being told. The test on the id skips the two closing
    // messages, which reach the parent before the choice does.
    window->onSysCommand = [&](int wParam, qintptr) {
        if (wParam == kComboId) {
            captionsSeen.push_back(combo->Caption());
        }
    };
    Click();
    ClickThroughWindow(*Menu(), RowPoint(*Menu(), 2));

    EXPECT_EQ(window->log, (std::vector<std::string>{"sys 2234 1", "sys 2234 0", "sys 1023 11"}));
    EXPECT_EQ(captionsSeen, std::vector<QString>{"Left Click"});
    EXPECT_EQ(combo->Caption(), "Scroll up");
    EXPECT_EQ(combo->CurrentFunction(), kScrollUp);
    EXPECT_EQ(combo->CurrentParam(), -1) << "a choice leaves the parameter";
}

// Sends the combo the messages a menu would send, without opening one. During the first, the
// parent turns off caption following and sets its own values; the combo must then leave them alone
// and turn following on again for the next choice.
TEST_F(FunctionCombo, ParentClearingCaptionFollowsMenuKeepsItsCaptionOnce) {
    AddFunctionItems();
    combo->AddSubItem(0, kDefaultCommands, "Left Click");
    combo->AddSubItem(5, kDefaultCommands, "Dpi up");
    window->onSysCommand = [&](int wParam, qintptr lParam) {
        if (wParam == kComboId && lParam == 9) { // as the key pop-up does
            combo->SetCaptionFollowsMenu(false);
            combo->SetCurrent("Key A", 13, 0x41);
        }
    };
    SendSysCommand(combo, Menu()->Id(), 9);
    EXPECT_EQ(combo->Caption(), "Key A");
    EXPECT_EQ(combo->CurrentFunction(), 13);
    EXPECT_EQ(combo->CurrentParam(), 0x41);
    EXPECT_TRUE(combo->CaptionFollowsMenu()) << "suppression lasts one choice";

    // A sub-menu signs with the id of the item it hangs from, here 255, and not with the main
    // menu's number. The caption and function follow the choice, while the parameter 0x41 stays.
    SendSysCommand(combo, kDefaultCommands, 5); // from the sub-menu
    EXPECT_EQ(combo->Caption(), "Dpi up");
    EXPECT_EQ(combo->CurrentFunction(), 5);
    EXPECT_EQ(combo->CurrentParam(), 0x41);

    // An id found nowhere in the menu changes nothing and does not reach the parent, so the log
    // ends with two entries.
    SendSysCommand(combo, Menu()->Id(), 77); // no such item
    EXPECT_EQ(combo->Caption(), "Dpi up");
    EXPECT_EQ(window->log, (std::vector<std::string>{"sys 1023 9", "sys 1023 5"}));
}

// The value 7 does not occur in an ordinary closing; it shows that the combo passes the number on
// without interpreting it.
TEST_F(FunctionCombo, MenuClosingIsRelayedUnchanged) {
    AddFunctionItems();
    for (qintptr value : {1, 0, 7}) {
        SendSysCommand(combo, kMenuClosing, value);
    }
    EXPECT_EQ(window->log, (std::vector<std::string>{"sys 2234 1", "sys 2234 0", "sys 2234 7"}));
}

TEST_F(FunctionCombo, FindItemTextSearchesTheWholeMenuTree) {
    EXPECT_EQ(combo->FindItemText(kScrollUp), QString()) << "no menu yet";
    AddFunctionItems();
    combo->AddSubItem(5, kDefaultCommands, "Dpi up");
    combo->AddSubItem(16, 14, "My macro");
    EXPECT_EQ(combo->FindItemText(kScrollUp), "Scroll up");
    EXPECT_EQ(combo->FindItemText(5), "Dpi up");
    EXPECT_EQ(combo->FindItemText(16), "My macro");
    EXPECT_EQ(combo->FindItemText(17), QString());
}

// Painting shortens the stored caption itself, and grab() is what makes the combo paint. The
// caption has 49 characters, so the first paint leaves 39, which are still too wide, and later
// paints continue from there.
TEST_F(FunctionCombo, LongCaptionLosesUpToTenCharactersPerPaintUntilItFits) {
    const QString original = "Macro recorded for the fourth button of the mouse";
    const QFontMetrics metrics(combo->CaptionFont());
    const int limit =
        kWindowRect.width() - CVixComboButton::kCaptionInset - CVixComboButton::kCaptionReserve;
    ASSERT_EQ(limit, 126);
    ASSERT_GT(metrics.horizontalAdvance(original.left(original.size() - 10)), limit)
        << "needs more than one paint";
    combo->SetCurrent(original, 14, 16);

    QString previous = original;
    int paints = 0;
    // The bound of 10 keeps the loop from running forever if painting stops shortening. At ten
    // characters a paint, 49 are used up in five.
    while (metrics.horizontalAdvance(previous) > limit && paints < 10) {
        combo->grab();
        ++paints;
        const QString shown = combo->Caption();
        ASSERT_TRUE(previous.startsWith(shown));
        const qsizetype dropped = previous.size() - shown.size();
        if (metrics.horizontalAdvance(shown) > limit) {
            EXPECT_EQ(dropped, 10) << "at most ten, and ten while it is too wide";
        } else {
            EXPECT_LE(dropped, 10);
            // One character more would not have fitted, so the last paint stopped as soon as the
            // text was narrow enough.
            EXPECT_GT(metrics.horizontalAdvance(original.left(shown.size() + 1)), limit)
                << "no more than needed";
        }
        previous = shown;
    }
    EXPECT_GT(paints, 1);
    EXPECT_LE(metrics.horizontalAdvance(combo->Caption()), limit);
    combo->grab();
    EXPECT_EQ(combo->Caption(), previous) << "a fitting caption stays";
    EXPECT_EQ(combo->CurrentFunction(), 14);
}

TEST_F(AngleSnapCombo, CaptionIsNeverShortened) {
    const QString original = "A caption far wider than fifty-five pixels";
    // The same steps that shorten a caption in the other combo must leave this one whole, however
    // wide it is.
    combo->SetCurrent(original, 3, -1);
    combo->grab();
    EXPECT_EQ(combo->Caption(), original);
}

TEST_F(AngleSnapCombo, SetCaptionFontSwitchesToTheSkinFace) {
    EXPECT_EQ(combo->CaptionFont().pixelSize(), 15);
    combo->SetCaptionFont();
    EXPECT_EQ(combo->CaptionFont().family(), kSkinFontFace);
    EXPECT_EQ(combo->CaptionFont().pixelSize(), 13);
    EXPECT_EQ(combo->CaptionFont().weight(), QFont::Normal);
}

struct CaptionCase {
    const char* name;
    bool zum;
    bool hover;
    bool drawCaption;
    QRgb expected; // 0: no caption
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}

class ComboCaption : public testing::TestWithParam<CaptionCase> {};

// Builds its own window because the combo's type is chosen per case, which a fixture with a fixed
// type cannot do. The window owns the combo and both go at the end of the function. The columns
// left of the inset must stay black, so the caption does not start too early.
template <typename Combo> void CheckCaption(const CaptionCase& c, int inset) {
    QCursor::setPos(QPoint(1, 1));
    RecordingWindow window;
    auto* combo = new Combo(&window);
    combo->setGeometry(0, 0, 182, 25);
    combo->SetImages(SolidPicture(Qt::black), SolidPicture(Qt::black), SolidPicture(Qt::black));
    combo->SetCurrent("HHHH", 1, -1);
    combo->SetDrawCaption(c.drawCaption);
    ShowWindow(window, kWindowRect);
    if (c.hover) {
        QTest::mouseMove(combo, QPoint(100, 10));
        ASSERT_EQ(combo->VisualState(), ButtonState::Hover);
    }
    const QImage shown = combo->grab().toImage();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < inset; ++x) {
            ASSERT_EQ(shown.pixelColor(x, y), QColor(Qt::black)) << "left of the caption";
        }
    }
    // Each colour must be present exactly when it is the expected one. An expected value of 0
    // matches neither, so a hidden caption must leave no trace of either colour.
    for (QRgb colour : {ComboButtonBase::kNormalColor, ComboButtonBase::kHotColor}) {
        EXPECT_EQ(HasPixel(shown, shown.rect(), QColor::fromRgb(colour)), colour == c.expected)
            << QColor::fromRgb(colour).name().toStdString();
    }
}

TEST_P(ComboCaption, IsDrawnInTheColourOfTheState) {
    if (GetParam().zum) {
        CheckCaption<CZUMComboButton>(GetParam(), CZUMComboButton::kCaptionInset);
    } else {
        CheckCaption<CVixComboButton>(GetParam(), CVixComboButton::kCaptionInset);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Combos, ComboCaption,
    testing::Values(CaptionCase{"Normal", false, false, true, 0xFFFFFFFF},
                    CaptionCase{"Hover", false, true, true, 0xFFDDFF00},
                    CaptionCase{"Hidden", false, false, false, 0},
                    CaptionCase{"AngleSnapNormal", true, false, true, 0xFFFFFFFF},
                    CaptionCase{"AngleSnapHover", true, true, true, 0xFFDDFF00}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return info.param.name; });

// SetImages gets three pictures here, so there is none for the disabled state and the combo falls
// back to the normal red one. The caption is turned off to keep its pixels away from the middle
// point that is read.
TEST_F(FunctionCombo, DisabledComboShowsThePictureOfItsState) {
    combo->SetImages(SolidPicture(Qt::red), SolidPicture(Qt::green), SolidPicture(Qt::blue));
    combo->SetDrawCaption(false);
    combo->setEnabled(false);
    EXPECT_FALSE(combo->Pictures().disabled.has_value());
    EXPECT_EQ(combo->grab().toImage().pixelColor(90, 12), QColor(Qt::red));
}

} // namespace
