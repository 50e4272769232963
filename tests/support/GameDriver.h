// Runs the game headless, on the real assets, in a temporary directory and on a clock of its own. Tests use
// it through GameTest; programs that are no tests use it as it is. A process can launch the game once.
//
// This driver knows only the core, and its home screen is an empty layer. JourneyDriver starts the whole
// game.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/core/GameApp.h"
#include "Classes/core/GameDataMananger.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "tests/support/Recorders.h"
#include "tests/support/TempDirectory.h"

namespace dorvane::test {

// A date and time of day in the current time zone; months count from 1.
std::time_t localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// What a start at this moment would load: saved()->getMoney(). It works on a copy of the files.
class SavedGame {
public:
    SavedGame(const TempDirectory& original, const std::string& version);
    const GameStates* operator->() const { return states_.get(); }

private:
    TempDirectory copy_;
    std::unique_ptr<GameDataMananger> store_;
    std::unique_ptr<GameStates> states_;
};

class GameDriver {
public:
    // The clock starts here, at noon on Friday 15 March 2024, and the time zone is UTC.
    static constexpr std::time_t kStartTime = 1710504000;

    GameDriver();
    virtual ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // ---- Life ----

    // Before launch(): writes the save that the game will find, starting from a new player's.
    void prepareSave(const std::function<void(GameStates&)>& edit);
    // Leaves the splash waiting for the first step.
    virtual void launch();
    // Puts a scene on the stage in place of the running one, and takes the one step that this needs.
    void runScene(Ref<Node> scene);
    virtual void enterBackground() { app().enterBackground(); }
    virtual void enterForeground() { app().enterForeground(); }
    // Saves and takes the game down; the destructor does it too.
    virtual void shutDown();

    static GameApp& app() { return GameApp::shared(); }
    static Config& config() { return app().config(); }
    static GameStates& states() { return app().states(); }
    const TempDirectory& directory() const { return directory_; }
    SavedGame saved() { return {directory_, appVersion()}; }

    // ---- Time. Every 60 steps move the wall clock on by a second. ----

    void step(int count = 1);
    void stepSeconds(double seconds);
    // Answers whether the condition came true within that many steps.
    bool stepUntil(const std::function<bool()>& condition, int maxSteps = 3600);
    // The same for what another thread does: it steps for up to 20 s of real time.
    bool stepUntilLoaded(const std::function<bool()>& condition);

    std::time_t now() const { return clockBase_ + steps_ / kStepsPerSecond; }
    // Before launch(), this also chooses the random generator's seed.
    void setClock(std::time_t time);
    void advanceClock(std::time_t seconds) { clockBase_ += seconds; }

    // ---- Input, in design units. None of it takes a step. ----

    static void touch(TouchPhase phase, Point point, int id = 0);
    static void tap(Point point);
    // On the middle of the node.
    static void tap(const Node& node);
    // Taps the topmost shown button of that resource key. It is an error when there is none.
    static void tapButton(std::string_view frameKey);
    static void back();

    // ---- The running scene. Lists are in drawing order, and a find answers the topmost match or null. ----

    static Node* scene();
    // Every node of the type that is shown.
    template <class T>
    static std::vector<T*> shown() {
        std::vector<T*> found;
        forEachShown(scene(), [&found](Node& node) {
            if (auto* match = dynamic_cast<T*>(&node)) found.push_back(match);
        });
        return found;
    }
    template <class T>
    static T* find() {
        const std::vector<T*> found = shown<T>();
        return found.empty() ? nullptr : found.back();
    }
    // By resource key, or by the frame's own name where that ends in ".png".
    static std::vector<Sprite*> shownSprites(std::string_view frameKey);
    static Sprite* findSprite(std::string_view frameKey);
    // By the key of either of its pictures.
    static MenuItem* findButton(std::string_view frameKey);
    static Label* findLabel(std::string_view text);
    static std::vector<std::string> shownTexts();
    static Point centerOnScreen(const Node& node);

    // ---- What came out ----

    RecordingHost& host() { return host_; }
    RecordingAudio& sounds() { return *audio_; }
    // Each answers what was recorded since it was last asked.
    Calls takeHostCalls() { return std::exchange(host_.calls, {}); }
    Calls takeEffects() { return std::exchange(audio_->effects, {}); }
    // The log's Error lines.
    std::vector<std::string> takeErrors();

private:
    static void forEachShown(Node* node, const std::function<void(Node&)>& visit);
    std::string appVersion();

    TempDirectory directory_;
    RecordingHost host_;
    RecordingAudio* audio_;  // the engine's
    std::unique_ptr<GameApp> app_;
    std::time_t clockBase_ = kStartTime;
    std::time_t steps_ = 0;
    std::mutex errorsMutex_;
    std::vector<std::string> errors_;
};

}  // namespace dorvane::test
