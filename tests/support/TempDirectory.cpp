/*
 * Makes a uniquely named directory under the system's temporary path and writes, reads and lists
 * the files in it.
 */
#include "tests/support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/base/Files.h"

namespace dorvane::test {

TempDirectory::TempDirectory() : path_(std::filesystem::temp_directory_path() / "dorvane-XXXXXX") {
    // mkdtemp replaces the six X's in path_ itself, so path_ holds the real name from here on.
    if (mkdtemp(path_.data()) == nullptr) throw std::runtime_error("cannot create " + path_);
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::write(const std::string& name, std::string_view content) const {
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    std::ofstream(file(name), std::ios::binary) << content;
    return file(name);
}

std::string TempDirectory::read(const std::string& name) const {
    return engine::files::read(file(name)).value_or("");
}

std::set<std::string> TempDirectory::names() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        found.insert(entry.path().filename());
    return found;
}

}  // namespace dorvane::test
