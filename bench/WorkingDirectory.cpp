/*
 * Makes a uniquely named temporary folder, copies the three data files into it and deletes the
 * folder on destruction.
 */
#include "bench/WorkingDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vortela::bench {

namespace fs = std::filesystem;

WorkingDirectory::WorkingDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vortela-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), pattern);
    }
    path_ = name.data();
    try {
        for (const char* file : {"brcow.an", "sasaki.an", "wedges.txt"}) {
            fs::copy_file(fs::path(VORTELA_BENCH_DATA_DIR) / file, fs::path(path_) / file);
        }
    } catch (...) {
        // No destructor runs after a throwing constructor, so the folder is removed here.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        throw;
    }
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace vortela::bench
