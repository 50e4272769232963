/*
 * Runs the game headless for a test, which plays it by steps and touches and reads the result off
 * the node tree. The constructor puts its own directory, clock, audio device and log sink in place
 * of the real ones, and the destructor takes the last three out again. A save is prepared before
 * launch() builds the app. After that, step() moves the game on, and the find functions search
 * only what forEachShown reaches, which leaves out hidden branches. Logged errors gather until
 * takeErrors() fetches them.
 */
#include "tests/support/GameDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "Classes/core/Assets.h"
#include "Classes/core/DateTime.h"
#include "Classes/core/Disk.h"
#include "Classes/core/Settings.h"
#include "Classes/core/WallClock.h"
#include "engine/base/Files.h"
#include "engine/scene/Director.h"

namespace dorvane::test {
namespace {

bool showsFrame(const Node& node, const std::string& name) {
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    return sprite != nullptr && sprite->frame() != nullptr &&
           disk::lastComponent(sprite->frame()->name()) == name;
}

// A key such as "effext_net.png" is used as it stands; one such as "btn_play" is looked up in the
// assets.
std::string frameName(std::string_view key) {
    return key.ends_with(".png") ? std::string(key) : assets::name(key);
}

// Searches from the back, because a node visited later counts as lying further in front.
template <class T, class Test>
T* topmost(const std::vector<T*>& nodes, Test matches) {
    const auto found = std::find_if(nodes.rbegin(), nodes.rend(), matches);
    return found == nodes.rend() ? nullptr : *found;
}

}  // namespace

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return DateTime(fields).time;
}

// Works on a copy of the save files, so that opening them as a game does cannot change the
// original.
SavedGame::SavedGame(const TempDirectory& original, const std::string& version) {
    for (const std::string& name : original.names()) {
        if (name.starts_with("GameData")) copy_.write(name, original.read(name));
    }
    store_ = std::make_unique<GameDataMananger>(copy_.path(), settings::kAppId, version);
    // No game has a negative balance, so this shows that nothing was saved.
    states_ = std::make_unique<GameStates>(*store_, -1);
}

GameDriver::GameDriver() {
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("DORVANE_WEB_HOST", "", 1);
    files::setDirectories(DORVANE_ASSETS, directory_.path());
    wallclock::setSource([this] { return now(); });

    // The engine owns the device; audio_ only points to it and is good until the device is
    // replaced.
    auto device = std::make_unique<RecordingAudio>();
    audio_ = device.get();
    setAudioDevice(std::move(device));

    setLogSink([this](LogLevel level, std::string_view line) {
        // Lines may come from other threads, and the text is copied because a view need not
        // outlast the call.
        const std::scoped_lock lock(errorsMutex_);
        if (level == LogLevel::Error) errors_.emplace_back(line);
    });
}

GameDriver::~GameDriver() {
    // The app goes first, while its clock and audio are still there. The sink and the clock source
    // hold this object's address, so they must go before its members do.
    GameDriver::shutDown();
    setLogSink(nullptr);
    setAudioDevice(nullptr);
    wallclock::setSource(nullptr);
}

std::string GameDriver::appVersion() {
    return host_.version.value_or(settings::kVersion);
}

// The store and the player are gone again on return, so the edit is on disk before launch() reads
// it.
void GameDriver::prepareSave(const std::function<void(GameStates&)>& edit) {
    GameDataMananger store(directory_.path(), settings::kAppId, appVersion());
    GameStates player(store, Config().getInitMoney());
    edit(player);
    player.FlushGameData();
}

void GameDriver::launch() {
    Director::get().setDesignSize(Config::kDesignSize);
    Director::get().setSurfaceSize(Config::kDesignSize);
    app_ = std::make_unique<GameApp>(host_, [] { return make<Layer>(); });
    app_->launch();
}

void GameDriver::runScene(Ref<Node> scene) {
    Director::get().replaceScene(std::move(scene));
    step();
}

void GameDriver::shutDown() {
    // Makes a second call harmless, as when a test shuts down itself and the destructor follows.
    if (!app_) return;
    Director::get().shutDown();
    app_.reset();
}

void GameDriver::step(int count) {
    for (; count > 0; --count) {
        ++steps_;
        Director::get().step();
    }
}

void GameDriver::stepSeconds(double seconds) {
    // Rounds, since a product such as 5.9999999 must give 6 steps, not 5.
    step(static_cast<int>(std::lround(seconds * kStepsPerSecond)));
}

// Tests before the first step and after the last: with maxSteps 3, up to four tests around three
// steps.
bool GameDriver::stepUntil(const std::function<bool()>& condition, int maxSteps) {
    for (; !condition(); --maxSteps) {
        if (maxSteps <= 0) return false;
        step();
    }
    return true;
}

bool GameDriver::stepUntilLoaded(const std::function<bool()>& condition) {
    // Loading takes real time, which steps alone do not give it: 10000 naps of 2 ms wait at least
    // 20 seconds before giving up.
    constexpr int kNaps = 10000;
    const auto napUnlessDone = [&condition] {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
    };
    return stepUntil(napUnlessDone, kNaps);
}

void GameDriver::setClock(std::time_t time) {
    clockBase_ = time;
    steps_ = 0;
}

void GameDriver::touch(TouchPhase phase, Point point, int id) {
    Director::get().touch(phase, {id, point});
}

void GameDriver::tap(Point point) {
    touch(TouchPhase::Began, point);
    touch(TouchPhase::Ended, point);
}

void GameDriver::tap(const Node& node) {
    tap(centerOnScreen(node));
}

void GameDriver::tapButton(std::string_view frameKey) {
    if (const MenuItem* button = findButton(frameKey)) {
        tap(*button);
    } else {
        // Does not stop the test here; the sink keeps the error for takeErrors().
        log(LogLevel::Error, "no button to tap: " + std::string(frameKey));
    }
}

void GameDriver::back() {
    Director::get().backKey();
}

Node* GameDriver::scene() {
    return Director::get().runningScene();
}

// A hidden node hides all below it. Parents come before their children, and visit must not add or
// remove nodes in a list being walked.
void GameDriver::forEachShown(Node* node, const std::function<void(Node&)>& visit) {
    if (node == nullptr || !node->isVisible()) return;
    visit(*node);
    for (const Ref<Node>& child : node->children()) forEachShown(child.get(), visit);
}

std::vector<Sprite*> GameDriver::shownSprites(std::string_view frameKey) {
    std::vector<Sprite*> sprites = shown<Sprite>();
    std::erase_if(sprites,
                  [name = frameName(frameKey)](const Sprite* sprite) { return !showsFrame(*sprite, name); });
    return sprites;
}

Sprite* GameDriver::findSprite(std::string_view frameKey) {
    const std::vector<Sprite*> sprites = shownSprites(frameKey);
    return sprites.empty() ? nullptr : sprites.back();
}

MenuItem* GameDriver::findButton(std::string_view frameKey) {
    return topmost(shown<MenuItem>(), [name = frameName(frameKey)](const MenuItem* button) {
        // Looks at the button's direct children only, and counts a picture even if that child is
        // hidden.
        return std::ranges::any_of(button->children(),
                                   [&](const Ref<Node>& part) { return showsFrame(*part, name); });
    });
}

Label* GameDriver::findLabel(std::string_view text) {
    return topmost(shown<Label>(), [text](const Label* label) { return label->text() == text; });
}

std::vector<std::string> GameDriver::shownTexts() {
    std::vector<std::string> texts;
    for (const Label* label : shown<Label>()) texts.push_back(label->text());
    return texts;
}

Point GameDriver::centerOnScreen(const Node& node) {
    return node.toScreen().apply(node.contentSize().center());
}

std::vector<std::string> GameDriver::takeErrors() {
    const std::scoped_lock lock(errorsMutex_);
    // Empties the list under the same lock, so each error is handed out once.
    return std::exchange(errors_, {});
}

}  // namespace dorvane::test
