// The launcher's children: the test program itself, started again with other arguments and environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::test {

struct ChildEnd {
    std::string output;   // its standard output and error, as they came
    std::string refusal;  // why it could not be started; empty when it was
    int status = 0;       // as waitpid tells it
    std::int64_t wallMs = 0;

    bool exitedWith(int code) const;
    // "exited with status 3", "was ended by signal 11 (Segmentation fault)"
    std::string howItEnded() const;
};

// The current environment with those variables taken out and these "NAME=value" ones put in.
std::vector<std::string> environmentWith(const std::vector<std::string>& without,
                                         const std::vector<std::string>& with);

// Runs a child to its end. A cut-off kills it at once.
ChildEnd runChild(const std::vector<std::string>& args, const std::vector<std::string>& environment);

// From now on an interrupt, a hang-up or a termination does not end the launcher but cuts it off: it kills
// the child that is running, with all that the child has started, and starts no other, so that the launcher
// can say what became of the run.
void catchCutOffs();
// The signal that cut the launcher off, or 0.
int cutOffSignal();
// Dies of that signal, as the launcher would have had it not caught it.
[[noreturn]] void dieOfCutOff();

// In a child: dies with the launcher, so that a killed launcher leaves no test running on its own.
void dieWithTheLauncher(const char* launcherPid);

}  // namespace dorvane::test
