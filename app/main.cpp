#include "app/Program.h"
#include "toolkit/Application.h"

int main(int argc, char** argv) {
    toolkit::Application application(argc, argv);
    vortela::Program program;
    program.mainWindow.show();
    return application.run();
}
