/*
 * Describes one screen in a temporary JSON file and names that file to Qt's offscreen platform
 * through QT_QPA_PLATFORM.
 */
#include "bench/DesktopScreen.h"

#include <QByteArray>

namespace vortela::bench {

DesktopScreen::DesktopScreen() {
    QByteArray platform = "offscreen";
    if (description_.open()) {
        description_.write(
            QByteArray(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )") +
            QByteArray::number(Width) + R"(, "height": )" + QByteArray::number(Height) + R"(}]})");
        // Qt opens the file by name, so buffered text must be written out.
        description_.flush();
        platform += ":configfile=" + description_.fileName().toLocal8Bit();
    }
    qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace vortela::bench
