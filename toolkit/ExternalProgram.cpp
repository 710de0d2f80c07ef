/*
 * Starts programs through one replaceable function, which is QProcess::startDetached behind a
 * string conversion until a ProgramStarterOverride swaps in another.
 */
#include "toolkit/ExternalProgram.h"

#include "toolkit/QtConversion.h"

#include <QProcess>
#include <QStringList>

#include <utility>

namespace toolkit {

namespace {

bool startDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingDirectory) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list.push_back(qt::toQString(argument));
    }
    return QProcess::startDetached(qt::toQString(program), list, qt::toQString(workingDirectory));
}

// Returns a reference so that an override can replace the starter in place; the static is built on
// first use.
ProgramStarter& currentStarter() {
    static ProgramStarter starter = startDetached;
    return starter;
}

} // namespace

bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory) {
    return currentStarter()(program, arguments, workingDirectory);
}

// Each override keeps the starter it displaced, so nested ones must end in reverse order to
// restore the right one.
ProgramStarterOverride::ProgramStarterOverride(ProgramStarter starter)
    : previous_(std::exchange(currentStarter(), std::move(starter))) {}

ProgramStarterOverride::~ProgramStarterOverride() {
    currentStarter() = std::move(previous_);
}

} // namespace toolkit
