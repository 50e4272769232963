#include "Classes/core/Disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace dorvane::disk {
namespace {

std::size_t startOfName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Answers whether the path could be opened and `use` succeeded with its descriptor. Whoever asks why it did
// not learns it from errno.
template <class Use>
bool withOpened(const std::string& path, Use use, int flags = O_RDONLY | O_NONBLOCK) {
    constexpr mode_t kNewFileMode = 0644;
    const int file = systemCalls().open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
    if (file < 0) return false;
    const bool succeeded = use(file);
    const int reason = errno;
    close(file);
    errno = reason;
    return succeeded;
}

bool writeAll(int file, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = systemCalls().write(file, content.data(), content.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

SystemCalls& systemCalls() {
    static SystemCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::read,
        ::write,
        ::fsync,
        ::rename,
        ::unlink,
    };
    return calls;
}

std::string lastComponent(const std::string& path) {
    return path.substr(startOfName(path));
}

std::string beside(const std::string& path, const std::string& name) {
    return path.substr(0, startOfName(path)) + name;
}

std::string hidden(const std::string& path, const std::string& ending) {
    return beside(path, "." + lastComponent(path) + ending);
}

bool exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

bool isReadable(const std::string& path) {
    return withOpened(path, [](int file) {
        char first = 0;
        return systemCalls().read(file, &first, 1) >= 0;
    });
}

Contents readAll(const std::string& path, std::size_t limit) {
    const int file = systemCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (file < 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return {missing ? Contents::Outcome::Missing : Contents::Outcome::Unreadable, {}, lastFailure()};
    }
    Contents contents{Contents::Outcome::Read, {}, {}};
    char block[16384];
    for (ssize_t got = 1; got != 0 && contents.bytes.size() <= limit;) {
        got = systemCalls().read(file, block, std::min(sizeof block, limit + 1 - contents.bytes.size()));
        if (got > 0) contents.bytes.append(block, static_cast<std::size_t>(got));
        if (got < 0 && errno != EINTR) {
            contents = {Contents::Outcome::Unreadable, {}, lastFailure()};
            break;
        }
    }
    close(file);
    return contents;
}

std::string lastFailure() {
    return std::strerror(errno);
}

bool rename(const std::string& from, const std::string& to) {
    return systemCalls().rename(from.c_str(), to.c_str()) == 0;
}

bool remove(const std::string& path) {
    return systemCalls().unlink(path.c_str()) == 0;
}

bool sync(const std::string& path) {
    return withOpened(path, [](int file) { return systemCalls().fsync(file) == 0; });
}

void syncDirectory(const std::string& directory) {
    // Not every file system can, and those have no need to.
    sync(directory);
}

Draft::Draft(std::string path, std::string draftPath)
    : finalPath_(std::move(path)), draftPath_(std::move(draftPath)) {}

Draft::~Draft() {
    // Whoever asks why the commit failed learns it from errno.
    const int reason = errno;
    if (!committed_) remove(draftPath_);
    errno = reason;
}

// The draft is on the disk before it takes the name, so that no loss of power can leave the name to a file
// whose content never got there.
bool Draft::commit() {
    committed_ = sync(draftPath_) && rename(draftPath_, finalPath_);
    if (committed_) syncDirectory(beside(finalPath_, "."));
    return committed_;
}

bool replace(const std::string& path, std::string_view content, const std::string& draftPath) {
    Draft draft(path, draftPath.empty() ? hidden(path, ".part") : draftPath);
    const auto write = [content](int file) { return writeAll(file, content); };
    return withOpened(draft.path(), write, O_WRONLY | O_CREAT | O_TRUNC) && draft.commit();
}

}  // namespace dorvane::disk
