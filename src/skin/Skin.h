#pragma once

#include "skin/BmpReader.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace torvik {

// The sheets of the skin folder. A family with several files has one sheet per visual state, in
// the order normal, hover, pressed, disabled; every sheet of a family has the same layout, so a
// control's picture for a state is its own rectangle cut from that state's sheet.
enum class SkinFamily {
    Main,
    MousePage,
    SensorPage,
    LightingBackground,
    LightingPage,
    MacroBackground,
    MacroPage,
    SupportPage,
    SliderNormal,
    SliderDisabled,
    SliderThumb1,
    SliderThumb2,
    SliderThumb3,
    ColorPanel,
    MousePicture,
    Rename,
    ScrollBar,
    LeftClickWarning,
    DeleteMacro,
    SurfaceAnalysis1,
    SurfaceAnalysis2,
    SurfaceAnalysis3,
    ResetWarning,
    AssignKey,
    FirmwareDialog,
    Switching,
    // The switching dialog's background: its normal sheet without the GNOME setup button, which
    // shows only on GNOME.
    SwitchingBackground,
};

// The visual states of a sheet family.
namespace SkinState {
inline constexpr int Normal = 0;
inline constexpr int Hover = 1;
inline constexpr int Pressed = 2;
inline constexpr int Disabled = 3;
} // namespace SkinState

// One sheet: a family's picture for one state.
struct SkinSheet {
    SkinFamily family;
    int state;
};

struct SkinFamilyFiles {
    SkinFamily family;
    std::vector<const char*> files; // one per state, in state order
};

// Every file of the skin folder (70), family by family, in loading order.
std::span<const SkinFamilyFiles> SkinFiles();

inline constexpr const char* kSkinFolderName = "TORVIK_Skins";
inline constexpr const char* kSkinFontPath = "RAVOLINE_Skins/NeoSansStd-Regular.otf";
// The face the controls ask for; the font file's own family is used when it is loaded.
inline constexpr const char* kSkinFontFace = "NeoSansStd-Regular";

// A picture file decoded into memory (the file is not kept open); nothing when the file is
// missing or not an image.
std::optional<QImage> LoadImageFile(const QString& path);

// The scale of the pictures a screen of this device pixel ratio is drawn from: 1, the skin's own
// pictures, or 2, the sharp ones ("NAME@2x.bmp" beside "NAME.bmp") for any ratio above 1.
// Fractional ratios draw the sharp pictures scaled down, never the skin's own scaled up.
int PictureScale(qreal devicePixelRatio);
// The picture scale Qt's scaling variables give the first screen, before any screen is known
// (QT_SCALE_FACTOR times the first of QT_SCREEN_SCALE_FACTORS): what the start preloads at. A
// screen that scales by itself (Xft.dpi, a Wayland output's scale) is seen only once Qt is up.
int PictureScaleFromEnvironment();
// The file of a picture at a scale: "Main_Normal.bmp" at 2 is "Main_Normal@2x.bmp".
QString ScaledFileName(const QString& fileName, int scale);

// A part of a sheet: where it lies, in the skin's pixels, and its picture.
struct SheetPiece {
    QPoint at;
    QImage picture;
};

// The skin, each sheet loaded once, when its whole picture is first wanted (a background, a copy,
// a preload), and kept for the run. One per program: the windows and controls cut their pictures
// from it wherever they are built. Pictures are cut straight from the file of a sheet not loaded
// (the hover, pressed and disabled sheets, whose whole picture no one wants), which spares
// decoding all of it.
//
// Pictures are cut at the scale of the primary screen (PictureScale): at 2 from the sharp
// sheets, at rectangles x2, with a device pixel ratio of 2, so a control laid out at a picture's
// device-independent size is the same at every scale. A picture whose sharp file is missing (a
// skin folder made for 1x only) comes from the skin's own file. A window on a screen of another
// scale draws its pictures through AtScale, which cuts them again for it.
class Skin {
public:
    // Called the first time a picture is cut from a sheet that did not load. The program's
    // handler shows "ui load failed!" and ends the program; tests install their own.
    using LoadFailureHandler = std::function<void()>;

    static Skin& Instance();

    // The skin folder; default: the program folder + "/TORVIK_Skins", else the installed share
    // folder. Only takes effect before the first load (or after Reset).
    void SetFolder(const QString& folder);
    QString Folder() const;
    void SetLoadFailureHandler(LoadFailureHandler handler);
    // Forgets the loaded sheets and the failure report (tests).
    void Reset();

    // The rectangle (left, top) to (right, bottom) of the family's sheet for the state, as a
    // picture of its own. Nothing for a state outside the family, or when the sheet is missing
    // (the first such cut reports the load failure).
    std::optional<QImage> SkinPicture(SkinFamily family, int state, int left, int top, int right,
                                      int bottom);
    // The same for a control's rectangle.
    std::optional<QImage> SkinPicture(SkinFamily family, int state, const QRect& rect);
    // Whether pictures can be cut from the family's sheet for the state, so a cut may wait until
    // its picture is wanted: checked once per sheet, from its header where it is a 24-bit BMP.
    // A sheet that cannot reports the load failure as a cut from it would.
    bool Cuttable(SkinFamily family, int state);
    // The area of the family's normal sheet that its window always covers (the main window's
    // page): its pixels are not kept, the sheet is kept as the pieces around it. Set before the
    // sheet is first loaded.
    void SetCoveredArea(SkinFamily family, const QRect& area);
    // The family's normal sheet as the pieces kept of it: the whole sheet, or the pieces around
    // its covered area. Empty when it did not load.
    std::vector<SheetPiece> SheetPieces(SkinFamily family);
    // The family's normal (or only) sheet itself; null when it did not load or is kept in pieces.
    const QImage* WholeSkin(SkinFamily family);
    // A copy of that sheet; nothing when it did not load.
    std::optional<QImage> SkinCopy(SkinFamily family);
    // A further picture of the skin folder by file name ("0.bmp", "TQA2-1.bmp").
    std::optional<QImage> LoadNamedPicture(const QString& fileName);

    // The scale new cuts are made at: the primary screen's (1 without an application).
    int CutScale() const;
    // A picture this skin gave, as a screen of that scale draws it: cut again from the sheets of
    // that scale (once; kept for the run) when it was cut at another. Each picture carries where
    // it came from in its text "torvik-skin-origin". Any other picture, and one at that scale
    // already, is returned as it is.
    QImage AtScale(const QImage& picture, int scale);
    // The files whose pixels were read (or are being read by Preload) or checked for a later cut,
    // in order: what a screen made the skin load.
    const QStringList& FilesRead() const { return filesRead_; }

    // Starts reading these sheets at the scale on a thread of their own, in this order; the first
    // cut from one at that scale waits for its read if it is not done. At start the program reads
    // the sheets of its first paint while Qt starts up; needs no QApplication.
    void Preload(std::span<const SkinSheet> sheets, int scale = 1);

private:
    Skin() = default;
    QString SheetPath(SkinFamily family, int state, int scale) const;
    const QImage* Sheet(SkinFamily family, int state, int scale);
    std::optional<QImage> CutFromFile(SkinFamily family, int state, int scale, const QRect& rect);
    std::optional<QImage> Cut(SkinFamily family, int state, int scale, const QRect& rect);
    // The scale a sheet is really cut at: 1 for a sharp sheet that is missing or whose size is
    // not twice the skin's own.
    int UsableScale(SkinFamily family, int state, int scale);
    std::optional<QImage> ReadNamedPicture(const QString& fileName, int scale);
    void ReportFailure();

    QString folder_;
    bool failureReported_ = false;
    std::vector<std::pair<SkinFamily, QRect>> coveredAreas_;
    // A sheet's pixels: the whole picture, or the pieces around its covered area; neither when
    // the file did not load.
    struct SheetPixels {
        std::optional<QImage> image;
        std::vector<SheetPiece> pieces; // at the sheet's scale, `at` in the skin's pixels
        bool Loaded() const { return image || !pieces.empty(); }
    };
    static SheetPixels ReadSheet(const QString& path, const QRect& covered, int scale);
    QRect CoveredArea(SkinFamily family, int state) const;

    struct LoadedSheet {
        bool tried = false;
        SheetPixels pixels;
        std::future<SheetPixels> preloading;
        std::optional<bool> usable;   // sharp sheets: checked at their first cut
        std::optional<bool> cuttable; // checked by Cuttable
    };
    LoadedSheet& Slot(SkinFamily family, int state, int scale);

    std::vector<std::vector<LoadedSheet>> sheets_[2]; // by scale - 1, then family, then state
    // The sheet file last cut from, kept open for the next cut: a window cuts a state's pictures
    // one after another.
    struct OpenSheetFile {
        SkinFamily family;
        int state;
        int scale;
        std::unique_ptr<QFile> file;
        std::optional<Bmp24Layout> layout; // nothing: not a 24-bit BMP
    };
    std::optional<OpenSheetFile> openFile_;

    // The pictures AtScale cut again, by their origin and scale: each once, however often the
    // windows cut the same rectangle.
    QHash<QString, QImage> rescaled_;
    QStringList filesRead_;

    LoadFailureHandler failureHandler_;
    std::jthread preloader_; // last: joined before the sheets go
};

// Adds the skin font file (beside the skin folder) to the program's fonts, once per file; silently
// nothing when it is missing. Thread-safe. Returns the family to ask for: the font file's own, else
// kSkinFontFace.
QString LoadSkinFont();
// A font as the controls describe them: a face, a height in pixels and a weight (400 normal).
QFont SkinFont(const QString& face, int pixelHeight, int weight = 400);

// The picture as the painter's device draws it sharp: Skin::AtScale at the device's scale. Every
// skinned control draws its pictures through it, so a window moved to a screen of another device
// pixel ratio redraws from the right sheets.
QImage ForDevice(const QImage& picture, const QPainter& painter);
// A picture's size in the skin's pixels, whatever its scale: the size controls are laid out at.
inline QSize LayoutSize(const QImage& picture) {
    return picture.deviceIndependentSize().toSize();
}

// Where DrawSkinText puts the top-left corner of text of the given size.
QPoint SkinTextOrigin(QSize textSize, bool centreHorizontally, bool centreVertically, int left,
                      int top, int right, int bottom);

// Draws text with the painter's font (or font when given) in colour, left-aligned at (left, top)
// or centred in the rectangle; centring uses integer division, so text wider than the rectangle
// moves left of `left` by half the overflow.
void DrawSkinText(QPainter& painter, const QString& text, const QColor& color,
                  bool centreHorizontally, bool centreVertically, int left, int top, int right,
                  int bottom, const QFont* font = nullptr);

} // namespace torvik
