// The io tests run inside a QGuiApplication (offscreen), as the program and
// the batch renderer do: Qt's PDF writer needs one for its fonts.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "ruvel/engine.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RVInit();
    const int result = RUN_ALL_TESTS();
    RVSettle();
    return result;
}
