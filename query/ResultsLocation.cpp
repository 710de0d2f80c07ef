/*
 * Tries the working directory first and turns to a per-user folder only when that directory
 * refuses new files. The fallback folder comes in as a parameter, so the write itself reads no
 * environment. The returned place carries the path that was written and whether the fallback was
 * taken.
 */
#include "query/ResultsLocation.h"

#include "query/ResultsFile.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vortela {

namespace fs = std::filesystem;

namespace {

// Other failures, such as a full disk, do not count as a refusal and reach the caller.
bool refusesNewFiles(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

} // namespace

void makeUserFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return;
    }
    // mkdir makes one level only, so parents come first; the recursion stops at a root, which is
    // its own parent.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        makeUserFolder(folder.parent_path());
    }
    // EEXIST passes because another process may make the folder after the check above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw std::system_error(errno, std::generic_category(), folder.string());
    }
}

fs::path perUserResultsFolder(const char* xdgDataHome, const char* home) {
    // An empty value makes a relative path, so it falls through like an unset one.
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "vortela";
    }
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "share" / "vortela";
    }
    return {};
}

fs::path perUserResultsFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    return perUserResultsFolder(std::getenv("XDG_DATA_HOME"), home);
}

ResultsPlace writeResultsWhereWritable(const fs::path& workingDirectory, const fs::path& userFolder,
                                       const std::string& name, const std::string& content) {
    const fs::path inWorkingDirectory =
        workingDirectory.empty() ? fs::path(name) : workingDirectory / name;
    try {
        writeResultsFile(inWorkingDirectory.string(), content);
        return {inWorkingDirectory, false};
    } catch (const std::system_error& error) {
        // Rethrowing keeps the first error, which names the file in the working directory.
        if (!refusesNewFiles(error.code()) || userFolder.empty()) {
            throw;
        }
    }
    makeUserFolder(userFolder);
    const fs::path inUserFolder = userFolder / name;
    writeResultsFile(inUserFolder.string(), content);
    return {inUserFolder, true};
}

std::string resultsMovedMessage(const fs::path& workingDirectory, const fs::path& file) {
    std::error_code ignored;
    const fs::path folder =
        fs::absolute(workingDirectory.empty() ? fs::path(".") : workingDirectory, ignored)
            .lexically_normal();
    std::string folderText = folder.string();
    // "." in /data normalises to "/data/", so the slash is dropped; the root "/" keeps its own.
    if (folderText.size() > 1 && folderText.back() == '/') {
        folderText.pop_back();
    }
    return "The folder " + folderText + " cannot be written: the results file is written to " +
           file.string() + " instead.";
}

} // namespace vortela
