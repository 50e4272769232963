// The two directories that a host hands over: the read-only assets and the player's writable directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

void setDirectories(std::string_view assets, std::string_view writable);

// Ends in "/".
const std::string& writableDirectory();

// Where the asset of that name lies.
std::string assetPath(std::string_view name);

// The whole content of the file at a path; nothing when it cannot be read.
std::optional<std::string> read(const std::string& path);

}  // namespace engine::files
