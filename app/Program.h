#pragma once

#include "app/TForm1.h"
#include "app/TForm3.h"
#include "data/ProgramState.h"
#include "output/TForm4.h"
#include "plot/DiagramState.h"

#include <string>

namespace vortela {

/// The whole program: its state and its three windows, created in the order the program
/// starts them (the main window first, whose start-up may warn about missing files).
struct Program {
    explicit Program(const std::string& workingDirectory = {})
        : form1(state, diagram, workingDirectory), form4(state, form1.Form1) {
        form1.setAboutWindow(&form3);
        form1.setDifferencesWindow(&form4);
    }

    ProgramState state;
    DiagramState diagram;
    TForm1 form1;
    TForm3 form3;
    TForm4 form4;
};

} // namespace vortela
