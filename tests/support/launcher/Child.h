// The launcher's children: the test program itself, started again as the user started it, with other
// arguments and environment. A child that runs a test shares the launcher's standard input, output and error,
// as the test would in GoogleTest's own main, and writes its report into a file that lives in memory only.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::test {

struct ChildEnd {
    std::string refusal;  // why it could not be started; empty when it was
    int status = 0;       // as waitpid tells it
    std::int64_t wallMs = 0;

    bool exitedWith(int code) const;
    // "exited with status 3", "was ended by signal 11 (Segmentation fault)"
    std::string howItEnded() const;
};

// The strings as exec takes them: pointers to each, and a null pointer after the last.
std::vector<char*> pointersTo(const std::vector<std::string>& strings);

// The current environment with those variables taken out and these "NAME=value" ones put in.
std::vector<std::string> environmentWith(const std::vector<std::string>& without,
                                         const std::vector<std::string>& with);

// Before the first child: an ignored SIGCHLD, which this process's own parent may have left it, would leave
// no exit status to wait for.
void prepareForChildren();
// From now on whatever a child leaves running comes to this process when the child ends, so that the
// launcher can tell.
void adoptWhatChildrenLeave();

// Runs a child to its exit: args[0] is found as a shell finds it, so that a wrapper such as valgrind starts
// the program itself, not the wrapper. With `output`, the child's standard output is read into it.
ChildEnd runChild(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                  std::string* output = nullptr);

// The processes that the children have left running, which have come to this one.
std::vector<pid_t> processesLeftRunning();
// Waits a short while for them to end. Answers those that are still running.
std::vector<pid_t> afterAShortWhile(std::vector<pid_t> processes);
// "1234 (sleep)"
std::string described(pid_t process);

// A file that lives in memory and goes with the last process that holds it open. A child opens it again
// by its path, which holds for the child as for the launcher.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string path() const;
    std::string contents() const;

private:
    int fd_;
};

// From now on an interrupt, a hang-up or a termination does not end the launcher but cuts it off: it kills
// the child that is running, and starts no other, so that the launcher can say what became of the run.
void catchCutOffs();
// As a program that does not catch them.
void stopCatchingCutOffs();
// The signal that cut the launcher off, or 0.
int cutOffSignal();
// Dies of that signal, as the launcher would have had it not caught it, once what the children left
// running has been killed.
[[noreturn]] void dieOfCutOff();
// Ends as a child ended: with its status, or of its signal.
[[noreturn]] void endAs(const ChildEnd& end);

// In a child: dies with the launcher, so that a killed launcher leaves no test running on its own.
void dieWithTheLauncher(const char* launcherPid);

}  // namespace dorvane::test
