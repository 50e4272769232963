/*
 * Keeps the host's two directories in one process-wide pair, builds asset paths by plain
 * concatenation, and reads whole files into memory.
 */
#include "engine/base/Files.h"

#include <array>
#include <fstream>

namespace engine::files {
namespace {

struct Directories {
    std::string assets;
    std::string writable;
};

Directories& directories() {
    static auto* instance = new Directories;
    return *instance;
}

std::string withSlash(std::string_view directory) {
    return std::string(directory) + (directory.ends_with('/') ? "" : "/");
}

}  // namespace

void setDirectories(std::string_view assets, std::string_view writable) {
    directories() = {withSlash(assets), withSlash(writable)};
}

const std::string& writableDirectory() {
    return directories().writable;
}

std::string assetPath(std::string_view name) {
    return directories().assets + std::string(name);
}

std::optional<std::string> read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string content;
    std::array<char, 16384> block{};
    while (file.read(block.data(), block.size()).gcount() > 0) content.append(block.data(), file.gcount());
    // A file that never opened has not reached its end, which tells it from an empty file, whose
    // result is an empty string. A 20000-byte file gives blocks of 16384 and 3616 bytes, then
    // none.
    if (file.bad() || !file.eof()) return std::nullopt;
    return content;
}

}  // namespace engine::files
