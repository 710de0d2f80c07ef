/*
 * Finds the executable that draws pictures and runs it as a child process, handing its exit status
 * back to the caller. The two functions share no state: the caller passes the path found by the
 * first to the second, which also uses it as argv[0].
 */
#include "cli/PictureProgram.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vortela::cli {

std::optional<std::filesystem::path>
findPictureProgram(const std::filesystem::path& programFolder) {
    for (const std::filesystem::path& candidate :
         {programFolder / PictureProgramName,
          programFolder / ".." / "libexec" / "vortela" / PictureProgramName}) {
        if (::access(candidate.c_str(), X_OK) == 0) {
            // The ".." is folded by text alone: /opt/bin/../libexec/vortela becomes
            // /opt/libexec/vortela.
            return candidate.lexically_normal();
        }
    }
    return std::nullopt;
}

int runPictureProgram(const std::filesystem::path& program,
                      std::span<const std::string_view> arguments,
                      const std::optional<std::filesystem::path>& dataFolder) {
    std::vector<std::string> texts;
    texts.push_back(program.string());
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // The folder chosen here, so that the picture reads the files the checks have read.
    if (dataFolder) {
        texts.push_back("--data");
        texts.push_back(dataFolder->empty() ? std::string(".") : dataFolder->string());
    }
    // These pointers lead into the strings of texts, so texts must not change from here until the
    // spawn; the list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    const int error =
        ::posix_spawn(&child, texts.front().c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns its error number instead of setting errno.
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), texts.front());
    }
    int status = 0;
    // A signal caught while waiting gives EINTR, and the wait starts again; otherwise the child
    // would be left unreaped.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), texts.front());
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    throw std::runtime_error(texts.front() + " ended by signal " +
                             std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0));
}

} // namespace vortela::cli
