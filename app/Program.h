#pragma once

#include "app/AboutWindow.h"
#include "app/MainWindow.h"
#include "data/ProgramState.h"
#include "output/DifferencesWindow.h"
#include "plot/DiagramState.h"

#include <string>

namespace vortela {

/// The whole program: its state and its three windows, created in the order the program
/// starts them (the main window first, whose start-up may warn about missing files).
struct Program {
    explicit Program(const std::string& workingDirectory = {})
        : mainWindow(state, diagram, workingDirectory),
          differencesWindow(state, mainWindow.window) {
        mainWindow.setAboutWindow(&aboutWindow);
        mainWindow.setDifferencesWindow(&differencesWindow);
    }

    ProgramState state;
    DiagramState diagram;
    MainWindow mainWindow;
    AboutWindow aboutWindow;
    DifferencesWindow differencesWindow;
};

} // namespace vortela
