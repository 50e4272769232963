// While it lives, a file or directory refuses its owner what its mode leaves out, and the game's calls fail
// with EACCES as they do on a device where the game may not read its own files. Root, who may otherwise open
// anything, keeps to the owner's rights meanwhile, so a test sees the same refusal whoever runs it.
//
// Rights belong to a thread: the refusal holds for the thread that made this object, and for the threads and
// processes that it starts while the object lives. Files made meanwhile belong to whoever runs the test, so
// its temporary directory can delete them.
#pragma once

#include <cstdint>
#include <filesystem>

namespace dorvane::test {

class AccessDenied {
public:
    enum What {
        Opening,  // nothing at all: a file cannot be opened, a directory cannot be listed or entered
        Listing,  // a directory whose files can be made and opened by name, but which cannot be listed
    };

    AccessDenied(std::filesystem::path path, What what);
    // Gives the path its mode back, unless it has gone meanwhile, and this thread its rights.
    ~AccessDenied();
    AccessDenied(const AccessDenied&) = delete;
    AccessDenied& operator=(const AccessDenied&) = delete;

private:
    std::filesystem::path path_;
    std::filesystem::perms mode_;
    std::uint32_t overrides_ = 0;  // those of root's rights to override the mode that this thread had
};

}  // namespace dorvane::test
