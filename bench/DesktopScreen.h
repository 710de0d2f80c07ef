#pragma once

#include <QTemporaryFile>

namespace vortela::bench {

/// The offscreen platform with a screen as large as the tests' desktop (1920 x 1200 pixels),
/// chosen before the application object is made: the platform's own screen is 800 pixels
/// wide, narrower than the main window, which would then be shrunk to fit it. Keep the object
/// alive while the application runs; it holds the screen's description.
class DesktopScreen {
public:
    DesktopScreen();
    DesktopScreen(const DesktopScreen&) = delete;
    DesktopScreen& operator=(const DesktopScreen&) = delete;

    static constexpr int Width = 1920;
    static constexpr int Height = 1200;

private:
    QTemporaryFile description_;
};

} // namespace vortela::bench
