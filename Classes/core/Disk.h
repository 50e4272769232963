// The few things that saves and downloads do with files. None of them throws.
#pragma once

#include <string>
#include <string_view>

namespace dorvane::disk {

// What follows the last "/" of a path or an address; all of it when there is none.
std::string lastComponent(const std::string& path);
// The path of another name in the same directory.
std::string beside(const std::string& path, const std::string& name);

bool isReadable(const std::string& path);
// Answers whether the file was there and is gone. Never a directory.
bool remove(const std::string& path);
// Waits until the file would survive a loss of power.
void sync(const std::string& path);

// A file that is written under a hidden name and takes its real one only when it is complete. Whoever reads
// the real name, even after a crash or on a full disk, finds the old file or the new one, never a part.
class Draft {
public:
    // The store and the feed both ignore names that start with a dot, as `draftName` must.
    Draft(std::string path, const std::string& draftName);
    explicit Draft(const std::string& path) : Draft(path, "." + lastComponent(path) + ".part") {}
    // Deletes what was not committed.
    ~Draft();
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;

    // Where to write.
    const std::string& path() const { return draftPath_; }
    bool commit();

private:
    std::string finalPath_;
    std::string draftPath_;
    bool committed_ = false;
};

// Through a Draft.
bool replace(const std::string& path, std::string_view content);

}  // namespace dorvane::disk
