#pragma once

#include <string>

namespace vortela::bench {

/// A fresh folder under the system's temporary folder holding copies of the data files the
/// build made (brcow.an, sasaki.an, wedges.txt), so that the program's start-up clean-up and
/// its results file touch nothing else; removed with everything in it when this ends.
/// Throws std::filesystem::filesystem_error naming the file when a copy fails.
class WorkingDirectory {
public:
    WorkingDirectory();
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace vortela::bench
