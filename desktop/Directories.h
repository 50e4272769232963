// Where the assets are and where progress goes. Everything here throws StartError.
#pragma once

#include <filesystem>
#include <optional>

namespace dorvane::desktop {

// The directory given, or else the nearest "assets" beside or above the program.
std::filesystem::path findAssets(const std::optional<std::filesystem::path>& given);

// The directory given, or else "dorvane" in the XDG data directory. It is made when missing, and held for
// as long as this object lives: two copies of the game would overwrite each other's saves.
class DataDirectory {
public:
    explicit DataDirectory(const std::optional<std::filesystem::path>& given);
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;
    ~DataDirectory();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int lock_ = -1;
};

}  // namespace dorvane::desktop
