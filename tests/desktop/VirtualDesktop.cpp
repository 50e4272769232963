/*
 * Starts an X server that draws into memory, runs programs against it, and plays the game with
 * xdotool while reading the screen from the file that the server mirrors it in. The constructor
 * makes a temporary home, starts the server there and then sets the environment, which the
 * programs started afterwards inherit. Each program is a Process with an output file of its own in
 * that home. Clicks and keys do not wait for the game to react, so the methods that play poll the
 * pixels through waitUntil().
 */
#include "tests/desktop/VirtualDesktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "Classes/core/Assets.h"
#include "Classes/core/Settings.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace dorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 1200 / 800 = 1.5 pixels to a design unit.
constexpr float kPixelsPerDesignUnit = VirtualDesktop::kWidth / 800.0F;
constexpr Point kOpenSea{400, 300};
constexpr float kCounterWidth = 130;

// Design units count upwards from the bottom, X pixels downwards from the top. The place (400,
// 300) becomes x = 600 and y = 720 - 1 - 450 = 269.
std::pair<int, int> pixelOf(Point place) {
    return {static_cast<int>(place.x * kPixelsPerDesignUnit),
            VirtualDesktop::kHeight - 1 - static_cast<int>(place.y * kPixelsPerDesignUnit)};
}

// True when more than a fifth of the colors pass: of 240, at least 49. An empty list never passes.
bool hasPlenty(const std::vector<Color>& colors, bool (*test)(Color)) {
    return std::ranges::count_if(colors, test) * 5 > std::ssize(colors);
}

// A zone in which it is now about noon, so that no run meets midnight or the missions' morning.
std::string middayZone() {
    // A POSIX zone gives the hours to add to local time to reach UTC, so west is positive. At
    // 20:30 UTC this is NOON8 and at 03:30 it is NOON-9; both make it 12:30.
    return format("NOON%ld", std::time(nullptr) / 3600 % 24 - 12);
}

}  // namespace

Process::Process(const std::vector<std::string>& command, fs::path outputFile)
    : outputFile_(std::move(outputFile)) {
    std::vector<char*> words;
    words.reserve(command.size() + 1);
    // The pointers lead into the caller's strings, which outlive the spawn call; the cast is there
    // because the interface takes no const.
    for (const auto& word : command) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile_.c_str(), O_WRONLY | O_CREAT, 0600);
    // Comes after the file is opened as standard output, so that both streams share one file
    // position and their lines stay in the order written.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int error = posix_spawnp(&id_, words[0], &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error instead of setting errno. A throw from here means that the
    // destructor does not run, so no id is signalled or waited for.
    if (error != 0) throw std::runtime_error("cannot start " + command[0]);
}

// After an earlier wait() the id is 0 and both calls do nothing. Otherwise the child is asked to
// end, and wait() kills it if it does not.
Process::~Process() {
    signal(SIGTERM);
    wait();
}

void Process::signal(int number) const {
    // The test guards more than tidiness: kill() with 0 would signal the whole process group of
    // the test run.
    if (id_ > 0) kill(id_, number);
}

int Process::wait() {
    if (id_ <= 0) return -1;
    int status = 0;
    // With WNOHANG waitpid answers 0 as long as the child runs. After the time limit the child is
    // killed and collected with a blocking call, and the result is then -1.
    if (!VirtualDesktop::waitUntil([&] { return waitpid(id_, &status, WNOHANG) != 0; })) {
        signal(SIGKILL);
        waitpid(id_, &status, 0);
    }
    // Once collected, the number may be given to another process, so it is forgotten. A second
    // wait() therefore answers -1, not the status again.
    id_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Process::output() const {
    return files::read(outputFile_).value_or("");
}

VirtualDesktop::VirtualDesktop() {
    std::string pattern = fs::temp_directory_path() / "dorvane-desktop-XXXXXX";
    // mkdtemp replaces the X's in place, so from here on the pattern holds the real path, which
    // the lines below use.
    home_ = mkdtemp(pattern.data());
    files::setDirectories(DORVANE_ASSETS, pattern);

    // The server picks a free display, prints its number when it is ready, and mirrors the screen in a file.
    server_ = std::make_unique<Process>(
        std::vector<std::string>{"sh", "-c",
                                 format("exec Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 %dx%dx24 "
                                        "-fbdir \"$0\" 3>\"$0/display\"",
                                        kWidth, kHeight),
                                 pattern},
        newOutputFile());
    std::string number;
    // The newline at the end tells a complete number from one that is still being written.
    if (!waitUntil([&] { return (number = files::read(home_ / "display").value_or("")).ends_with('\n'); })) {
        throw std::runtime_error("Xvfb does not start: " + server_->output());
    }
    number.pop_back();

    // Set after the server has named its display and before any game or xdotool starts, since a
    // child gets the environment as it is at its start.
    setenv("DISPLAY", (":" + number).c_str(), 1);
    // The parent of dataDirectory(), so that games and tests look for saves in the same place.
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("TZ", middayZone().c_str(), 1);
    // The GL driver is unloaded before the leak check, which then blames it; the headless tests check ours.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    for (const char* name : {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "DORVANE_WEB_HOST"}) unsetenv(name);
}

VirtualDesktop::~VirtualDesktop() {
    // The server writes its screen file into the home directory, so it must have ended before that
    // is removed.
    server_.reset();
    fs::remove_all(home_);
}

// The condition is tried at least once, and the limit of 60 seconds is looked at between tries, so
// a slow condition may overrun it. The steady clock keeps a change of the system time out of it.
bool VirtualDesktop::waitUntil(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

fs::path VirtualDesktop::newOutputFile() {
    // A new name each time, which Process needs because it opens the file without emptying it. The
    // X server has output-1.
    return home_ / format("output-%d", ++outputs_);
}

void VirtualDesktop::writeSave(std::map<std::string, long> values) {
    // Replaces whatever the caller gave for this key.
    values["game_states_last_bonustime"] = std::time(nullptr);
    std::string elements;
    for (const auto& [key, value] : values)
        elements += format("<%s>%ld</%s>", key.c_str(), value, key.c_str());

    const std::string name = "GameData_1_0_0_3.xml";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before zip reads it.
    std::ofstream(home_ / name) << "<Root>" << elements << "</Root>";
    fs::create_directories(dataDirectory());
    // -j stores the bare file name without its directories. saved() opens the archive with the
    // same password.
    run({"zip", "-j", "-P", settings::kAppId, dataDirectory() / name, home_ / name});
}

double VirtualDesktop::saved(const std::string& key) {
    // The highest number present is taken as the newest save. If the key is missing there the
    // answer is -1; older saves are not searched.
    for (int generation = 9; generation >= 0; --generation) {
        const fs::path file = dataDirectory() / format("GameData_1_0_0_%d.xml", generation);
        if (!fs::exists(file)) continue;
        const std::string document = run({"unzip", "-p", "-P", settings::kAppId, file});
        const std::size_t tag = document.find("<" + key + ">");
        // Skips the key and its two brackets, and stod stops at the next tag: for the key "a",
        // "<a>12</a>" gives 12.
        return tag == std::string::npos ? -1 : std::stod(document.substr(tag + key.size() + 2));
    }
    return -1;
}

std::string VirtualDesktop::program() {
    return DORVANE_PROGRAM;
}

std::unique_ptr<Process> VirtualDesktop::startGame(const std::vector<std::string>& options) {
    std::vector<std::string> command{DORVANE_PROGRAM, "--size", format("%dx%d", kWidth, kHeight)};
    // A build inside the project must find the assets by itself.
    if (!command[0].starts_with(fs::path(DORVANE_ASSETS).parent_path().string() + "/")) {
        command.insert(command.end(), {"--assets", DORVANE_ASSETS});
    }
    // Placed after the defaults, so a test may repeat an option that is already there.
    command.insert(command.end(), options.begin(), options.end());
    return std::make_unique<Process>(command, newOutputFile());
}

// Blocks until the command has ended and drops its exit status. An error message comes back as
// ordinary output, so a failed unzip looks to saved() like a document without the key.
std::string VirtualDesktop::run(const std::vector<std::string>& command) {
    Process process(command, newOutputFile());
    process.wait();
    return process.output();
}

void VirtualDesktop::click(Point place) {
    const auto [x, y] = pixelOf(place);
    run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void VirtualDesktop::pressEscape() {
    run({"xdotool", "key", "Escape"});
}

std::vector<Color> VirtualDesktop::colorsAlong(Point center, float width) const {
    const auto [x, y] = pixelOf({center.x - width / 2, center.y});
    // The file ends with the pixels: rows from the top, blue first.
    std::ifstream screen(home_ / "Xvfb_screen0", std::ios::binary);
    // Counted from the end, so the length of the header does not matter. For the pixel (600, 269)
    // that is (720 - 269) * 1200 - 600 = 540600 pixels of 4 bytes each.
    screen.seekg(-4L * ((kHeight - y) * kWidth - x), std::ios::end);
    // At least one pixel, which is what colorAt() relies on with its width of 0. The counter's 130
    // units make 195.
    std::vector<Color> colors(std::max(1, static_cast<int>(width * kPixelsPerDesignUnit)));
    screen.read(reinterpret_cast<char*>(colors.data()), static_cast<std::streamsize>(colors.size() * 4));
    // The bytes were read in the order blue, green, red, so r and b change places. The fourth byte
    // is dropped, which keeps it out of the comparisons of colors.
    for (Color& color : colors) color = {color.b, color.g, color.r};
    return colors;
}

Color VirtualDesktop::colorAt(Point place) const {
    return colorsAlong(place, 0).front();
}

bool VirtualDesktop::waitForHomeScreen() const {
    const auto isOrange = [](Color c) { return c.r > 220 && c.b < 110; };
    // 24 units below the button's position, as y grows upwards.
    const Point lowerEdgeOfPlay = assets::position("menu_scene_btn_play") - Point{0, 24};
    return waitUntil([&] { return hasPlenty(colorsAlong(lowerEdgeOfPlay, 160), isOrange); });
}

bool VirtualDesktop::waitUntilCounterRests() const {
    const auto isCream = [](Color c) { return c.r > 230 && c.g > 215 && c.b > 160; };
    const Point counter = assets::position("playscene_frame_money");
    // Both conditions are needed: the color shows that the counter is there at all, and two equal
    // looks 400 ms apart show that it has stopped moving.
    return waitUntil([&] {
        const auto before = colorsAlong(counter, kCounterWidth);
        std::this_thread::sleep_for(400ms);
        return hasPlenty(before, isCream) && before == colorsAlong(counter, kCounterWidth);
    });
}

bool VirtualDesktop::enterPlay() {
    if (!waitForHomeScreen()) return false;
    click(assets::position("menu_scene_btn_play"));
    return waitUntilCounterRests();
}

bool VirtualDesktop::fire() {
    const Point counter = assets::position("playscene_frame_money");
    // Taken before the first click. It needs a counter at rest, or a change left over from earlier
    // would pass for a shot.
    const auto before = colorsAlong(counter, kCounterWidth);
    const bool moved = waitUntil([&] {
        // Clicks again on every try until the counter changes, so one call may fire more than one
        // shot. Tests should reckon with what was spent and not with the number of calls.
        click(kOpenSea);
        return colorsAlong(counter, kCounterWidth) != before;
    });
    return moved && waitUntilCounterRests();
}

}  // namespace dorvane
