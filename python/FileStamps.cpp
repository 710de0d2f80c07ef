#include "python/FileStamps.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include <linux/magic.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace vortela::python {

namespace {

// The stamp of the file at path, taken now.
FileStamp stampNow(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return {};
    }
    return {status.st_dev, status.st_ino, static_cast<std::int64_t>(status.st_size),
            std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec};
}

// What changes a watched file.
constexpr std::uint32_t FileNews =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// What changes a name in a watched folder (a file in it written, its entries made, removed or
// renamed), or the folder itself.
constexpr std::uint32_t FolderNews = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                     IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF |
                                     IN_MOVE_SELF;
// For the folders above the file's: only their entries and themselves.
constexpr std::uint32_t AboveNews =
    IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

// File systems that report every change to inotify because every change is made through this
// kernel. A network file system does not report changes made by another computer.
bool isLocalFileSystem(decltype(statfs::f_type) type) {
    constexpr decltype(type) ZfsMagic = 0x2FC12FC1;
    switch (type) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case ZfsMagic:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case SQUASHFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// A forked child's copy of the notification queue shares its news with the parent's, and
// whichever process reads news first takes it from the other; so a child leaves it alone.
std::atomic<std::uint64_t> forkCount{0};

void countFork() {
    forkCount.fetch_add(1, std::memory_order_relaxed);
}

// The forks this process is the child of; none when a fork could not be told.
std::optional<std::uint64_t> forksSoFar() {
    static const bool told = pthread_atfork(nullptr, nullptr, countFork) == 0;
    if (!told) {
        return std::nullopt;
    }
    return forkCount.load(std::memory_order_relaxed);
}

} // namespace

FileStamps::~FileStamps() {
    close();
}

void FileStamps::takeNews() {
    leaveIfForked();
    // With nothing known, what the kernel reports does not matter (and an overflowing queue
    // is reported as such).
    if (queue_ >= 0 && !known_.empty()) {
        readNews();
    }
}

FileStamp FileStamps::stamp(const std::string& path) {
    leaveIfForked();
    if (const auto found = known_.find(path); found != known_.end()) {
        return found->second.stamp;
    }
    // Watched before it is stamped, so that a change after the stamp is reported.
    std::vector<Watch> watches = watch(path);
    const FileStamp now = stampNow(path);
    if (!watches.empty()) {
        known_[path] = {now, std::move(watches)};
    }
    return now;
}

std::vector<FileStamps::Watch> FileStamps::watch(const std::string& path) {
    if (unavailable_ || path.empty() || path.front() != '/') {
        return {};
    }
    // Each folder is watched under the name the path gives it; ".." or a link would make the
    // folders the kernel walks through others than those.
    const std::filesystem::path whole(path);
    if (whole.lexically_normal() != whole || !whole.has_filename()) {
        return {};
    }
    const std::filesystem::path folder = whole.parent_path();
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr || folder != resolved) {
        return {};
    }
    struct stat link {};
    const bool exists = ::lstat(path.c_str(), &link) == 0;
    if (exists && S_ISLNK(link.st_mode)) {
        return {};
    }
    struct statfs system {};
    if (::statfs(folder.c_str(), &system) != 0 || !isLocalFileSystem(system.f_type)) {
        return {};
    }
    if (queue_ < 0) {
        const auto forks = forksSoFar();
        queue_ = forks ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
        if (queue_ < 0) {
            unavailable_ = true;
            return {};
        }
        forks_ = *forks;
    }
    std::vector<Watch> watches;
    // The file itself, so that a change through another of its names is reported too; a file
    // that is not there yet is reported by its folder when it comes.
    if (exists) {
        const int descriptor = ::inotify_add_watch(queue_, path.c_str(), FileNews | IN_MASK_ADD);
        if (descriptor < 0) {
            return {};
        }
        watches.push_back({descriptor, {}});
    }
    std::filesystem::path above = folder;
    std::string name = whole.filename().string();
    for (bool first = true;; first = false) {
        const int descriptor = ::inotify_add_watch(
            queue_, above.c_str(), (first ? FolderNews : AboveNews) | IN_ONLYDIR | IN_MASK_ADD);
        if (descriptor < 0) {
            return {};
        }
        watches.push_back({descriptor, name});
        if (above == above.root_path()) {
            break;
        }
        name = above.filename().string();
        above = above.parent_path();
    }
    return watches;
}

void FileStamps::readNews() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(queue_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && errno == EAGAIN) {
            return;
        }
        if (got <= 0) {
            close(); // the queue cannot be read: nothing known can be trusted
            return;
        }
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                known_.clear(); // news was lost
                continue;
            }
            // News of the watched thing itself (no name) ends every stamp that relies on it,
            // news of a name in a folder only the stamps whose path goes through that name.
            const std::string_view name = event->len > 0 ? event->name : "";
            std::erase_if(known_, [&](const auto& entry) {
                return std::any_of(entry.second.watches.begin(), entry.second.watches.end(),
                                   [&](const Watch& watch) {
                                       return watch.descriptor == event->wd &&
                                              (name.empty() || watch.name.empty() ||
                                               name == watch.name);
                                   });
            });
        }
    }
}

void FileStamps::leaveIfForked() {
    if (queue_ >= 0 && forksSoFar() != forks_) {
        // A forked child, such as a worker of a pool: it stamps afresh rather than take one
        // more of the few notification queues a user may have.
        close();
        unavailable_ = true;
    }
}

void FileStamps::close() {
    if (queue_ >= 0) {
        ::close(queue_);
    }
    queue_ = -1;
    known_.clear();
}

} // namespace vortela::python
