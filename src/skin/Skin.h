#pragma once

#include "skin/BmpReader.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <thread>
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

// The skin, each sheet loaded once, when its whole picture is first wanted (a background, a copy,
// a preload), and kept for the run. One per program: the windows and controls cut their pictures
// from it wherever they are built. Pictures are cut straight from the file of a sheet not loaded
// (the hover, pressed and disabled sheets, whose whole picture no one wants), which spares
// decoding all of it.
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
    // The family's normal (or only) sheet itself; null when it did not load.
    const QImage* WholeSkin(SkinFamily family);
    // A copy of that sheet; nothing when it did not load.
    std::optional<QImage> SkinCopy(SkinFamily family);
    // A further picture of the skin folder by file name ("0.bmp", "TQA2-1.bmp").
    std::optional<QImage> LoadNamedPicture(const QString& fileName) const;

    // Starts reading these sheets on a thread of their own, in this order; the first cut from
    // one waits for its read if it is not done. At start the program reads the sheets of its first
    // paint while Qt starts up; needs no QApplication.
    void Preload(std::span<const SkinSheet> sheets);

private:
    Skin() = default;
    QString SheetPath(SkinFamily family, int state) const;
    const QImage* Sheet(SkinFamily family, int state);
    std::optional<QImage> CutFromFile(SkinFamily family, int state, const QRect& rect);
    void ReportFailure();

    QString folder_;
    bool failureReported_ = false;
    struct LoadedSheet {
        bool tried = false;
        std::optional<QImage> image; // nothing when the file did not load
        std::future<std::optional<QImage>> preloading;
    };
    LoadedSheet& Slot(SkinFamily family, int state);

    std::vector<std::vector<LoadedSheet>> sheets_; // by family, then state
    // The sheet file last cut from, kept open for the next cut: a window cuts a state's pictures
    // one after another.
    struct OpenSheetFile {
        SkinFamily family;
        int state;
        std::unique_ptr<QFile> file;
        std::optional<Bmp24Layout> layout; // nothing: not a 24-bit BMP
    };
    std::optional<OpenSheetFile> openFile_;

    LoadFailureHandler failureHandler_;
    std::jthread preloader_; // last: joined before the sheets go
};

// Adds the skin font file (beside the skin folder) to the program's fonts, once per file; silently
// nothing when it is missing. Thread-safe. Returns the family to ask for: the font file's own, else
// kSkinFontFace.
QString LoadSkinFont();
// A font as the controls describe them: a face, a height in pixels and a weight (400 normal).
QFont SkinFont(const QString& face, int pixelHeight, int weight = 400);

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
