#pragma once

#include "app/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/PlannerWindow.h"
#include "data/ProgramState.h"
#include "output/DifferencesWindow.h"
#include "plot/DiagramState.h"

#include <string>

namespace vortela {

/// The whole program: its state and its four windows, created in the order the program
/// starts them (the main window first, whose start-up may warn about missing files).
struct Program {
    explicit Program(const std::string& workingDirectory = {})
        : mainWindow(state, diagram, workingDirectory), differencesWindow(state, mainWindow.window),
          plannerWindow(workingDirectory) {
        mainWindow.setAboutWindow(&aboutWindow);
        mainWindow.setDifferencesWindow(&differencesWindow);
        mainWindow.setPlannerWindow(&plannerWindow);
    }

    ProgramState state;
    DiagramState diagram;
    MainWindow mainWindow;
    AboutWindow aboutWindow;
    DifferencesWindow differencesWindow;
    PlannerWindow plannerWindow;
};

} // namespace vortela
