/*
 * Loads the font files and builds every QFont for the pictures from them. Load has to succeed
 * before the first picture is drawn, because it sets the shared family name that Make reads; it
 * also needs a running QGuiApplication, as Qt's font database does.
 */
#include "Theme.h"

#include <QFontDatabase>
#include <QStringList>

namespace skingen {

QString Fonts::family_;

bool Fonts::Load(const QString& folder, QString* error) {
    for (const char* file : kFontFiles) {
        const QString path = folder + "/" + file;
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families =
            id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        // A file that cannot be loaded gives the id -1 and so an empty list. The error pointer is
        // written without a test and must not be null.
        if (families.isEmpty()) {
            *error = "cannot load the font " + path + " (Debian package fonts-cantarell)";
            return false;
        }
        // The last file's family stays. Make tells the faces apart by weight alone, so the three
        // files must share one family name.
        family_ = families.first();
    }
    return true;
}

QFont Fonts::Regular(int pixelSize) {
    return Make(pixelSize, QFont::Normal);
}

QFont Fonts::Bold(int pixelSize) {
    return Make(pixelSize, QFont::Bold);
}

QFont Fonts::Heavy(int pixelSize) {
    return Make(pixelSize, QFont::ExtraBold);
}

QFont Fonts::Make(int pixelSize, QFont::Weight weight) {
    QFont font(family_);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    // Light hinting keeps stems on whole pixels without distorting the shapes; grey-scale
    // smoothing only, since the pictures are shown on any panel.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    // NoFontMerging keeps Qt from taking missing characters from other fonts on the machine.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias |
                                               QFont::NoFontMerging));
    font.setKerning(true);
    return font;
}

} // namespace skingen
