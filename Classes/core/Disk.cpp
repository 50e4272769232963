#include "Classes/core/Disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <utility>

namespace dorvane::disk {
namespace {

std::size_t startOfName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// As atomic as a rename over the old file. But that makes some file systems write to the disk there and then,
// and a flush, which replaces one file ten times before it syncs, would not fit into a frame.
bool swapIn(const std::string& draft, const std::string& path) {
    struct stat old {};
    if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
    if (renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) return false;
    remove(draft);
    return true;
}

}  // namespace

std::string lastComponent(const std::string& path) {
    return path.substr(startOfName(path));
}

std::string beside(const std::string& path, const std::string& name) {
    return path.substr(0, startOfName(path)) + name;
}

bool isReadable(const std::string& path) {
    return access(path.c_str(), R_OK) == 0;
}

bool remove(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

void sync(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    fsync(file);
    close(file);
}

Draft::Draft(std::string path, const std::string& draftName)
    : finalPath_(std::move(path)), draftPath_(beside(finalPath_, draftName)) {}

Draft::~Draft() {
    if (!committed_) remove(draftPath_);
}

bool Draft::commit() {
    committed_ = swapIn(draftPath_, finalPath_) || std::rename(draftPath_.c_str(), finalPath_.c_str()) == 0;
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
