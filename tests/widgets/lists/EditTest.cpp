#include "ListTestSupport.h"
#include "skin/ControlMessages.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/CZUMNUMEdit.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace torvik;
using test::RecordingParent;
using test::Solid;

namespace {

using Command = std::pair<int, qintptr>;

const QColor kFrame(150, 150, 150);

// Types keys: each character as itself, '\b' as backspace.
void Type(QWidget* edit, const QString& keys) {
    for (QChar key : keys) {
        if (key == u'\b') {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(edit, QString(key));
        }
    }
}

TEST(Edit, WithoutBackgroundItIsABlackBoxWithAGreyFrame) {
    CVixEdit edit;
    edit.resize(60, 20);
    const QImage shown = edit.grab().toImage();
    for (const QPoint corner : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 19), QPoint(59, 19),
                                QPoint(30, 0), QPoint(30, 19), QPoint(0, 10), QPoint(59, 10)}) {
        EXPECT_EQ(shown.pixelColor(corner), kFrame) << corner.x() << "," << corner.y();
    }
    for (const QPoint inside : {QPoint(1, 1), QPoint(30, 10), QPoint(58, 18)}) {
        EXPECT_EQ(shown.pixelColor(inside), Qt::black) << inside.x() << "," << inside.y();
    }
}

TEST(Edit, ABackgroundPictureCoversTheWholeControl) {
    CZUMNUMEdit edit;
    edit.resize(60, 20);
    QImage picture(6, 2, QImage::Format_RGB32);
    picture.fill(QColor(0, 90, 160));
    edit.SetBackgroundImage(picture);
    const QImage shown = edit.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 90, 160));
    EXPECT_EQ(shown.pixelColor(59, 19), QColor(0, 90, 160));
    edit.SetBackgroundImage(std::nullopt);
    EXPECT_EQ(edit.grab().toImage().pixelColor(0, 0), kFrame);
}

TEST(Edit, TextStartsOnePixelInAtTheTop) {
    CVixEdit edit;
    edit.resize(120, 30);
    edit.setText("M");
    const QImage shown = edit.grab().toImage();
    // Where the same glyph lands when drawn with its cell at (1, 0).
    QImage expected(120, 30, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setFont(edit.font());
        painter.setPen(Qt::white);
        painter.drawText(1, QFontMetrics(edit.font()).ascent(), "M");
    }
    const auto inkBox = [](const QImage& image) {
        QRect box;
        for (int y = 1; y < image.height() - 1; ++y) {
            for (int x = 1; x < image.width() - 1; ++x) {
                if (qGray(image.pixel(x, y)) > 128) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    };
    const QRect drawn = inkBox(shown);
    ASSERT_FALSE(drawn.isEmpty()) << "the text is white on black";
    EXPECT_EQ(drawn, inkBox(expected));
}

TEST(Edit, EveryTextChangeIsReportedToTheParent) {
    RecordingParent parent;
    auto* edit = new CVixEdit(&parent);
    SetControlId(edit, 1080);
    QTest::keyClicks(edit, "ab");
    edit->setText("x");
    edit->setText("x"); // no change, no report
    EXPECT_EQ(
        parent.commands,
        (std::vector<Command>{{1080, kEditChanged}, {1080, kEditChanged}, {1080, kEditChanged}}));
}

TEST(Edit, DigitsOnlyRefusesOtherCharacters) {
    const std::pair<bool, QString> cases[] = {{true, "12"}, {false, "a1 b-2"}};
    for (const auto& [digitsOnly, expected] : cases) {
        CVixEdit edit;
        edit.SetDigitsOnly(digitsOnly);
        Type(&edit, "a1 b-2");
        EXPECT_EQ(edit.text(), expected);
        Type(&edit, "\b");
        EXPECT_EQ(edit.text(), expected.chopped(1)) << "backspace still works";
    }
}

TEST(Edit, FontsFollowTheirSetters) {
    CVixEdit edit;
    EXPECT_EQ(edit.font().pixelSize(), 14);
    edit.SetFontHeight(13);
    EXPECT_EQ(edit.font().pixelSize(), 13);
    CZUMNUMEdit number;
    EXPECT_EQ(number.font().pixelSize(), 14);
    number.SetSmallFont();
    EXPECT_EQ(number.font().pixelSize(), 13);
}

TEST(NumberEdit, KeepsAtMostThreeCharactersOfDigitsAndMinus) {
    struct Case {
        QString start;
        int caret;    // -1: everything selected
        QString keys; // '\b' is backspace
        QString text;
        int caretAfter;
    };
    const Case cases[] = {
        {"", 0, "-30", "-30", 3},  {"-30", 3, "5", "-30", 3}, // a fourth character is taken back
        {"-30", 1, "4", "-30", 1},                            // the caret stays where it was
        {"", 0, "1a2", "12", 2},                              // letters are ignored
        {"1", 1, "x+ .", "1", 1},                             // so is every other character
        {"10", 2, "00", "100", 3}, {"100", 3, "\b\b7", "17", 2},
        {"-30", -1, "7", "7", 1}, // typing over a selection
        {"9", 0, "-", "-9", 1},   // where the minus goes is the owner's business
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + " + " + c.keys).toStdString());
        CZUMNUMEdit edit;
        edit.setText(c.start);
        if (c.caret < 0) {
            edit.selectAll();
        } else {
            edit.setCursorPosition(c.caret);
        }
        Type(&edit, c.keys);
        EXPECT_EQ(edit.text(), c.text);
        EXPECT_EQ(edit.cursorPosition(), c.caretAfter);
    }
}

TEST(NumberEdit, ARefusedKeystrokeKeepsTheSelectionAndIsNotReported) {
    RecordingParent parent;
    auto* edit = new CZUMNUMEdit(&parent);
    SetControlId(edit, 1090);
    Type(edit, "-30");
    EXPECT_EQ(parent.commands, std::vector<Command>(3, {1090, kEditChanged}));

    parent.commands.clear();
    Type(edit, "5");
    EXPECT_EQ(edit->text(), "-30");
    EXPECT_TRUE(parent.commands.empty()) << "the parent never sees a fourth character";

    edit->setSelection(3, -2); // "30", caret at 1
    Type(edit, "x");
    EXPECT_EQ(edit->selectedText(), "30");
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_TRUE(parent.commands.empty());
}

} // namespace
