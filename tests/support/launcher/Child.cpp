#include "tests/support/launcher/Child.h"

#include <fcntl.h>
#include <spawn.h>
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
#include <string_view>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX leaves it undeclared

namespace dorvane::test {
namespace {

constexpr std::array kCutOffs{SIGINT, SIGTERM, SIGHUP};

std::atomic<int> cutOff{0};
std::atomic<pid_t> running{0};

// The child leads a process group of its own, and whatever it has started goes with it.
void killGroup(pid_t child) {
    if (child > 0) kill(-child, SIGKILL);
}

void onCutOff(int signal) {
    cutOff = signal;
    killGroup(running);
}

std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& string : strings) pointers.push_back(const_cast<char*>(string.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::string readToTheEnd(int from) {
    std::string output;
    std::array<char, 4096> chunk{};
    for (ssize_t got = 0; (got = read(from, chunk.data(), chunk.size())) != 0;) {
        if (got > 0)
            output.append(chunk.data(), static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    return output;
}

}  // namespace

bool ChildEnd::exitedWith(int code) const {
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
    environment.insert(environment.end(), with.begin(), with.end());
    return environment;
}

ChildEnd runChild(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    const auto start = std::chrono::steady_clock::now();
    ChildEnd end;
    std::array<int, 2> pipeEnds{};
    if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
        end.refusal = std::string("no pipe: ") + std::strerror(errno);
        return end;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t child = 0;
    const std::vector<char*> argv = pointersTo(args);
    const std::vector<char*> envp = pointersTo(environment);
    const int refused =
        posix_spawn(&child, "/proc/self/exe", &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (refused == 0) {
        running = child;
        if (cutOff != 0) killGroup(child);  // cut off while it was starting
        end.output = readToTheEnd(pipeEnds[0]);
        while (waitpid(child, &end.status, 0) < 0 && errno == EINTR) {
        }
        running = 0;
    } else {
        end.refusal = std::strerror(refused);
    }
    close(pipeEnds[0]);
    end.wallMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return end;
}

void catchCutOffs() {
    struct sigaction action {};
    action.sa_handler = onCutOff;
    sigemptyset(&action.sa_mask);
    for (const int signal : kCutOffs) sigaction(signal, &action, nullptr);
}

int cutOffSignal() {
    return cutOff;
}

void dieOfCutOff() {
    const int signal = cutOff;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

void dieWithTheLauncher(const char* launcherPid) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // It may have gone before the line above.
    if (std::to_string(getppid()) != launcherPid) std::_Exit(EXIT_FAILURE);
}

}  // namespace dorvane::test
