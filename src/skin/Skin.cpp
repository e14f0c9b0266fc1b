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
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <mutex>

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
    {SkinFamily::Switching,
     {"Switching_Normal.bmp", "Switching_Over.bmp", "Switching_Down.bmp", "Switching_Disable.bmp"}},
    {SkinFamily::SwitchingBackground, {"Switching_BK.bmp"}},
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
    openFile_.reset();
}

namespace {

const SkinFamilyFiles& FamilyFiles(SkinFamily family) {
    return *std::find_if(kSkinFiles.begin(), kSkinFiles.end(),
                         [family](const SkinFamilyFiles& entry) { return entry.family == family; });
}

bool FamilyHasState(SkinFamily family, int state) {
    return state >= 0 && state < static_cast<int>(FamilyFiles(family).files.size());
}

} // namespace

QString Skin::SheetPath(SkinFamily family, int state) const {
    return Folder() + "/" + FamilyFiles(family).files[static_cast<std::size_t>(state)];
}

Skin::LoadedSheet& Skin::Slot(SkinFamily family, int state) {
    if (sheets_.empty()) {
        sheets_.resize(kSkinFiles.size());
    }
    std::vector<LoadedSheet>& states = sheets_[static_cast<std::size_t>(family)];
    states.resize(FamilyFiles(family).files.size());
    return states[static_cast<std::size_t>(state)];
}

// Each sheet is decoded the first time a picture is cut from it, so the sheets of windows not
// shown yet (pop-ups, hidden pages) cost nothing at start.
const QImage* Skin::Sheet(SkinFamily family, int state) {
    if (!FamilyHasState(family, state)) {
        return nullptr;
    }
    LoadedSheet& sheet = Slot(family, state);
    if (!sheet.tried) {
        sheet.image = sheet.preloading.valid() ? sheet.preloading.get()
                                               : LoadImageFile(SheetPath(family, state));
        sheet.tried = true;
    }
    return sheet.image ? &*sheet.image : nullptr;
}

void Skin::Preload(std::span<const SkinSheet> sheets) {
    struct Read {
        QString path;
        std::promise<std::optional<QImage>> image;
    };
    std::vector<Read> reads;
    for (const SkinSheet& wanted : sheets) {
        if (!FamilyHasState(wanted.family, wanted.state)) {
            continue;
        }
        LoadedSheet& sheet = Slot(wanted.family, wanted.state);
        if (sheet.tried || sheet.preloading.valid()) {
            continue;
        }
        Read& read = reads.emplace_back();
        read.path = SheetPath(wanted.family, wanted.state);
        sheet.preloading = read.image.get_future();
    }
    // Qt takes the first thread that uses it (a QFile) for the program's main thread: that must be
    // this one, also when the reader starts before the application object exists.
    QThread::currentThread();
    // A reader still running from an earlier call is finished first.
    preloader_ = std::jthread([reads = std::move(reads)]() mutable {
        for (Read& read : reads) {
            read.image.set_value(LoadImageFile(read.path));
        }
    });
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
    if (!FamilyHasState(family, state)) {
        return std::nullopt;
    }
    const QRect rect(left, top, right - left, bottom - top);
    const LoadedSheet& loaded = Slot(family, state);
    // A null rectangle copies the whole sheet, which needs it loaded.
    if (!loaded.tried && !loaded.preloading.valid() && !rect.isNull()) {
        if (std::optional<QImage> cut = CutFromFile(family, state, rect)) {
            return cut;
        }
    }
    // Loaded, or a file that cannot be cut from: loading it reports a file that is no picture.
    const QImage* sheet = Sheet(family, state);
    if (sheet == nullptr) {
        ReportFailure();
        return std::nullopt;
    }
    return sheet->copy(rect);
}

std::optional<QImage> Skin::CutFromFile(SkinFamily family, int state, const QRect& rect) {
    if (!openFile_ || openFile_->family != family || openFile_->state != state) {
        auto file = std::make_unique<QFile>(SheetPath(family, state));
        if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            openFile_.reset();
            return std::nullopt;
        }
        std::optional<Bmp24Layout> layout = ReadBmp24Layout(*file);
        openFile_ = OpenSheetFile{family, state, std::move(file), layout};
    }
    if (!openFile_->layout) {
        return std::nullopt;
    }
    return ReadBmp24Rect(*openFile_->file, *openFile_->layout, rect);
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
    // parse it again and add another copy to the font database). The program registers it on
    // another thread at start, while the window asks on its own.
    static std::mutex guard;
    const std::lock_guard lock(guard);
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
