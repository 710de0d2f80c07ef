#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vortela::python {

/// What tells a file apart from the one read before: its identity, size and modification time;
/// all zero when it cannot be read, so that reading it again reports why.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // ns
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

/// The stamps of the data files a process reads, each taken once and given again while the
/// kernel (inotify) reports no change to the file, to its name in its folder, or to the name of
/// any folder above it. A call then costs one read of an empty notification queue instead of a
/// walk of the whole path, which took a script's call 10 to 20 microseconds once the kernel's
/// caches had gone cold.
///
/// A path is stamped afresh on every call, as if this class were not there, when it is
/// relative (the working folder may change, and telling which it is costs a call to the kernel
/// too), passes through a symbolic link or "..", lies on a file system not known to be local (a
/// change made by another computer is not reported), or the kernel refuses a watch; and in a
/// forked child.
/// Not thread-safe: the caller holds a lock.
class FileStamps {
public:
    FileStamps() = default;
    FileStamps(const FileStamps&) = delete;
    FileStamps& operator=(const FileStamps&) = delete;
    ~FileStamps();

    /// Takes in the changes the kernel has reported since the last time: stamps() then answers
    /// for the files as they were at this call.
    void takeNews();

    /// The file's stamp as it was at the last takeNews().
    FileStamp stamp(const std::string& path);

private:
    // A watched folder or file, and the one name in it the path goes on through (empty for
    // the file itself): only news of that name, or of the watched thing itself, matters.
    struct Watch {
        int descriptor = -1;
        std::string name;
    };
    struct Known {
        FileStamp stamp;
        std::vector<Watch> watches;
    };

    std::vector<Watch> watch(const std::string& path);
    void readNews();
    void leaveIfForked();
    void close();

    int queue_ = -1;           // the inotify instance, made on the first watch
    bool unavailable_ = false; // refused, or a forked child: every path is stamped afresh
    std::uint64_t forks_ = 0;  // forks seen when the instance was made
    std::unordered_map<std::string, Known> known_;
};

} // namespace vortela::python
