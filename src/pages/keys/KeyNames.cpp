#include "pages/keys/KeyNames.h"

namespace torvik {

namespace {

struct NamedKey {
    int virtualKey;
    const char* name;
};

// 0xA6 is the browser-back key; it is named like its neighbours 0xA7 and 0xA8.
constexpr NamedKey kNamedKeys[] = {
    {0x01, "Left Button"},
    {0x02, "Right Button"},
    {0x04, "Middle Button"},
    {0x08, "BACK"},
    {0x09, "TAB"},
    {0x0C, "CLEAR"},
    {0x0D, "ENTER"},
    {0x13, "PAUSE"},
    {0x14, "CAPS LOCK"},
    {0x1B, "ESC"},
    {0x20, "SPACE"},
    {0x21, "PAGE UP"},
    {0x22, "PAGE DOWN"},
    {0x23, "END"},
    {0x24, "HOME"},
    {0x25, "LEFT ARROW"},
    {0x26, "UP ARROW "},
    {0x27, "RIGHT ARROW"},
    {0x28, "DOWN ARROW"},
    {0x29, "SELECT"},
    {0x2A, "PRINT"},
    {0x2B, "EXECUTE"},
    {0x2C, "PRINT SCREEN"},
    {0x2D, "INS"},
    {0x2E, "DEL"},
    {0x2F, "HELP"},
    {0x5B, "Left Window"},
    {0x5C, "Right Window"},
    {0x5D, "Application"},
    {0x6A, "*"},
    {0x6B, "+"},
    {0x6D, "-"},
    {0x6E, "."},
    {0x6F, "/"},
    {0x90, "NUM LOCK"},
    {0x91, "SCROLL LOCK"},
    {0xA0, "Left SHIFT"},
    {0xA1, "Right SHIFT"},
    {0xA2, "Left CONTROL"},
    {0xA3, "Right CONTROL"},
    {0xA4, "Left ALT"},
    {0xA5, "Right ALT"},
    {0xA6, "Browser Back"},
    {0xA7, "Browser Forward"},
    {0xA8, "Browser Refresh"},
    {0xAE, "Volume Down"},
    {0xAF, "Volume Up "},
    {0xBA, ";"},
    {0xBB, "+"},
    {0xBC, ","},
    {0xBD, "-"},
    {0xBE, "."},
    {0xBF, "/"},
    {0xC0, "`"},
    {0xDB, "["},
    {0xDC, "\\"},
    {0xDD, "]"},
    {0xDE, "'"},
    {0xFF, "Fn"},
};

std::map<int, QString> BuildTable() {
    std::map<int, QString> table;
    for (int digit = 0; digit <= 9; ++digit) {
        table[0x30 + digit] = QString::number(digit);
        table[0x60 + digit] = QString::number(digit); // keypad digits
    }
    for (int letter = 0; letter < 26; ++letter) {
        table[0x41 + letter] = QChar(u'A' + letter);
    }
    for (int function = 1; function <= 24; ++function) {
        table[0x70 + function - 1] = QStringLiteral("F%1").arg(function);
    }
    for (const NamedKey& key : kNamedKeys) {
        table[key.virtualKey] = QString::fromLatin1(key.name);
    }
    return table;
}

} // namespace

const std::map<int, QString>& KeyNameTable() {
    static const std::map<int, QString> table = BuildTable();
    return table;
}

QString KeyName(int virtualKey) {
    const auto& table = KeyNameTable();
    const auto found = table.find(virtualKey);
    return found != table.end() ? found->second : QString();
}

} // namespace torvik
