/*
 * Starts a program for a test and hands back its exit status, output and peak memory. runProgram
 * makes a capture folder, builds the argument and environment arrays, spawns the child with its
 * output sent to two files, waits for it, and reads the files back with readWhole before it
 * removes the folder. If the folder cannot be made or the program cannot be started, it records a
 * test failure and returns a ProgramRun whose exitCode is still -1.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vortela::test {

/// What a finished program left: its exit status and everything it wrote.
struct ProgramRun {
    // -1 means the program was not started; a real exit status lies between 0 and 255.
    int exitCode = -1;
    std::string out;
    std::string err;
    long peakMemoryKb = 0; // the largest resident set the program reached
};

// A file that cannot be opened gives an empty string, since the iterator on a failed stream equals
// the end iterator at once.
inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs `program` with `arguments` in `workingDirectory`, its environment the test's own with
/// `environment` ("NAME=value" entries) replacing or adding variables and every name in
/// `unset` removed.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::filesystem::path& workingDirectory,
                             const std::vector<std::string>& environment = {},
                             const std::vector<std::string>& unset = {"VORTELA_DATA_DIR"}) {
    // The captures go to a folder of this call's own: tests running side by side may share a
    // working directory (the build's data folder).
    std::string captureTemplate =
        (std::filesystem::temp_directory_path() / "vortela-run-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so captureTemplate holds the path from
    // here on.
    if (mkdtemp(captureTemplate.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a folder for the program's output";
        return {};
    }
    const std::filesystem::path captureFolder = captureTemplate;
    const std::filesystem::path outFile = captureFolder / "out";
    const std::filesystem::path errFile = captureFolder / "err";
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `texts`, so `texts` must not change after this loop; the
    // same goes for envp and `variables`.
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        // An inherited variable that is given anew must go: with two entries of one name, which
        // one counts is up to the program.
        bool drop = false;
        for (const std::string& removed : unset) {
            drop = drop || name == removed;
        }
        for (const std::string& given : environment) {
            drop = drop || name == given.substr(0, given.find('='));
        }
        if (!drop) {
            variables.push_back(variable);
        }
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The actions run in order, so the output files are opened before the change of directory.
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t child = 0;
    ProgramRun run;
    if (posix_spawn(&child, texts.front().c_str(), &actions, nullptr, argv.data(), envp.data()) ==
        0) {
        int status = 0;
        struct rusage usage {};
        wait4(child, &status, 0, &usage);
        run.peakMemoryKb = usage.ru_maxrss;
        // A program ended by a signal gets 128 plus the signal's number, as in a shell: 139 for a
        // segmentation fault (11).
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        ADD_FAILURE() << "cannot start " << program;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readWhole(outFile);
    run.err = readWhole(errFile);
    std::filesystem::remove_all(captureFolder);
    return run;
}

} // namespace vortela::test
