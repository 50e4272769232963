#include "Classes/core/Disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

namespace dorvane::disk {
namespace {

std::size_t startOfName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

#if DORVANE_HAVE_RENAMEAT2
// As atomic as a rename over the old file. But that makes some file systems write to the disk there and then,
// and a flush, which replaces one file ten times before it syncs, would not fit into a frame.
bool swapIn(const std::string& draft, const std::string& path, const std::string& keepOldAs) {
    struct stat old {};
    if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
    if (renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) return false;
    if (keepOldAs.empty() || !rename(draft, keepOldAs)) remove(draft);
    return true;
}
#else
// This C library cannot swap two names, so the draft is renamed over the old file.
bool swapIn(const std::string& /*draft*/, const std::string& /*path*/, const std::string& /*keepOldAs*/) {
    return false;
}
#endif

// Answers whether the path could be opened and `use` succeeded with its descriptor.
template <class Use>
bool withOpened(const std::string& path, Use use) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return false;
    const bool succeeded = use(file);
    close(file);
    return succeeded;
}

}  // namespace

SystemCalls& systemCalls() {
    static SystemCalls calls{::read, ::fsync};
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
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove(const std::string& path) {
    return unlink(path.c_str()) == 0;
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
    if (!committed_) remove(draftPath_);
}

bool Draft::commit(const std::string& keepOldAs) {
    committed_ = swapIn(draftPath_, finalPath_, keepOldAs) || rename(draftPath_, finalPath_);
    return committed_;
}

bool replace(const std::string& path, std::string_view content) {
    Draft draft(path);
    std::ofstream file(draft.path(), std::ios::binary);
    file << content;
    file.close();
    return file && draft.commit();
}

}  // namespace dorvane::disk
