#pragma once

#include <functional>
#include <string>
#include <vector>

namespace toolkit {

/// Starts a program with the given arguments, each passed as it is (never through a shell),
/// in the given working directory, and does not wait for it. Returns whether it started.
bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory);

using ProgramStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingDirectory)>;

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
