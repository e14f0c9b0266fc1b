#include "skin/Skin.h"

#include "profiles/Folders.h"
#include "skin/BmpReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

namespace torvik {

namespace {

const std::vector<SkinFamilyFiles> kSkinFiles = {
    {SkinFamily::Main, {"Main_Normal.bmp", "Main_Over.bmp", "Main_Down.bmp", "Main_Disable.bmp"}},
    {SkinFamily::MousePage,
     {"MouseSetting_Normal.bmp", "MouseSetting_Over.bmp", "MouseSetting_Down.bmp",
      "MouseSetting_Disable.bmp"}},
    {SkinFamily::SensorPage,
     {"Sensor_Normal.bmp", "Sensor_Over.bmp", "Sensor_Down.bmp", "Sensor_Disable.bmp"}},
    {SkinFamily::LightingBackground, {"ColorSetting_BK.bmp"}},
    {SkinFamily::LightingPage,
     {"ColorSetting_Normal.bmp", "ColorSetting_Over.bmp", "ColorSetting_Down.bmp",
      "ColorSetting_Disable.bmp"}},
    {SkinFamily::MacroBackground, {"MacroSetting_BK.bmp"}},
    {SkinFamily::MacroPage,
     {"MacroSetting_Normal.bmp", "MacroSetting_Over.bmp", "MacroSetting_Down.bmp",
      "MacroSetting_Disable.bmp"}},
    {SkinFamily::SupportPage,
     {"Support_Normal.bmp", "Support_Over.bmp", "Support_Down.bmp", "Support_Disable.bmp"}},
    {SkinFamily::SliderNormal, {"Slider_Normal.bmp"}},
    {SkinFamily::SliderDisabled, {"Slider_Disable.bmp"}},
    {SkinFamily::SliderThumb1, {"Slider1.bmp"}},
    {SkinFamily::SliderThumb2, {"Slider2.bmp"}},
    {SkinFamily::SliderThumb3, {"Slider3.bmp"}},
    {SkinFamily::ColorPanel, {"ColorPanel.bmp"}},
    {SkinFamily::MousePicture, {"Mouse.png"}},
    {SkinFamily::Rename,
     {"ReName_Normal.bmp", "ReName_Over.bmp", "ReName_Down.bmp", "ReName_Disable.bmp"}},
    {SkinFamily::ScrollBar, {"Scroll_Normal.bmp", "Scroll_Over.bmp", "Scroll_Down.bmp"}},
    {SkinFamily::LeftClickWarning,
     {"LeftClickWarn_Normal.bmp", "LeftClickWarn_Over.bmp", "LeftClickWarn_Down.bmp"}},
    {SkinFamily::DeleteMacro,
     {"DeleteMacro_Normal.bmp", "DeleteMacro_Over.bmp", "DeleteMacro_Down.bmp"}},
    {SkinFamily::SurfaceAnalysis1,
     {"SensorZORP1_Normal.bmp", "SensorZORP1_Over.bmp", "SensorZORP1_Down.bmp"}},
    {SkinFamily::SurfaceAnalysis2,
     {"SensorZORP2_Normal.bmp", "SensorZORP2_Over.bmp", "SensorZORP2_Down.bmp"}},
    {SkinFamily::SurfaceAnalysis3,
     {"SensorZORP3_Normal.bmp", "SensorZORP3_Over.bmp", "SensorZORP3_Down.bmp"}},
    {SkinFamily::ResetWarning,
     {"ResetWarn_Normal.bmp", "ResetWarn_Over.bmp", "ResetWarn_Down.bmp"}},
    {SkinFamily::AssignKey,
     {"AssignKey_Normal.bmp", "AssignKey_Over.bmp", "AssignKey_Down.bmp", "AssignKey_Disable.bmp"}},
    {SkinFamily::FirmwareDialog,
     {"fw out of date Normal.bmp", "fw out of date Hover.bmp", "fw out of date Push.bmp"}},
};

QString ProgramFolderPath() {
    return QString::fromStdString(ProgramFolder());
}

void ShowLoadFailureAndQuit() {
    QMessageBox::warning(nullptr, QString(), QStringLiteral("ui load failed!"));
    // The program ends at the next turn of its event loop, as a posted quit would.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
}

} // namespace

std::span<const SkinFamilyFiles> SkinFiles() {
    return kSkinFiles;
}

std::optional<QImage> LoadImageFile(const QString& path) {
    // The picture keeps its own data; the file is not held open.
    QFile file(path);
    // Unbuffered: the pixels go straight from the file into the picture.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return std::nullopt;
    }
    if (std::optional<QImage> bitmap = ReadBmp24(file)) {
        return bitmap;
    }
    QImage image;
    if (!file.seek(0) || !image.loadFromData(file.readAll()) || image.isNull()) {
        return std::nullopt;
    }
    return image;
}

Skin& Skin::Instance() {
    static Skin skin;
    return skin;
}

void Skin::SetFolder(const QString& folder) {
    folder_ = folder;
}

QString Skin::Folder() const {
    if (!folder_.isEmpty()) {
        return folder_;
    }
    const QString besideProgram = ProgramFolderPath() + "/" + kSkinFolderName;
    if (QDir(besideProgram).exists()) {
        return besideProgram;
    }
    return QDir::cleanPath(ProgramFolderPath() + "/../share/torvik/" + kSkinFolderName);
}

void Skin::SetLoadFailureHandler(LoadFailureHandler handler) {
    failureHandler_ = std::move(handler);
}

void Skin::Reset() {
    failureReported_ = false;
    sheets_.clear();
}

namespace {

const SkinFamilyFiles& FamilyFiles(SkinFamily family) {
    return *std::find_if(kSkinFiles.begin(), kSkinFiles.end(),
                         [family](const SkinFamilyFiles& entry) { return entry.family == family; });
}

} // namespace

// Each sheet is decoded the first time a picture is cut from it and kept for the run, so the
// sheets of windows not shown yet (pop-ups, hidden pages) cost nothing at start.
const QImage* Skin::Sheet(SkinFamily family, int state) {
    const SkinFamilyFiles& files = FamilyFiles(family);
    if (state < 0 || state >= static_cast<int>(files.files.size())) {
        return nullptr;
    }
    if (sheets_.empty()) {
        sheets_.resize(kSkinFiles.size());
    }
    std::vector<LoadedSheet>& states = sheets_[static_cast<std::size_t>(family)];
    states.resize(files.files.size());
    LoadedSheet& sheet = states[static_cast<std::size_t>(state)];
    if (!sheet.tried) {
        sheet.image = LoadImageFile(Folder() + "/" + files.files[static_cast<std::size_t>(state)]);
        sheet.tried = true;
    }
    return sheet.image ? &*sheet.image : nullptr;
}

void Skin::ReportFailure() {
    if (failureReported_) {
        return;
    }
    failureReported_ = true;
    if (failureHandler_) {
        failureHandler_();
    } else {
        ShowLoadFailureAndQuit();
    }
}

std::optional<QImage> Skin::SkinPicture(SkinFamily family, int state, int left, int top, int right,
                                        int bottom) {
    const int stateCount = static_cast<int>(FamilyFiles(family).files.size());
    if (state < 0 || state >= stateCount) {
        return std::nullopt;
    }
    const QImage* sheet = Sheet(family, state);
    if (sheet == nullptr) {
        ReportFailure();
        return std::nullopt;
    }
    return sheet->copy(QRect(left, top, right - left, bottom - top));
}

std::optional<QImage> Skin::SkinPicture(SkinFamily family, int state, const QRect& rect) {
    return SkinPicture(family, state, rect.left(), rect.top(), rect.left() + rect.width(),
                       rect.top() + rect.height());
}

const QImage* Skin::WholeSkin(SkinFamily family) {
    return Sheet(family, SkinState::Normal);
}

std::optional<QImage> Skin::SkinCopy(SkinFamily family) {
    const QImage* sheet = WholeSkin(family);
    // Pictures are shared until written to; nothing writes to the sheets.
    return sheet != nullptr ? std::optional<QImage>(*sheet) : std::nullopt;
}

std::optional<QImage> Skin::LoadNamedPicture(const QString& fileName) const {
    return LoadImageFile(Folder() + "/" + fileName);
}

QString LoadSkinFont() {
    // The font folder stands beside the skin folder, in the build tree and when installed.
    const QString path = QDir::cleanPath(Skin::Instance().Folder() + "/../" + kSkinFontPath);
    // Every skinned label asks; the file is read and registered once (each registration would
    // parse it again and add another copy to the font database).
    static QHash<QString, QString> loaded;
    if (const auto known = loaded.constFind(path); known != loaded.constEnd()) {
        return *known;
    }
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families =
        id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    const QString family = families.isEmpty() ? QString(kSkinFontFace) : families.first();
    loaded.insert(path, family);
    return family;
}

QFont SkinFont(const QString& face, int pixelHeight, int weight) {
    QFont font(face);
    font.setPixelSize(pixelHeight);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QPoint SkinTextOrigin(QSize textSize, bool centreHorizontally, bool centreVertically, int left,
                      int top, int right, int bottom) {
    // Integer division rounds toward zero, so an overflow is split evenly to both sides.
    const int x = centreHorizontally ? left + (right - textSize.width() - left) / 2 : left;
    const int y = centreVertically ? top + (bottom - textSize.height() - top) / 2 : top;
    return {x, y};
}

void DrawSkinText(QPainter& painter, const QString& text, const QColor& color,
                  bool centreHorizontally, bool centreVertically, int left, int top, int right,
                  int bottom, const QFont* font) {
    painter.save();
    if (font != nullptr) {
        painter.setFont(*font);
    }
    painter.setPen(color);
    const QFontMetrics metrics(painter.font());
    const QPoint origin =
        SkinTextOrigin(QSize(metrics.horizontalAdvance(text), metrics.height()), centreHorizontally,
                       centreVertically, left, top, right, bottom);
    // Like TextOut, the origin is the top-left corner of the text cell.
    painter.drawText(origin.x(), origin.y() + metrics.ascent(), text);
    painter.restore();
}

} // namespace torvik
