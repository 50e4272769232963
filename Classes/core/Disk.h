// The few things that saves and downloads do with files. None of them throws.
#pragma once

#include <string>
#include <string_view>

namespace dorvane::disk {

// What follows the last "/" of a path or an address; all of it when there is none.
std::string lastComponent(const std::string& path);
// The path of another name in the same directory.
std::string beside(const std::string& path, const std::string& name);

// The hidden name ".<name><ending>" in the same directory. The store and the feed both ignore such names.
std::string hidden(const std::string& path, const std::string& ending);

// Whether anything at all has the name.
bool exists(const std::string& path);
// Whether the file can be opened and read from right now.
bool isReadable(const std::string& path);
bool rename(const std::string& from, const std::string& to);
// Answers whether the file was there and is gone. Never a directory.
bool remove(const std::string& path);
// Waits until the file and its name would survive a loss of power. Answers whether they would.
bool sync(const std::string& path);

// A file that is written under a hidden name and takes its real one only when it is complete. Whoever reads
// the real name, even after a crash or on a full disk, finds the old file or the new one, never a part.
class Draft {
public:
    // `draftPath` is a hidden name in the same directory.
    Draft(std::string path, std::string draftPath);
    explicit Draft(const std::string& path) : Draft(path, hidden(path, ".part")) {}
    // Deletes what was not committed.
    ~Draft();
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;

    // Where to write.
    const std::string& path() const { return draftPath_; }
    // The file that it replaces goes to `keepOldAs`, if that is given and the file system can swap names.
    bool commit(const std::string& keepOldAs = "");

private:
    std::string finalPath_;
    std::string draftPath_;
    bool committed_ = false;
};

// Through a Draft.
bool replace(const std::string& path, std::string_view content);

}  // namespace dorvane::disk
