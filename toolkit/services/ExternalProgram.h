#pragma once

#include <functional>
#include <string>
#include <vector>

namespace toolkit {

/// Starts a program with the given arguments, each passed as it is (never through a shell),
/// in the given working directory, and does not wait for it. Its end is watched from the event
/// loop: when it cannot be started, ends with a status other than 0 or crashes, onFailure is
/// called once, later, never during this call. A program still running when the application
/// ends is left running.
void startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, std::function<void()> onFailure);

using ProgramStarter =
    std::function<void(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingDirectory, std::function<void()> onFailure)>;

/// While it lives, StartProgram calls the given starter instead of starting anything.
class ProgramStarterOverride {
public:
    explicit ProgramStarterOverride(ProgramStarter starter);
    ~ProgramStarterOverride();
    ProgramStarterOverride(const ProgramStarterOverride&) = delete;
    ProgramStarterOverride& operator=(const ProgramStarterOverride&) = delete;

private:
    ProgramStarter previous_;
};

} // namespace toolkit
