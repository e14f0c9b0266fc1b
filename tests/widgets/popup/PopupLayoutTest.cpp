#include "PopupTestSupport.h"
#include "skin/Skin.h"
#include "skin/buttons/CVixButton.h"
#include "skin/lists/CVixStatic.h"

#include <QFontMetrics>
#include <stdexcept>

using namespace torvik;
using namespace torvik::test;

namespace {

struct LayoutCase {
    PopupKind kind;
    SkinFamily family;
    QRect ok, cancel, close, time, image; // empty: hidden
};

// Text is drawn in white; the sheets have no pure white where the program writes.
bool HasWhiteInk(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 240 && pixel.green() > 240 && pixel.blue() > 240) {
                return true;
            }
        }
    }
    return false;
}

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << PopupNumber(c.kind);
}

const LayoutCase kLayouts[] = {
    {PopupKind::LeftClickWarning,
     SkinFamily::LeftClickWarning,
     {317, 150, 56, 24},
     {},
     {348, 0, 27, 23},
     {},
     {}},
    {PopupKind::DeleteMacro,
     SkinFamily::DeleteMacro,
     {257, 150, 55, 24},
     {317, 150, 57, 24},
     {377, 0, 21, 23},
     {},
     {}},
    {PopupKind::SurfaceAnalysisStart,
     SkinFamily::SurfaceAnalysis1,
     {224, 157, 104, 23},
     {335, 157, 54, 23},
     {376, 0, 21, 22},
     {},
     {}},
    {PopupKind::SurfaceAnalysisCountdown,
     SkinFamily::SurfaceAnalysis2,
     {224, 157, 104, 23},
     {335, 157, 54, 23},
     {376, 0, 21, 22},
     {290, 133, 14, 12},
     {16, 62, 196, 95}},
    {PopupKind::SurfaceAnalysisDone,
     SkinFamily::SurfaceAnalysis3,
     {305, 157, 84, 23},
     {},
     {376, 0, 21, 22},
     {},
     {}},
    {PopupKind::ResetWarning,
     SkinFamily::ResetWarning,
     {255, 147, 57, 27},
     {314, 147, 59, 27},
     {348, 0, 27, 23},
     {},
     {}},
    {PopupKind::AssignKey,
     SkinFamily::AssignKey,
     {274, 131, 54, 25},
     {334, 131, 55, 25},
     {378, 0, 19, 23},
     {132, 99, 63, 16},
     {}},
};

class PopupLayoutPerKind : public testing::TestWithParam<LayoutCase> {};

void ExpectPlaced(const QWidget* control, const QRect& rect, int id) {
    ASSERT_NE(control, nullptr) << id;
    if (rect.isEmpty()) {
        EXPECT_TRUE(control->isHidden()) << id;
    } else {
        EXPECT_FALSE(control->isHidden()) << id;
        EXPECT_EQ(control->geometry(), rect) << id;
    }
}

TEST_P(PopupLayoutPerKind, ControlsStandWhereTheirPicturesAre) {
    const LayoutCase& c = GetParam();
    CPopDlg popup(c.kind, nullptr);
    const QImage* sheet = Skin::Instance().WholeSkin(c.family);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(popup.size(), sheet->size());

    const std::pair<int, QRect> buttons[] = {
        {CPopDlg::kOkId, c.ok}, {CPopDlg::kCancelId, c.cancel}, {CPopDlg::kCloseId, c.close}};
    for (const auto& [id, rect] : buttons) {
        const auto* button = Find<CVixButton>(popup, id);
        ExpectPlaced(button, rect, id);
        if (button == nullptr || rect.isEmpty()) {
            continue;
        }
        // Normal and pressed from the normal sheet, hover from the hover sheet, no disabled.
        const ButtonPictures& pictures = button->Pictures();
        const QImage normalCut = sheet->copy(rect);
        EXPECT_EQ(pictures.normal, normalCut) << id;
        EXPECT_EQ(pictures.pressed, normalCut) << id;
        EXPECT_EQ(pictures.hover, Skin::Instance().SkinPicture(c.family, SkinState::Hover, rect))
            << id;
        EXPECT_FALSE(pictures.disabled.has_value()) << id;
    }
    ExpectPlaced(Find<CVixStatic>(popup, CPopDlg::kTimeId), c.time, CPopDlg::kTimeId);
    ExpectPlaced(Find<CVixStatic>(popup, CPopDlg::kImageId), c.image, CPopDlg::kImageId);
    EXPECT_EQ(FindControl(&popup, CPopDlg::kOkId)->isEnabled(),
              c.kind != PopupKind::SurfaceAnalysisCountdown)
        << "only the countdown starts with OK disabled";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PopupLayoutPerKind, testing::ValuesIn(kLayouts),
                         [](const auto& info) {
                             return std::to_string(PopupNumber(info.param.kind));
                         });

TEST(PopupPicture, APlainPopupIsItsSheet) {
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::ResetWarning);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(RenderPopup(PopupKind::ResetWarning).convertToFormat(QImage::Format_RGB32),
              sheet->convertToFormat(QImage::Format_RGB32));
}

TEST(PopupPicture, TheCountdownShowsTenAndTheFirstFrame) {
    const QImage shown =
        RenderPopup(PopupKind::SurfaceAnalysisCountdown).convertToFormat(QImage::Format_RGB32);
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::SurfaceAnalysis2);
    const std::optional<QImage> frame = Skin::Instance().LoadNamedPicture("TQA2-1.bmp");
    ASSERT_TRUE(sheet != nullptr && frame.has_value());
    const QRect imageField(16, 62, 196, 95);
    const QImage frameShown =
        frame->scaled(imageField.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(shown.pixelColor(imageField.center()),
              frameShown.pixelColor(frameShown.rect().center()));
    const QRect countdown(290, 133, 14, 12);
    EXPECT_FALSE(HasWhiteInk(*sheet, countdown));
    EXPECT_TRUE(HasWhiteInk(shown, countdown)) << "the countdown's \"10\"";

    CPopDlg popup(PopupKind::SurfaceAnalysisCountdown, nullptr);
    const auto* field = Find<CVixStatic>(popup, CPopDlg::kTimeId);
    EXPECT_EQ(field->GetText(), "10");
    EXPECT_LE(QFontMetrics(field->Font()).horizontalAdvance("10"), countdown.width())
        << "\"10\" fits its field whole";
}

TEST(PopupPicture, TheKeyCaptureStartsWithAnEmptyName) {
    const QImage shown = RenderPopup(PopupKind::AssignKey).convertToFormat(QImage::Format_RGB32);
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::AssignKey);
    ASSERT_NE(sheet, nullptr);
    const QRect nameField(132, 99, 63, 16);
    EXPECT_EQ(shown.copy(nameField), sheet->copy(nameField).convertToFormat(QImage::Format_RGB32));
}

TEST(PopupPlacement, CentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 80, 800, 600);
    owner.show();
    const QRect frame = owner.frameGeometry();
    CPopDlg popup(PopupKind::SurfaceAnalysisStart, &owner);
    popup.show();
    EXPECT_EQ(popup.geometry(), QRect(frame.x() + (frame.width() - 397) / 2,
                                      frame.y() + (frame.height() - 190) / 2, 397, 190));
    // The next step of the analysis, over the first.
    CPopDlg next(PopupKind::SurfaceAnalysisCountdown, &popup);
    EXPECT_EQ(next.geometry(), popup.geometry());
}

} // namespace
