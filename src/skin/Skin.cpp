#include "skin/Skin.h"

#include "profiles/Folders.h"
#include "skin/BmpReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMessageBox>
#include <QScreen>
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
    // Looked up once: every cut asks, and the program's folder stays where it is.
    static const QString installed = [] {
        const QString besideProgram = ProgramFolderPath() + "/" + kSkinFolderName;
        if (QDir(besideProgram).exists()) {
            return besideProgram;
        }
        return QDir::cleanPath(ProgramFolderPath() + "/../share/torvik/" + kSkinFolderName);
    }();
    return installed;
}

void Skin::SetLoadFailureHandler(LoadFailureHandler handler) {
    failureHandler_ = std::move(handler);
}

void Skin::Reset() {
    failureReported_ = false;
    for (std::vector<std::vector<LoadedSheet>>& byScale : sheets_) {
        byScale.clear();
    }
    openFile_.reset();
    rescaled_.clear();
    filesRead_.clear();
}

namespace {

const SkinFamilyFiles& FamilyFiles(SkinFamily family) {
    return *std::find_if(kSkinFiles.begin(), kSkinFiles.end(),
                         [family](const SkinFamilyFiles& entry) { return entry.family == family; });
}

bool FamilyHasState(SkinFamily family, int state) {
    return state >= 0 && state < static_cast<int>(FamilyFiles(family).files.size());
}

QRect Scaled(const QRect& rect, int scale) {
    return {rect.topLeft() * scale, rect.size() * scale};
}

QImage AtRatio(QImage picture, int scale) {
    picture.setDevicePixelRatio(scale);
    return picture;
}

// The rectangle of a loaded sheet as a read-only picture over the sheet's own pixels, which stay
// while it lives: the controls' pictures from a sheet shown whole (a window's background) cost no
// copy. A rectangle reaching outside the sheet is copied, its parts outside zero as QImage::copy
// leaves them.
QImage SheetPart(const QImage& sheet, const QRect& rect) {
    if (rect.isEmpty() || !sheet.rect().contains(rect) || sheet.depth() % 8 != 0 ||
        sheet.colorCount() > 0) {
        return sheet.copy(rect);
    }
    auto* kept = new QImage(sheet);
    const uchar* first = sheet.constScanLine(rect.y()) + rect.x() * (sheet.depth() / 8);
    return QImage(
        first, rect.width(), rect.height(), sheet.bytesPerLine(), sheet.format(),
        [](void* picture) { delete static_cast<QImage*>(picture); }, kept);
}

// The size a picture file gives in its header; an invalid size when it is missing or no picture.
// The skin's BMPs are read without Qt's image readers, which would load their plugins at start.
QSize PictureFileSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    if (const std::optional<Bmp24Layout> layout = ReadBmp24Layout(file)) {
        return {layout->width, layout->height};
    }
    file.close();
    return QImageReader(path).size();
}

// A sharp file that is not its 1x picture at twice the size would cut the wrong places.
void TellUnusableSharpFile(const QString& path, int scale) {
    qWarning("torvik: %s is not the skin's picture at %dx; the 1x picture is drawn",
             qPrintable(path), scale);
}

// Where a picture came from, kept in the picture itself: "sheet FAMILY STATE X Y W H" (the
// rectangle at scale 1, null for the whole sheet) or "file NAME".
constexpr const char* kOriginKey = "torvik-skin-origin";

QImage WithOrigin(QImage picture, const QString& origin) {
    picture.setText(kOriginKey, origin);
    return picture;
}

QString SheetOrigin(SkinFamily family, int state, const QRect& rect) {
    return QString("sheet %1 %2 %3 %4 %5 %6")
        .arg(static_cast<int>(family))
        .arg(state)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

} // namespace

int PictureScale(qreal devicePixelRatio) {
    return devicePixelRatio > 1.0 ? 2 : 1;
}

int PictureScaleFromEnvironment() {
    const auto factor = [](const char* variable, const QString& text) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!text.isEmpty() && (!ok || value <= 0)) {
            qWarning("torvik: %s does not give a scale factor: \"%s\"", variable, qPrintable(text));
        }
        return ok && value > 0 ? value : 1.0;
    };
    // "2;1" or "HDMI-1=2;DP-1=1": the first screen's factor.
    const QString first = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").section(';', 0, 0);
    const QString screenFactor = first.contains('=') ? first.section('=', 1) : first;
    return PictureScale(factor("QT_SCALE_FACTOR", qEnvironmentVariable("QT_SCALE_FACTOR")) *
                        factor("QT_SCREEN_SCALE_FACTORS", screenFactor));
}

QString ScaledFileName(const QString& fileName, int scale) {
    if (scale == 1) {
        return fileName;
    }
    const qsizetype dot = fileName.lastIndexOf('.');
    const qsizetype end = dot < 0 ? fileName.size() : dot;
    return fileName.left(end) + QString("@%1x").arg(scale) + fileName.mid(end);
}

QString Skin::SheetPath(SkinFamily family, int state, int scale) const {
    return Folder() + "/" +
           ScaledFileName(FamilyFiles(family).files[static_cast<std::size_t>(state)], scale);
}

Skin::LoadedSheet& Skin::Slot(SkinFamily family, int state, int scale) {
    std::vector<std::vector<LoadedSheet>>& families = sheets_[scale - 1];
    if (families.empty()) {
        families.resize(kSkinFiles.size());
    }
    std::vector<LoadedSheet>& states = families[static_cast<std::size_t>(family)];
    states.resize(FamilyFiles(family).files.size());
    return states[static_cast<std::size_t>(state)];
}

// Each sheet is decoded the first time a picture is cut from it, so the sheets of windows not
// shown yet (pop-ups, hidden pages) cost nothing at start.
const QImage* Skin::Sheet(SkinFamily family, int state, int scale) {
    if (!FamilyHasState(family, state)) {
        return nullptr;
    }
    LoadedSheet& sheet = Slot(family, state, scale);
    if (!sheet.tried) {
        if (sheet.preloading.valid()) {
            sheet.pixels = sheet.preloading.get();
        } else {
            filesRead_.append(SheetPath(family, state, scale));
            sheet.pixels = ReadSheet(filesRead_.back(), CoveredArea(family, state), scale);
        }
        if (sheet.pixels.image) {
            sheet.pixels.image->setDevicePixelRatio(scale);
            sheet.pixels.image->setText(kOriginKey, SheetOrigin(family, state, {}));
        }
        for (SheetPiece& piece : sheet.pixels.pieces) {
            piece.picture.setDevicePixelRatio(scale);
            piece.picture.setText(
                kOriginKey, SheetOrigin(family, state, {piece.at, LayoutSize(piece.picture)}));
        }
        sheet.tried = true;
    }
    return sheet.pixels.image ? &*sheet.pixels.image : nullptr;
}

Skin::SheetPixels Skin::ReadSheet(const QString& path, const QRect& covered, int scale) {
    if (covered.isEmpty()) {
        return {LoadImageFile(path), {}};
    }
    QFile file(path);
    std::optional<Bmp24Layout> layout;
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        layout = ReadBmp24Layout(file);
    }
    const QRect sheet =
        layout ? QRect(0, 0, layout->width / scale, layout->height / scale) : QRect();
    // Only a 24-bit BMP is read in pieces, around an area inside it; Qt's readers give the rest.
    if (!sheet.contains(covered)) {
        file.close();
        return {LoadImageFile(path), {}};
    }
    const QRect around[] = {
        {0, 0, sheet.width(), covered.top()},
        {0, covered.bottom() + 1, sheet.width(), sheet.bottom() - covered.bottom()},
        {0, covered.top(), covered.left(), covered.height()},
        {covered.right() + 1, covered.top(), sheet.right() - covered.right(), covered.height()},
    };
    SheetPixels pixels;
    for (const QRect& part : around) {
        if (part.isEmpty()) {
            continue;
        }
        std::optional<QImage> picture = ReadBmp24Rect(file, *layout, Scaled(part, scale));
        if (!picture) {
            return {};
        }
        pixels.pieces.push_back({part.topLeft(), std::move(*picture)});
    }
    return pixels;
}

void Skin::SetCoveredArea(SkinFamily family, const QRect& area) {
    std::erase_if(coveredAreas_, [family](const std::pair<SkinFamily, QRect>& covered) {
        return covered.first == family;
    });
    if (!area.isEmpty()) {
        coveredAreas_.emplace_back(family, area);
    }
}

QRect Skin::CoveredArea(SkinFamily family, int state) const {
    for (const auto& [coveredFamily, area] : coveredAreas_) {
        if (coveredFamily == family && state == SkinState::Normal) {
            return area;
        }
    }
    return {};
}

int Skin::CutScale() const {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen != nullptr ? PictureScale(screen->devicePixelRatio()) : 1;
}

int Skin::UsableScale(SkinFamily family, int state, int scale) {
    if (scale == 1) {
        return 1;
    }
    LoadedSheet& sharp = Slot(family, state, scale);
    if (!sharp.usable) {
        // Read from the headers only: a sheet that does not match would cut the wrong places.
        const QString path = SheetPath(family, state, scale);
        const bool present = QFile::exists(path);
        sharp.usable = present && PictureFileSize(path) ==
                                      PictureFileSize(SheetPath(family, state, 1)) * scale;
        if (present && !*sharp.usable) {
            TellUnusableSharpFile(path, scale);
        }
    }
    return *sharp.usable ? scale : 1;
}

void Skin::Preload(std::span<const SkinSheet> sheets, int scale) {
    struct Read {
        QString path;
        QRect covered;
        int scale;
        std::promise<SheetPixels> pixels;
    };
    std::vector<Read> reads;
    for (const SkinSheet& wanted : sheets) {
        if (!FamilyHasState(wanted.family, wanted.state)) {
            continue;
        }
        // A folder without the sharp sheet is drawn from its own, which is read instead.
        const int usable = UsableScale(wanted.family, wanted.state, scale);
        LoadedSheet& sheet = Slot(wanted.family, wanted.state, usable);
        if (sheet.tried || sheet.preloading.valid()) {
            continue;
        }
        Read& read = reads.emplace_back();
        read.path = SheetPath(wanted.family, wanted.state, usable);
        read.covered = CoveredArea(wanted.family, wanted.state);
        read.scale = usable;
        filesRead_.append(read.path);
        sheet.preloading = read.pixels.get_future();
    }
    // Qt takes the first thread that uses it (a QFile) for the program's main thread: that must be
    // this one, also when the reader starts before the application object exists.
    QThread::currentThread();
    // A reader still running from an earlier call is finished first.
    preloader_ = std::jthread([reads = std::move(reads)]() mutable {
        for (Read& read : reads) {
            read.pixels.set_value(ReadSheet(read.path, read.covered, read.scale));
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
    std::optional<QImage> cut = Cut(family, state, CutScale(), rect);
    if (!cut) {
        return std::nullopt;
    }
    return WithOrigin(std::move(*cut), SheetOrigin(family, state, rect));
}

// The rectangle at scale 1; the picture has the device pixel ratio of the sheet it came from.
std::optional<QImage> Skin::Cut(SkinFamily family, int state, int scale, const QRect& rect) {
    scale = UsableScale(family, state, scale);
    const QRect scaled = Scaled(rect, scale);
    const LoadedSheet& loaded = Slot(family, state, scale);
    // A null rectangle copies the whole sheet, which needs it loaded.
    if (!loaded.tried && !loaded.preloading.valid() && !rect.isNull()) {
        if (std::optional<QImage> cut = CutFromFile(family, state, scale, scaled)) {
            return AtRatio(std::move(*cut), scale);
        }
    }
    // Loaded, or a file that cannot be cut from: loading it reports a file that is no picture.
    if (const QImage* sheet = Sheet(family, state, scale)) {
        return rect.isNull() ? *sheet : AtRatio(SheetPart(*sheet, scaled), scale);
    }
    // Kept in pieces: a rectangle inside one is a part of it, any other is read from the file.
    for (const SheetPiece& piece : loaded.pixels.pieces) {
        const QRect inPiece = rect.translated(-piece.at);
        if (!rect.isNull() && QRect(QPoint(), LayoutSize(piece.picture)).contains(inPiece)) {
            return AtRatio(SheetPart(piece.picture, Scaled(inPiece, scale)), scale);
        }
    }
    if (loaded.pixels.Loaded() && !rect.isNull()) {
        if (std::optional<QImage> cut = CutFromFile(family, state, scale, scaled)) {
            return AtRatio(std::move(*cut), scale);
        }
    }
    ReportFailure();
    return std::nullopt;
}

bool Skin::Cuttable(SkinFamily family, int state) {
    if (!FamilyHasState(family, state)) {
        return false;
    }
    const int scale = UsableScale(family, state, CutScale());
    LoadedSheet& sheet = Slot(family, state, scale);
    if (!sheet.cuttable) {
        bool cuttable = false;
        if (!sheet.tried && !sheet.preloading.valid()) {
            QFile file(SheetPath(family, state, scale));
            filesRead_.append(file.fileName());
            cuttable = file.open(QIODevice::ReadOnly) && ReadBmp24Layout(file).has_value();
        }
        // Loaded already, or not a 24-bit BMP: Qt's readers tell whether it is a picture.
        if (!cuttable) {
            Sheet(family, state, scale);
            cuttable = sheet.pixels.Loaded();
        }
        sheet.cuttable = cuttable;
        if (!*sheet.cuttable) {
            ReportFailure();
        }
    }
    return *sheet.cuttable;
}

std::optional<QImage> Skin::CutFromFile(SkinFamily family, int state, int scale,
                                        const QRect& rect) {
    if (!openFile_ || openFile_->family != family || openFile_->state != state ||
        openFile_->scale != scale) {
        auto file = std::make_unique<QFile>(SheetPath(family, state, scale));
        if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            openFile_.reset();
            return std::nullopt;
        }
        filesRead_.append(file->fileName());
        std::optional<Bmp24Layout> layout = ReadBmp24Layout(*file);
        openFile_ = OpenSheetFile{family, state, scale, std::move(file), layout};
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
    const int scale = UsableScale(family, SkinState::Normal, CutScale());
    return Sheet(family, SkinState::Normal, scale);
}

std::vector<SheetPiece> Skin::SheetPieces(SkinFamily family) {
    const int scale = UsableScale(family, SkinState::Normal, CutScale());
    if (const QImage* whole = Sheet(family, SkinState::Normal, scale)) {
        return {{QPoint(), *whole}};
    }
    return Slot(family, SkinState::Normal, scale).pixels.pieces;
}

std::optional<QImage> Skin::SkinCopy(SkinFamily family) {
    const QImage* sheet = WholeSkin(family);
    // Pictures are shared until written to; nothing writes to the sheets.
    return sheet != nullptr ? std::optional<QImage>(*sheet) : std::nullopt;
}

std::optional<QImage> Skin::LoadNamedPicture(const QString& fileName) {
    std::optional<QImage> picture = ReadNamedPicture(fileName, CutScale());
    if (!picture) {
        return std::nullopt;
    }
    return WithOrigin(std::move(*picture), "file " + fileName);
}

std::optional<QImage> Skin::ReadNamedPicture(const QString& fileName, int scale) {
    if (scale != 1) {
        const QString sharp = Folder() + "/" + ScaledFileName(fileName, scale);
        if (QFile::exists(sharp)) {
            filesRead_.append(sharp);
            const std::optional<QImage> picture = LoadImageFile(sharp);
            const QSize size = PictureFileSize(Folder() + "/" + fileName) * scale;
            if (picture && picture->size() == size) {
                return AtRatio(*picture, scale);
            }
            TellUnusableSharpFile(sharp, scale);
        }
    }
    filesRead_.append(Folder() + "/" + fileName);
    return LoadImageFile(filesRead_.back());
}

QImage Skin::AtScale(const QImage& picture, int scale) {
    const QString origin = picture.text(kOriginKey);
    if (qRound(picture.devicePixelRatio()) == scale || origin.isEmpty()) {
        return picture;
    }
    const QString key = origin + QString(" @%1").arg(scale);
    if (const auto known = rescaled_.constFind(key); known != rescaled_.constEnd()) {
        return *known;
    }
    std::optional<QImage> again;
    if (origin.startsWith("file ")) {
        again = ReadNamedPicture(origin.mid(5), scale);
    } else {
        const QStringList fields = origin.split(' ');
        const auto field = [&fields](int index) {
            return fields.value(index).toInt();
        };
        const bool known =
            fields.size() == 7 && field(1) >= 0 && field(1) < static_cast<int>(kSkinFiles.size());
        const auto family = static_cast<SkinFamily>(field(1));
        // A folder without the sharp sheet gives the same picture again: it is kept as it is.
        if (known && FamilyHasState(family, field(2)) &&
            UsableScale(family, field(2), scale) != qRound(picture.devicePixelRatio())) {
            again = Cut(family, field(2), scale, QRect(field(3), field(4), field(5), field(6)));
        }
    }
    // A file that went missing since the first cut leaves the picture as it was.
    const QImage result = again ? WithOrigin(*again, origin) : picture;
    rescaled_.insert(key, result);
    return result;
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

QImage ForDevice(const QImage& picture, const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const int scale = PictureScale(device != nullptr ? device->devicePixelRatio() : 1.0);
    return Skin::Instance().AtScale(picture, scale);
}

} // namespace torvik
