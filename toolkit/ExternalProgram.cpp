#include "toolkit/ExternalProgram.h"

#include "toolkit/QtConversion.h"

#include <QProcess>
#include <QStringList>

#include <utility>

namespace toolkit {

namespace {

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingDirectory) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list.push_back(qt::ToQString(argument));
    }
    return QProcess::startDetached(qt::ToQString(program), list, qt::ToQString(workingDirectory));
}

ProgramStarter& CurrentStarter() {
    static ProgramStarter starter = StartDetached;
    return starter;
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory) {
    return CurrentStarter()(program, arguments, workingDirectory);
}

ProgramStarterOverride::ProgramStarterOverride(ProgramStarter starter)
    : previous_(std::exchange(CurrentStarter(), std::move(starter))) {}

ProgramStarterOverride::~ProgramStarterOverride() {
    CurrentStarter() = std::move(previous_);
}

} // namespace toolkit
