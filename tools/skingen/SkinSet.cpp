#include "SkinSet.h"

#include "Skins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <stdexcept>

namespace skingen {

namespace {

using torvik::SkinFamily;

// 96 dots per inch, written into every file so that no machine setting leaks into the bytes.
constexpr int kDotsPerMeter = 3780;

void CopyFile(const QString& from, const QString& to) {
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) ||
        !target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        target.write(source.readAll()) != source.size()) {
        throw std::runtime_error("cannot copy " + from.toStdString() + " to " + to.toStdString());
    }
}

} // namespace

void Save(const QImage& picture, const QString& path) {
    const bool png = path.endsWith(".png");
    // BMP sheets are 24-bit; the PNG keeps its alpha for the see-through windows.
    QImage image = picture.convertToFormat(png ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QImageWriter writer(path, png ? "png" : "bmp");
    if (!writer.write(image)) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 writer.errorString().toStdString());
    }
}

QImage FamilyPicture(SkinFamily family, int state) {
    switch (family) {
    case SkinFamily::Main:
        return RenderSheet(MainWindowLayout(), state);
    case SkinFamily::MousePage:
        return RenderSheet(MousePageLayout(), state);
    case SkinFamily::SensorPage:
        return RenderSheet(SensorPageLayout(), state);
    case SkinFamily::LightingBackground:
        return RenderBackdrop(LightingPageLayout());
    case SkinFamily::LightingPage:
        return RenderSheet(LightingPageLayout(), state);
    case SkinFamily::MacroBackground:
        return RenderBackdrop(MacroPageLayout());
    case SkinFamily::MacroPage:
        return RenderSheet(MacroPageLayout(), state);
    case SkinFamily::SupportPage:
        return RenderSheet(SupportPageLayout(), state);
    case SkinFamily::SliderNormal:
        return SliderThumb(true);
    case SkinFamily::SliderDisabled:
        return SliderThumb(false);
    case SkinFamily::SliderThumb1:
        return StepThumb(1);
    case SkinFamily::SliderThumb2:
        return StepThumb(2);
    case SkinFamily::SliderThumb3:
        return StepThumb(3);
    case SkinFamily::ColorPanel:
        return ColorPanelPicture();
    case SkinFamily::MousePicture:
        return MousePicture();
    case SkinFamily::Rename:
        return RenderSheet(RenameLayout(), state);
    case SkinFamily::ScrollBar:
        return ScrollSheet(state);
    case SkinFamily::FirmwareDialog:
        return RenderSheet(FirmwareLayout(), state);
    case SkinFamily::Switching:
        return RenderSheet(SwitchingLayout(), state);
    case SkinFamily::SwitchingBackground:
        return RenderSheet(SwitchingBackgroundLayout(), torvik::SkinState::Normal);
    case SkinFamily::LeftClickWarning:
    case SkinFamily::DeleteMacro:
    case SkinFamily::SurfaceAnalysis1:
    case SkinFamily::SurfaceAnalysis2:
    case SkinFamily::SurfaceAnalysis3:
    case SkinFamily::ResetWarning:
    case SkinFamily::AssignKey:
        return RenderSheet(PopupLayout(family), state);
    }
    throw std::logic_error("unknown skin family");
}

void WriteSkinFolders(const QString& folder, const QString& fontFolder) {
    const QString skins = folder + "/" + torvik::kSkinFolderName;
    const QString fontPath = folder + "/" + torvik::kSkinFontPath;
    if (!QDir().mkpath(skins) || !QDir().mkpath(QFileInfo(fontPath).path())) {
        throw std::runtime_error("cannot make the folders in " + folder.toStdString());
    }
    for (const torvik::SkinFamilyFiles& family : torvik::SkinFiles()) {
        for (std::size_t state = 0; state < family.files.size(); ++state) {
            Save(FamilyPicture(family.family, static_cast<int>(state)),
                 skins + "/" + family.files[state]);
        }
    }
    // Pictures the pages load by name: the surface quality per level and the analysis frames.
    for (int level = 0; level <= 10; ++level) {
        Save(SurfacePicture(level), skins + QString("/%1.bmp").arg(level * 10));
    }
    for (int frame = 1; frame <= 3; ++frame) {
        Save(AnalysisPicture(frame), skins + QString("/TQA2-%1.bmp").arg(frame));
    }
    CopyFile(fontFolder + "/Cantarell-Regular.otf", fontPath);
}

} // namespace skingen
