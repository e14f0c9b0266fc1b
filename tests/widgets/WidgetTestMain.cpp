// Widget tests run on Qt's offscreen platform: real widgets, real events, no display.
#include "skin/accessibility/SkinAccessibility.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    torvik::InstallSkinAccessibility();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
