// Start-up as the user sees it: from the process's start to the first paint of the main window,
// with the program built and shown as its own entry point does, in a folder holding the data
// files. Prints, one per line:
//   start_to_first_paint_ms  from the process's creation (kernel clock, 10 ms ticks, so up to
//                            10 ms too long) to the paint event's arrival
//   main_to_first_paint_ms   from the entry of main, to the microsecond
//   peak_rss_mb              the peak resident memory, in MiB
// It runs on the offscreen platform with a desktop-sized screen and refuses to report a window
// that is not at its own size. bench/startup.sh runs it several times and reports the medians.

#include "app/MainWindowLayout.h"
#include "app/Program.h"
#include "bench/DesktopScreen.h"
#include "bench/WorkingDirectory.h"
#include "toolkit/services/Messages.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Seconds from the machine's boot to now, on the clock the kernel dates processes with.
double secondsSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds from the boot to this process's creation: field 22 of /proc/self/stat, in clock
// ticks. The command name, field 2, may hold blanks; the fields are counted after it.
std::optional<double> processStartSinceBoot() {
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        if (number == 22) {
            return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return std::nullopt;
}

// Ends the event loop at the first paint event the watched window receives, noting when it
// came; the paint itself goes on.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !arrival) {
            arrival = Clock::now();
            sinceBoot = secondsSinceBoot();
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

    std::optional<Clock::time_point> arrival;
    double sinceBoot = 0;
};

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point mainEntry = Clock::now();
    // On a screen as large as the tests', so the window keeps its size.
    const vortela::bench::DesktopScreen screen;
    // As the program's own entry point does it, with the data files in its working folder;
    // a message box would wait for a click.
    QApplication application(argc, argv);
    toolkit::CapturedMessages messages;
    const vortela::bench::WorkingDirectory directory;
    vortela::Program program(directory.path());
    FirstPaint firstPaint;
    program.mainWindow.window.widget()->installEventFilter(&firstPaint);
    program.mainWindow.show();
    QApplication::exec();

    if (!firstPaint.arrival) {
        std::fputs("vortela-startup: the main window was never painted\n", stderr);
        return 1;
    }
    if (!messages.log.empty()) {
        std::fprintf(stderr, "vortela-startup: the program said: %s\n", messages.log[0].c_str());
        return 1;
    }
    // Timed on a shrunken window, the figure would not be the program's.
    const toolkit::Form& window = program.mainWindow.window;
    if (window.clientWidth() != vortela::layout::ClientWidth ||
        window.clientHeight() != vortela::layout::ClientHeight) {
        std::fprintf(stderr,
                     "vortela-startup: expected the main window's client area of %d x %d pixels, "
                     "got %d x %d\n",
                     vortela::layout::ClientWidth, vortela::layout::ClientHeight,
                     window.clientWidth(), window.clientHeight());
        return 1;
    }
    const std::optional<double> processStart = processStartSinceBoot();
    if (!processStart) {
        std::fputs("vortela-startup: /proc/self/stat could not be read\n", stderr);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("start_to_first_paint_ms %.1f\n", (firstPaint.sinceBoot - *processStart) * 1e3);
    std::printf("main_to_first_paint_ms %.1f\n", milliseconds(*firstPaint.arrival - mainEntry));
    std::printf("peak_rss_mb %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
