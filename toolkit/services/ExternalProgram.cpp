/*
 * Starts external programs through a replaceable starter. By default that is a function which
 * creates a QProcess, connects its signals and lets it run; the event loop later delivers a
 * failure to the caller's handler through dispatch, so an exception from the handler ends in the
 * error box. An override swaps the starter for its own lifetime.
 */
#include "toolkit/services/ExternalProgram.h"

#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/QtConversion.h"

#include <QProcess>
#include <QStringList>

#include <memory>
#include <utility>

namespace toolkit {

namespace {

QStringList toQStringList(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list.push_back(qt::toQString(argument));
    }
    return list;
}

void startWatched(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, std::function<void()> onFailure) {
    // No parent: the process object deletes itself once the program ends, and one still
    // running when the application quits is never killed by its destructor.
    auto* process = new QProcess;
    process->setProgram(qt::toQString(program));
    process->setArguments(toQStringList(arguments));
    process->setWorkingDirectory(qt::toQString(workingDirectory));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    // Both connections hold their own copy of the report lambda, so the flag is shared between
    // them to keep the handler to one call.
    auto reported = std::make_shared<bool>(false);
    const auto report = [reported, onFailure = std::move(onFailure)] {
        if (!*reported) {
            *reported = true;
            dispatch(onFailure);
        }
    };
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, report](QProcess::ProcessError error) {
                         // A program that fails to start never emits finished, so it is reported
                         // and cleaned up here. A crash emits both signals and is left to the
                         // finished handler.
                         if (error == QProcess::FailedToStart) {
                             report();
                             process->deleteLater();
                         }
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0) {
                             report();
                         }
                         // Deletion is deferred because the process is still emitting this signal.
                         process->deleteLater();
                     });
    process->start();
}

ProgramStarter& currentStarter() {
    static ProgramStarter starter = startWatched;
    return starter;
}

} // namespace

void startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, std::function<void()> onFailure) {
    currentStarter()(program, arguments, workingDirectory, std::move(onFailure));
}

ProgramStarterOverride::ProgramStarterOverride(ProgramStarter starter)
    : previous_(std::exchange(currentStarter(), std::move(starter))) {}

// Puts back the starter found at construction, so nested overrides must end in reverse order of
// their creation.
ProgramStarterOverride::~ProgramStarterOverride() {
    currentStarter() = std::move(previous_);
}

} // namespace toolkit
