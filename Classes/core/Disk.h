// The few things that saves and downloads do with files. None of them throws.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dorvane::disk {

// The system calls through which files are read, written, made safe, renamed and deleted. Tests put failing,
// counting or recording ones in their place, and so play a full disk, a kill or a loss of power at any of
// them.
struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int file, void* into, std::size_t size);
    ssize_t (*write)(int file, const void* from, std::size_t size);
    int (*fsync)(int file);
    int (*close)(int file);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};
SystemCalls& systemCalls();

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

// A whole file. Only bytes that were all read may be taken for what the file holds.
struct Contents {
    enum class Outcome { Read, Missing, Unreadable };
    Outcome outcome;
    std::string bytes;
    std::string failure;  // the system's reason, when it is unreadable
};
// Of a file longer than `limit`, only the first `limit` bytes and one more are read.
Contents readAll(const std::string& path, std::size_t limit);

// The system's reason for the failure that has just happened.
std::string lastFailure();

// Why a file could not be replaced.
struct Failure {
    std::string path;    // the draft, the file or the directory that failed
    std::string reason;  // the system's words, such as "No space left on device"
    // The new file has its name, but the directory could not be synced: a loss of power may still take it.
    bool named = false;
};

bool rename(const std::string& from, const std::string& to);
// Answers whether the file was there and is gone. Never a directory.
bool remove(const std::string& path);
// Waits until the names in a directory, which a rename or a new file changes, would survive a loss of power.
// Answers whether they would, or whether this file system cannot sync a directory at all; when not,
// lastFailure() says why.
bool syncDirectory(const std::string& directory);

// A file that is written under a hidden name and takes its real one only when it is complete and on the disk.
// Whoever reads the real name, after a crash, a loss of power or on a full disk, finds the old file or the
// new one, never a part.
//
// The draft is a file of its own, made new: whatever stood at its name (a killed run's draft, a link that a
// copied save brought, a pipe, an empty directory) is cleared first, and one descriptor writes, syncs and
// closes it, so that no error of any of these goes unheard.
class Draft {
public:
    // `draftPath` is a hidden name in the same directory: the saves all share ".saving", and a download takes
    // ".<name>.part".
    Draft(std::string path, std::string draftPath);
    explicit Draft(const std::string& path) : Draft(path, hidden(path, ".part")) {}
    // Deletes what was not committed.
    ~Draft();
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;

    const std::string& path() const { return draftPath_; }
    // Whether anything has failed, from the draft's creation on.
    bool failed() const { return failure_.has_value(); }
    // Adds to the draft. Answers false once anything has failed.
    bool write(std::string_view bytes);
    // Syncs and closes the draft, gives it the real name and syncs the directory. Answers whether the real
    // name holds it, safe from a loss of power; when not, failure() says why.
    bool commit();
    const std::optional<Failure>& failure() const { return failure_; }

private:
    bool fail(const std::string& path, bool named = false);
    bool closeFile();

    std::string finalPath_;
    std::string draftPath_;
    int file_ = -1;
    bool committed_ = false;
    std::optional<Failure> failure_;
};

// Through a Draft, hidden(path, ".part") unless another is named.
bool replace(const std::string& path, std::string_view content, const std::string& draftPath = "");

}  // namespace dorvane::disk
