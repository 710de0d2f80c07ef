#pragma once

#include <memory>

class QApplication;

namespace toolkit {

/// The platform application: one per program, created first and run last.
class Application {
public:
    /// Ends the program with a message naming what to do when there is no display to show
    /// windows on.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Runs the event loop until the main window closes; returns the exit status.
    int run();

private:
    std::unique_ptr<QApplication> application_;
};

} // namespace toolkit
