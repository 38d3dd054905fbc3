// The engine tests run inside a QGuiApplication (offscreen platform) so the
// clipboard layer has an application to work with.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "ruvel/engine.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Offscreen unless a test run asks for a real display (the xclip test).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RVInit();
    const int result = RUN_ALL_TESTS();
    RVSettle();
    return result;
}
