// The engine tests run inside a QGuiApplication (offscreen platform) so the
// clipboard layer has an application to work with.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "ruvel/engine.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    RVInit();
    const int result = RUN_ALL_TESTS();
    RVSettle();
    return result;
}
