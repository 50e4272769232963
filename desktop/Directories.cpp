/*
 * Settles where the game reads and where it saves, before any window is opened. An asset directory
 * is known by a marker file inside it; a data directory is created, tested with a real write and
 * then locked. What prevents play is thrown, while a failed test write is only remembered for the
 * caller to report.
 */
#include "desktop/Directories.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/Options.h"

namespace dorvane::desktop {
namespace {

namespace fs = std::filesystem;

bool holdsAssets(const fs::path& directory) {
    std::error_code ignored;
    return fs::exists(directory / "ResourcesMapping.plist", ignored);
}

fs::path defaultDataDirectory() {
    // The XDG rules say to ignore a relative path.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return fs::path(data) / "dorvane";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/dorvane";
    throw StartError("HOME is not set: name a place for the saves with --data-dir");
}

// Only writing proves it: permissions say nothing to root, nor about a full disk.
bool canWriteIn(const fs::path& directory) {
    std::string probe = directory / ".probe-XXXXXX";
    const int file = mkstemp(probe.data());
    if (file < 0) return false;
    // An open file needs no name, so nothing is left behind even if the game dies here.
    unlink(probe.c_str());
    // The byte written is the literal's closing zero. A full disk can still take an empty file, so
    // creating one proves too little.
    const bool written = write(file, "", 1) == 1;
    close(file);
    return written;
}

}  // namespace

fs::path findAssets(const std::optional<fs::path>& given) {
    if (given) {
        if (!holdsAssets(*given)) throw StartError("the game's assets are not in " + given->string());
        return fs::absolute(*given);
    }
    std::error_code ignored;
    const fs::path program = fs::read_symlink("/proc/self/exe", ignored);
    // From /opt/game/bin/dorvane this tries /opt/game/bin/assets, /opt/game/assets, /opt/assets
    // and /assets, then stops at the root. If the link cannot be read, the path is empty and the
    // loop never starts.
    for (fs::path place = program; place.has_relative_path();) {
        place = place.parent_path();
        if (holdsAssets(place / "assets")) return place / "assets";
    }
    throw StartError("no assets beside or above " + program.string() + ": name them with --assets");
}

DataDirectory::DataDirectory(const std::optional<fs::path>& given)
    : path_(fs::absolute(given ? *given : defaultDataDirectory())) {
    const auto cannotMake = [&](const std::string& reason) {
        return StartError("cannot make the data directory " + path_.string() + ": " + reason);
    };
    std::error_code error;
    fs::create_directories(path_, error);
    if (error) throw cannotMake(error.message());
    // The reason comes from errno, so nothing may be put between the test and this reading of it.
    if (!canWriteIn(path_)) unwritable_ = std::strerror(errno);

    // The lock is on the directory itself and ends with the process, so a crash leaves nothing stale.
    lock_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (flock(lock_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // A constructor that throws gets no destructor call, so the descriptor is closed by hand.
        close(lock_);
        throw StartError("another copy of the game is using " + path_.string());
    }
}

DataDirectory::~DataDirectory() {
    // Closing gives up the lock. O_CLOEXEC matters here: a web browser started by the game would
    // otherwise inherit the descriptor and keep the directory locked after the game ends.
    close(lock_);
}

}  // namespace dorvane::desktop
