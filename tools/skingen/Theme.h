#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The palette and the type faces every picture of the skin is drawn with.
namespace skingen {

namespace colors {
inline const QColor kWindow{0x0B, 0x0C, 0x0E};    // main window and dialog base
inline const QColor kPage{0x13, 0x15, 0x18};      // page base
inline const QColor kPanel{0x19, 0x1C, 0x20};     // cards and strips
inline const QColor kPanelEdge{0x2B, 0x2F, 0x36}; // card frames, dividers
inline const QColor kWell{0x09, 0x0A, 0x0C};      // fields and grooves the program writes into
inline const QColor kWellEdge{0x34, 0x39, 0x40};
inline const QColor kText{0xD2, 0xD2, 0xD2};       // labels
inline const QColor kTextDim{0x8A, 0x90, 0x99};    // notes, scales
inline const QColor kTextBright{0xFF, 0xFF, 0xFF}; // hover labels
inline const QColor kTextOff{0x55, 0x59, 0x60};    // disabled labels
inline const QColor kAccent{0xDD, 0xFF, 0x00};     // the brand's yellow-green
inline const QColor kAccentDim{0x6E, 0x80, 0x00};
inline const QColor kWarning{0xFF, 0xB0, 0x00};
inline const QColor kDanger{0xFF, 0x46, 0x3C};
// The three resolution steps: thumbs, step columns and their tags share these.
inline const QColor kStep1{0xDD, 0xFF, 0x00};
inline const QColor kStep2{0x2C, 0xD5, 0xFF};
inline const QColor kStep3{0xFF, 0x8C, 0x1A};
} // namespace colors

// The faces come from font files handed to the generator, never from the machine's font
// configuration, so every build draws the same pixels.
class Fonts {
public:
    // Adds Cantarell-Regular.otf, -Bold.otf and -ExtraBold.otf from the folder; false with a
    // reason when one is missing or unreadable.
    static bool Load(const QString& folder, QString* error);

    static QFont Regular(int pixelSize);
    static QFont Bold(int pixelSize);
    static QFont Heavy(int pixelSize);

private:
    static QFont Make(int pixelSize, QFont::Weight weight);
    static QString family_;
};

inline constexpr const char* kFontFiles[] = {"Cantarell-Regular.otf", "Cantarell-Bold.otf",
                                             "Cantarell-ExtraBold.otf"};

} // namespace skingen
