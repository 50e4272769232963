// Where the assets are and where progress goes. Everything here throws StartError.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dorvane::desktop {

// The directory given, or else the nearest "assets" beside or above the program.
std::filesystem::path findAssets(const std::optional<std::filesystem::path>& given);

// The directory given, or else "dorvane" in the XDG data directory. It is made when missing, and held for
// as long as this object lives: two copies of the game would overwrite each other's saves. One that is there
// but takes no file, on a full or read-only disk, is no reason not to play.
class DataDirectory {
public:
    explicit DataDirectory(const std::optional<std::filesystem::path>& given);
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;
    ~DataDirectory();

    const std::filesystem::path& path() const { return path_; }
    // Why no file could be written in it at start; nothing when one could.
    const std::optional<std::string>& unwritable() const { return unwritable_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> unwritable_;
    int lock_ = -1;
};

}  // namespace dorvane::desktop
