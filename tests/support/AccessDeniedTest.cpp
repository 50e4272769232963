// The refusals that the save tests stand on: the game's own calls fail as on a player's device, for root and
// for anyone else alike, and all is as it was once the refusal goes.
#include "tests/support/AccessDenied.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "tests/support/TempDirectory.h"

namespace dorvane::test {
namespace {

// The error of the call, or 0 when it worked.
int failureOf(const std::function<int()>& call) {
    errno = 0;
    return call() < 0 ? errno : 0;
}

int openFile(const std::string& path, int flags) {
    const int file = ::open(path.c_str(), flags | O_CREAT, 0600);
    if (file >= 0) close(file);
    return file;
}

int list(const std::string& path) {
    DIR* listing = opendir(path.c_str());
    if (listing == nullptr) return -1;
    closedir(listing);
    return 0;
}

// The same call in a process that the thread starts.
int inAChild(const std::function<int()>& call) {
    const pid_t child = fork();
    if (child == 0) _exit(failureOf(call));
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AccessDeniedTest, RefusesRootAndAnyoneElseAlikeUntilItGoes) {
    const TempDirectory dir;
    const std::string save = dir.write("save", "coins");
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    const std::string inFolder = folder + "/new";
    const struct {
        const char* what;
        std::string path;
        AccessDenied::What denied;
        int error;
        std::function<int()> call;
    } cases[] = {
        {"a denied file read", save, AccessDenied::Opening, EACCES, [&] { return openFile(save, O_RDONLY); }},
        {"a denied file written", save, AccessDenied::Opening, EACCES,
         [&] { return openFile(save, O_WRONLY); }},
        {"a denied directory listed", folder, AccessDenied::Opening, EACCES, [&] { return list(folder); }},
        {"a denied directory entered", folder, AccessDenied::Opening, EACCES,
         [&] { return openFile(inFolder, O_WRONLY); }},
        {"an unlistable directory listed", folder, AccessDenied::Listing, EACCES,
         [&] { return list(folder); }},
        {"a file made in an unlistable directory", folder, AccessDenied::Listing, 0,
         [&] { return openFile(inFolder, O_WRONLY); }},
        {"a file opened by name in an unlistable directory", folder, AccessDenied::Listing, 0,
         [&] { return openFile(inFolder, O_RDONLY); }},
    };
    for (const auto& [what, path, denied, error, call] : cases) {
        {
            const AccessDenied refusal(path, denied);
            EXPECT_EQ(failureOf(call), error) << what << ", wanted: " << std::strerror(error);
            EXPECT_EQ(inAChild(call), error) << what << ", in a child process";
        }
        EXPECT_EQ(failureOf(call), 0) << what << ", once the refusal has gone";
    }
    EXPECT_EQ(dir.read("save"), "coins");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"folder", "save"}));
}

}  // namespace
}  // namespace dorvane::test
