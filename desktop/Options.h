// The command line.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>

namespace dorvane::desktop {

// A reason why the game cannot start, worded for the player.
class StartError : public std::runtime_error {
    using runtime_error::runtime_error;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct Options {
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::filesystem::path> assets;
    std::optional<WindowSize> size;
    bool fullscreen = false;
    bool help = false;
    bool version = false;
};

inline constexpr WindowSize kSmallestWindow{400, 240};

extern const char* const kUsage;

// Throws StartError.
Options parseOptions(std::span<char* const> arguments);

}  // namespace dorvane::desktop
