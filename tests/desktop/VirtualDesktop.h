// The real program on a virtual X screen, used as a player would: a mouse, a keyboard and a look at the
// pixels. The window fills the screen, and places are given in design units.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/core/Prelude.h"

namespace dorvane {

// A child process that is killed, if need be, with this object.
class Process {
public:
    // Its standard output and error both go to the file.
    Process(const std::vector<std::string>& command, std::filesystem::path outputFile);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    pid_t id() const { return id_; }
    void signal(int number) const;
    // The exit status, or -1 when a signal ended it.
    int wait();
    std::string output() const;

private:
    std::filesystem::path outputFile_;
    pid_t id_ = 0;
};

class VirtualDesktop {
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 720;

    VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;
    ~VirtualDesktop();

    // The game's program.
    static std::string program();
    // Tries again and again; gives up, answering false, only after a long time.
    static bool waitUntil(const std::function<bool()>& condition);

    std::filesystem::path dataDirectory() const { return home_ / "dorvane"; }
    // A player who has already spun today's wheel, with these further values.
    void writeSave(std::map<std::string, long> values = {});
    // A number from the newest save, read with unzip; -1 when there is none.
    double saved(const std::string& key);

    std::unique_ptr<Process> startGame(const std::vector<std::string>& options = {});
    std::string run(const std::vector<std::string>& command);

    void click(Point place);
    void pressEscape();
    Color colorAt(Point place) const;
    std::vector<Color> colorsAlong(Point center, float width) const;

    bool waitForHomeScreen() const;
    // Until the money counter is on the screen and stands still.
    bool waitUntilCounterRests() const;
    // Presses Play and waits until the control bar has arrived.
    bool enterPlay();
    // Clicks in the sea until the money counter moves.
    bool fire();

private:
    std::filesystem::path newOutputFile();

    std::filesystem::path home_;
    std::unique_ptr<Process> server_;
    int outputs_ = 0;
};

}  // namespace dorvane
