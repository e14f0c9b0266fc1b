/*
 * Draws the pictures of the skin and writes them, with the font, into the folder tree the program
 * reads. WriteSkinFolders drives the work: it makes the folders first, since neither Save nor
 * CopyFile makes any, then runs through the pictures once per scale and copies the font last.
 * FamilyPicture picks the drawing routine for a family and Save picks the file format from the
 * name. Each failure is thrown as an exception, which ends the run and leaves the files written so
 * far.
 */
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
    // The order of the tests matters: a source that cannot be opened ends the test before the
    // target is opened and truncated. A short write shows up as a byte count that differs from the
    // source's size.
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

// Families with a single look, such as the backdrops, the thumbs and the colour panel, ignore the
// state. The switch has no default, so a compiler can warn when a new family lacks a case; the
// throw after it catches values outside the enum.
QImage FamilyPicture(SkinFamily family, int state, int scale) {
    switch (family) {
    case SkinFamily::Main:
        return RenderSheet(MainWindowLayout(), state, scale);
    case SkinFamily::MousePage:
        return RenderSheet(MousePageLayout(), state, scale);
    case SkinFamily::SensorPage:
        return RenderSheet(SensorPageLayout(), state, scale);
    case SkinFamily::LightingBackground:
        return RenderBackdrop(LightingPageLayout(), scale);
    case SkinFamily::LightingPage:
        return RenderSheet(LightingPageLayout(), state, scale);
    case SkinFamily::MacroBackground:
        return RenderBackdrop(MacroPageLayout(), scale);
    case SkinFamily::MacroPage:
        return RenderSheet(MacroPageLayout(), state, scale);
    case SkinFamily::SupportPage:
        return RenderSheet(SupportPageLayout(), state, scale);
    case SkinFamily::SliderNormal:
        return SliderThumb(true, scale);
    case SkinFamily::SliderDisabled:
        return SliderThumb(false, scale);
    case SkinFamily::SliderThumb1:
        return StepThumb(1, scale);
    case SkinFamily::SliderThumb2:
        return StepThumb(2, scale);
    case SkinFamily::SliderThumb3:
        return StepThumb(3, scale);
    case SkinFamily::ColorPanel:
        return ColorPanelPicture(scale);
    case SkinFamily::MousePicture:
        return MousePicture(scale);
    case SkinFamily::Rename:
        return RenderSheet(RenameLayout(), state, scale);
    case SkinFamily::ScrollBar:
        return ScrollSheet(state, scale);
    case SkinFamily::FirmwareDialog:
        return RenderSheet(FirmwareLayout(), state, scale);
    case SkinFamily::Switching:
        return RenderSheet(SwitchingLayout(), state, scale);
    case SkinFamily::SwitchingBackground:
        // Fixed to the normal state, whatever state was asked for.
        return RenderSheet(SwitchingBackgroundLayout(), torvik::SkinState::Normal, scale);
    case SkinFamily::LeftClickWarning:
    case SkinFamily::DeleteMacro:
    case SkinFamily::SurfaceAnalysis1:
    case SkinFamily::SurfaceAnalysis2:
    case SkinFamily::SurfaceAnalysis3:
    case SkinFamily::ResetWarning:
    case SkinFamily::AssignKey:
        return RenderSheet(PopupLayout(family), state, scale);
    }
    throw std::logic_error("unknown skin family");
}

void WriteSkinFolders(const QString& folder, const QString& fontFolder) {
    const QString skins = folder + "/" + torvik::kSkinFolderName;
    const QString fontPath = folder + "/" + torvik::kSkinFontPath;
    // mkpath also succeeds when the folder is already there, so writing over an earlier result
    // works.
    if (!QDir().mkpath(skins) || !QDir().mkpath(QFileInfo(fontPath).path())) {
        throw std::runtime_error("cannot make the folders in " + folder.toStdString());
    }
    // Every picture at the skin's own size and, as "NAME@2x", at twice it for scaled screens.
    for (const int scale : {1, 2}) {
        const auto path = [&skins, scale](const QString& name) {
            return skins + "/" + torvik::ScaledFileName(name, scale);
        };
        for (const torvik::SkinFamilyFiles& family : torvik::SkinFiles()) {
            // The position of a file in the family's list is its state number, so the order of
            // that list decides which look lands in which file.
            for (std::size_t state = 0; state < family.files.size(); ++state) {
                Save(FamilyPicture(family.family, static_cast<int>(state), scale),
                     path(family.files[state]));
            }
        }
        // Pictures the pages load by name: the surface quality per level and the analysis frames.
        for (int level = 0; level <= 10; ++level) {
            // The name carries the percentage, not the level: level 7 goes to "70.bmp".
            Save(SurfacePicture(level, scale), path(QString("%1.bmp").arg(level * 10)));
        }
        for (int frame = 1; frame <= 3; ++frame) {
            Save(AnalysisPicture(frame, scale), path(QString("TQA2-%1.bmp").arg(frame)));
        }
    }
    CopyFile(fontFolder + "/Cantarell-Regular.otf", fontPath);
}

} // namespace skingen
