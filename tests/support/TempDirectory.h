// A fresh directory that is deleted, with all that is in it, when the object goes.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace dorvane::test {

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // Without a "/" at the end.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Answers the file's path.
    std::string write(const std::string& name, std::string_view content) const;
    // Empty when there is no such file.
    std::string read(const std::string& name) const;
    // Of everything directly in it, hidden files too.
    std::set<std::string> names() const;

private:
    std::string path_;
};

}  // namespace dorvane::test
