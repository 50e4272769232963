/*
 * Spawns one child at a time, waits for it, and tracks both the signals that cut the run off and
 * the processes that a child leaves behind. The signal handler and runChild share two atomics: the
 * signal that came, and the child to kill for it. Orphans show up in processesLeftRunning only
 * once adoptWhatChildrenLeave has made this process their new parent. The blocking calls here
 * expect to be interrupted and try again on EINTR.
 */
#include "tests/support/launcher/Child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX leaves it undeclared

namespace dorvane::test {
namespace {

constexpr std::array kCutOffs{SIGINT, SIGTERM, SIGHUP};
// How long a process that a test left running is given to end of itself.
constexpr auto kAShortWhile = std::chrono::milliseconds(500);

// Atomic because the handler may interrupt the code that uses them at any point. 0 means no signal
// yet, and no child.
std::atomic<int> cutOff{0};
std::atomic<pid_t> running{0};

void onCutOff(int signal) {
    cutOff = signal;
    // Killing the child is what lets runChild return from its read or its wait.
    if (const pid_t child = running; child > 0) kill(child, SIGKILL);
}

std::string readToTheEnd(int from) {
    std::string output;
    std::array<char, 4096> chunk{};
    // Only a read of 0 bytes is the end. On a pipe it comes once every copy of the write end is
    // closed, one held by a grandchild too.
    for (ssize_t got = 0; (got = read(from, chunk.data(), chunk.size())) != 0;) {
        if (got > 0)
            output.append(chunk.data(), static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    return output;
}

// Reaped, when it has ended.
bool hasEnded(pid_t process) {
    int status = 0;
    const pid_t reaped = waitpid(process, &status, WNOHANG);
    // ECHILD counts as ended: the process has been reaped already, or is not a child of this one.
    return reaped == process || (reaped < 0 && errno == ECHILD);
}

void killAll(const std::vector<pid_t>& processes) {
    // All are signalled before the first wait, so that none runs on while another is being reaped.
    for (const pid_t process : processes) kill(process, SIGKILL);
    for (const pid_t process : processes) {
        while (waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace

// The pointers lead into `strings`, which must outlive them unchanged. Two strings give three
// pointers, the last null.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& string : strings) pointers.push_back(const_cast<char*>(string.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

bool ChildEnd::exitedWith(int code) const {
    // A child that never started keeps status 0, which would read as a clean exit, so the refusal
    // is checked first.
    return refusal.empty() && WIFEXITED(status) && WEXITSTATUS(status) == code;
}

std::string ChildEnd::howItEnded() const {
    if (WIFSIGNALED(status)) {
        return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    }
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

std::vector<std::string> environmentWith(const std::vector<std::string>& without,
                                         const std::vector<std::string>& with) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        const std::string_view name = entry.substr(0, entry.find('='));
        if (std::ranges::find(without, name) == without.end()) environment.emplace_back(entry);
    }
    // Nothing here looks for duplicates: a variable to be replaced must be named in `without` as
    // well.
    environment.insert(environment.end(), with.begin(), with.end());
    return environment;
}

void prepareForChildren() {
    std::signal(SIGCHLD, SIG_DFL);
}

void adoptWhatChildrenLeave() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

ChildEnd runChild(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                  std::string* output) {
    const auto start = std::chrono::steady_clock::now();
    ChildEnd end;
    std::array<int, 2> pipeEnds{-1, -1};
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes as its
    // standard output stays open.
    if (output != nullptr && pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
        end.refusal = std::string("no pipe: ") + std::strerror(errno);
        return end;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = 0;
    const std::vector<char*> argv = pointersTo(args);
    const std::vector<char*> envp = pointersTo(environment);
    // The child shares this output, so text still buffered here would otherwise appear after the
    // child's lines.
    std::fflush(nullptr);
    const int refused = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end, the read below would never come to an end.
    if (output != nullptr) close(pipeEnds[1]);
    if (refused == 0) {
        // Set before cutOff is checked: a signal that came earlier found no child to kill and is
        // caught by the check, and a later one finds the child.
        running = child;
        if (cutOff != 0) kill(child, SIGKILL);  // cut off while it was starting
        // Read before the wait, since a child that fills the pipe blocks until someone empties it.
        if (output != nullptr) *output = readToTheEnd(pipeEnds[0]);
        while (waitpid(child, &end.status, 0) < 0 && errno == EINTR) {
        }
        running = 0;
    } else {
        end.refusal = std::strerror(refused);
    }
    if (output != nullptr) close(pipeEnds[0]);
    end.wallMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return end;
}

std::vector<pid_t> processesLeftRunning() {
    std::vector<pid_t> processes;
    std::error_code error;
    // The kernel lists children by the thread that is their parent, so each thread's list is read.
    // If the directory cannot be opened, the loop has nothing to visit.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream children(task.path() / "children");
        for (pid_t process = 0; children >> process;) {
            if (!hasEnded(process)) processes.push_back(process);
        }
    }
    return processes;
}

std::vector<pid_t> afterAShortWhile(std::vector<pid_t> processes) {
    const auto deadline = std::chrono::steady_clock::now() + kAShortWhile;
    while (!processes.empty() && std::chrono::steady_clock::now() < deadline && cutOff == 0) {
        std::erase_if(processes, hasEnded);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A last look, for those that ended during the final sleep or when a cut-off broke the wait.
    std::erase_if(processes, hasEnded);
    return processes;
}

std::string described(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/comm");
    std::string name;
    std::getline(file, name);
    return std::to_string(process) + (name.empty() ? "" : " (" + name + ")");
}

// Without the close-on-exec flag a child inherits the descriptor under the same number, so
// "/dev/fd/5" names the same file in both.
MemoryFile::MemoryFile() : fd_(memfd_create("test report", 0)) {}

MemoryFile::~MemoryFile() {
    if (fd_ >= 0) close(fd_);
}

std::string MemoryFile::path() const {
    return "/dev/fd/" + std::to_string(fd_);
}

std::string MemoryFile::contents() const {
    if (fd_ < 0 || lseek(fd_, 0, SEEK_SET) != 0) return "";
    return readToTheEnd(fd_);
}

void catchCutOffs() {
    struct sigaction action {};
    // SA_RESTART is left unset, so a blocked read or waitpid returns with EINTR when a signal
    // comes.
    action.sa_handler = onCutOff;
    sigemptyset(&action.sa_mask);
    for (const int signal : kCutOffs) sigaction(signal, &action, nullptr);
}

void stopCatchingCutOffs() {
    for (const int signal : kCutOffs) std::signal(signal, SIG_DFL);
}

int cutOffSignal() {
    return cutOff;
}

void dieOfCutOff() {
    killAll(processesLeftRunning());
    const int signal = cutOff;
    // With onCutOff still in place, raise would only record the signal again. Should raise return,
    // the exit status follows the shell's custom: signal 15 gives 143.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

void endAs(const ChildEnd& end) {
    // Neither a fatal signal nor _Exit flushes the stdio buffers.
    std::fflush(nullptr);
    if (WIFSIGNALED(end.status)) {
        std::signal(WTERMSIG(end.status), SIG_DFL);
        std::raise(WTERMSIG(end.status));
    }
    std::_Exit(WIFEXITED(end.status) ? WEXITSTATUS(end.status) : EXIT_FAILURE);
}

void dieWithTheLauncher(const char* launcherPid) {
    // The kernel sends this signal only for a parent that dies after the call, hence the
    // comparison of parents that follows it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // It may have gone before the line above.
    if (std::to_string(getppid()) != launcherPid) std::_Exit(EXIT_FAILURE);
}

}  // namespace dorvane::test
