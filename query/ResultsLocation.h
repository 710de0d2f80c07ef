#pragma once

#include <filesystem>
#include <string>

namespace vortela {

/// The per-user folder for results the working directory cannot take: $XDG_DATA_HOME/vortela,
/// or home/.local/share/vortela when XDG_DATA_HOME is unset, empty or relative (a relative
/// value is invalid for XDG). Empty when neither gives an absolute folder.
std::filesystem::path perUserResultsFolder(const char* xdgDataHome, const char* home);

/// perUserResultsFolder of this process's environment (HOME, else the password database).
std::filesystem::path perUserResultsFolder();

/// Makes folder and any missing parents, each new one readable by its owner alone. Throws
/// std::system_error naming the folder it could not make.
void makeUserFolder(const std::filesystem::path& folder);

/// Where a results file was written.
struct ResultsPlace {
    std::filesystem::path file;
    /// True when the working directory refused the file and it went to the per-user folder.
    bool inUserFolder = false;
};

/// Writes content to the file `name` in workingDirectory (empty: the process's working
/// directory), as writeResultsFile does. When that folder refuses a new file (no permission,
/// a read-only file system), writes it to userFolder instead, creating that folder (mode 0700
/// for the folders it makes) when needed. Any other failure, or one in userFolder, throws
/// std::system_error naming the file, as writeResultsFile does.
ResultsPlace writeResultsWhereWritable(const std::filesystem::path& workingDirectory,
                                       const std::filesystem::path& userFolder,
                                       const std::string& name, const std::string& content);

/// The note that tells the user, once, that results go to the per-user folder.
std::string resultsMovedMessage(const std::filesystem::path& workingDirectory,
                                const std::filesystem::path& file);

} // namespace vortela
