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
bool withOpened(const std::string& path, int flags, Use use) {
    const int file = systemCalls().open(path.c_str(), flags | O_CLOEXEC, 0);
    if (file < 0) return false;
    const bool succeeded = use(file);
    const int reason = errno;
    systemCalls().close(file);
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

// Errors that mean that the file system keeps the names of a directory without being asked, or cannot be
// asked: nothing more can be done for them.
bool cannotSyncDirectories(int error) {
    return error == EINVAL || error == ENOTSUP || error == ENOSYS;
}

// Deletes whatever has the name, without following it: a file, a link, a pipe or an empty directory.
bool clear(const std::string& path) {
    if (systemCalls().unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return errno == EISDIR && rmdir(path.c_str()) == 0;
}

}  // namespace

SystemCalls& systemCalls() {
    static SystemCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        ::read,
        ::write,
        ::fsync,
        ::close,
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
    return withOpened(path, O_RDONLY | O_NONBLOCK, [](int file) {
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
    systemCalls().close(file);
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

bool syncDirectory(const std::string& directory) {
    const bool synced = withOpened(directory, O_RDONLY | O_DIRECTORY,
                                   [](int file) { return systemCalls().fsync(file) == 0; });
    return synced || cannotSyncDirectories(errno);
}

Draft::Draft(std::string path, std::string draftPath)
    : finalPath_(std::move(path)), draftPath_(std::move(draftPath)) {
    // Only a file that this open creates can be the draft: with O_EXCL it follows no link and opens no pipe.
    constexpr mode_t kNewFileMode = 0644;
    constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    if (clear(draftPath_)) file_ = systemCalls().open(draftPath_.c_str(), kNew, kNewFileMode);
    if (file_ < 0) fail(draftPath_);
}

Draft::~Draft() {
    closeFile();
    if (!committed_) clear(draftPath_);
}

bool Draft::write(std::string_view bytes) {
    return !failed() && (writeAll(file_, bytes) || fail(draftPath_));
}

// The draft is on the disk before it takes the name, so that no loss of power can leave the name to a file
// whose content never got there.
bool Draft::commit() {
    if (failed()) return false;
    if (systemCalls().fsync(file_) != 0 || !closeFile()) return fail(draftPath_);
    if (!rename(draftPath_, finalPath_)) return fail(finalPath_);
    committed_ = true;
    return syncDirectory(beside(finalPath_, ".")) || fail(finalPath_, /*named=*/true);
}

bool Draft::closeFile() {
    return file_ < 0 || systemCalls().close(std::exchange(file_, -1)) == 0;
}

bool Draft::fail(const std::string& path, bool named) {
    if (!failed()) failure_ = Failure{path, lastFailure(), named};
    return false;
}

bool replace(const std::string& path, std::string_view content, const std::string& draftPath) {
    Draft draft(path, draftPath.empty() ? hidden(path, ".part") : draftPath);
    return draft.write(content) && draft.commit();
}

}  // namespace dorvane::disk
