#include <QApplication>
#include <QByteArray>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#ifndef VORTELA_TEST_SCREEN_WIDTH
#define VORTELA_TEST_SCREEN_WIDTH 1920
#endif
#ifndef VORTELA_TEST_SCREEN_HEIGHT
#define VORTELA_TEST_SCREEN_HEIGHT 1200
#endif

// Widgets, fonts and printers need an application object; tests run on the offscreen
// platform unless the caller chose another. Its screen is made as large as a desktop's
// (the platform's own is 800 pixels square, smaller than the main window), or as a program
// built with VORTELA_TEST_SCREEN_WIDTH and _HEIGHT asks, in device pixels; one built with
// VORTELA_TEST_SCALE_FACTOR runs at that scale factor.
int main(int argc, char** argv) {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    QTemporaryFile screens;
    if (platform.isEmpty() || platform == "offscreen") {
        if (screens.open()) {
            screens.write(QByteArray(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": )") +
                          QByteArray::number(VORTELA_TEST_SCREEN_WIDTH) + R"(, "height": )" +
                          QByteArray::number(VORTELA_TEST_SCREEN_HEIGHT) + R"(}]})");
            screens.flush();
            platform = "offscreen:configfile=" + screens.fileName().toLocal8Bit();
        } else {
            platform = "offscreen";
        }
    }
    qputenv("QT_QPA_PLATFORM", platform);
#ifdef VORTELA_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", VORTELA_TEST_SCALE_FACTOR);
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
