#include "tests/soak/RandomPlayer.h"

#include <iterator>

namespace dorvane::soak {
namespace {

constexpr int kMinute = 60;
constexpr int kHour = 60 * kMinute;
constexpr int kDay = 24 * kHour;
// Each is the most that a jump of its kind goes.
constexpr std::array kClockJumps{kMinute, kHour, kHour, 8 * kHour, 2 * kDay, 400 * kDay};
// Small, so that the player is often poor enough for the bonuses. The first is a failed purchase.
constexpr std::array kPurchases{-1, 0, 5, 50, 300, 1000};
// Touches also land on the black bars around the picture, and a mouse may be dragged beyond the window.
constexpr int kMargin = 20;

bool isOpenPlay() {
    return WatchedGame::config().getForeLayer() == FORE_LAYER_PLAYING;
}

}  // namespace

// clang-format off
const RandomPlayer::Move RandomPlayer::kMoves[] = {
    {&RandomPlayer::tapFish,         1000,  20},
    {&RandomPlayer::tapBlindly,       150,  60},
    {&RandomPlayer::tapButton,         80, 300},
    {&RandomPlayer::holdButton,        20,  60},
    {&RandomPlayer::moveFinger,       150, 120},
    {&RandomPlayer::drag,              50,  20},
    {&RandomPlayer::pressBack,         10,  80},
    {&RandomPlayer::visitBackground,    4,  15},
    {&RandomPlayer::purchase,           2,   2},
    {&RandomPlayer::jumpClock,          1,   4},
    {&RandomPlayer::idle,               5,   5},
};
// clang-format on

void RandomPlayer::play() {
    if (spendsFreely_ && WatchedGame::states().getMoney() < kGunLevels) purchase();

    const auto odds = isOpenPlay() ? &Move::oddsInOpenPlay : &Move::oddsElsewhere;
    int total = 0;
    for (const Move& move : kMoves) total += move.*odds;
    const Move* move = std::begin(kMoves);
    for (int ticket = below(total); ticket >= move->*odds; ++move) ticket -= move->*odds;

    (this->*move->make)();
    // Many moves come in one frame, or in the middle of a dialog's animation.
    game_.run(oneIn(4) ? below(2) : below(kStepsPerSecond / 2));
}

// ---- Moves ----

void RandomPlayer::tapBlindly() {
    tap(anyPoint());
}

void RandomPlayer::tapFish() {
    DVNPlayScene* scene = WatchedGame::playScene();
    if (!scene) return;
    const Rect screen{0, 0, Config::kDesignSize.width, Config::kDesignSize.height};
    std::vector<Point> targets;
    for (const auto& fish : scene->fishesGroup().fishes()) {
        if (screen.contains(fish->sprite().position())) targets.push_back(fish->sprite().position());
    }
    if (!targets.empty()) tap(targets[below(static_cast<int>(targets.size()))]);
}

void RandomPlayer::tapButton() {
    const Point button = anyButton();
    tap(button);
    if (!oneIn(5)) return;
    game_.run(below(kStepsPerSecond / 4));
    tap(button);
}

// A later move lifts the finger, by when the button may be covered, disabled or gone.
void RandomPlayer::holdButton() {
    const Point button = anyButton();
    press(below(kFingers), button);
}

void RandomPlayer::moveFinger() {
    const int finger = below(kFingers);
    if (!fingers_[finger]) {
        press(finger, anyPoint());
    } else if (oneIn(4)) {
        slide(finger, anyPoint());
    } else {
        lift(finger, oneIn(8) ? TouchPhase::Cancelled : TouchPhase::Ended);
    }
}

void RandomPlayer::drag() {
    const int finger = below(kFingers);
    press(finger, oneIn(3) ? anyButton() : anyPoint());
    for (int legs = 1 + below(5); legs > 0; --legs) {
        game_.run(below(5));
        slide(finger, oneIn(3) ? anyButton() : anyPoint());
    }
    lift(finger);
}

void RandomPlayer::pressBack() {
    WatchedGame::back();
}

void RandomPlayer::visitBackground() {
    game_.enterBackground();
    game_.advanceClock(below(kHour));
    if (oneIn(8)) jumpClock();
    if (oneIn(8)) purchase();
    // Input that was already on its way.
    if (oneIn(4)) tapBlindly();
    if (oneIn(4)) pressBack();
    game_.run(below(3));
    game_.enterForeground();
}

void RandomPlayer::purchase() {
    WatchedGame::purchase(kPurchases[below(std::ssize(kPurchases))]);
}

void RandomPlayer::jumpClock() {
    const int seconds = below(kClockJumps[below(std::ssize(kClockJumps))]);
    // Mostly forwards, or the next mission would seldom fall due.
    game_.advanceClock(oneIn(3) ? -seconds : seconds);
}

void RandomPlayer::idle() {
    game_.run(below(20 * kStepsPerSecond));
}

// ---- Fingers ----

Point RandomPlayer::anyPoint() {
    const auto along = [this](float side) {
        return static_cast<float>(below(static_cast<int>(side) + 2 * kMargin) - kMargin);
    };
    const Size surface = WatchedGame::surface();
    return WatchedGame::pointAt({along(surface.width), along(surface.height)});
}

// Disabled and covered ones too.
Point RandomPlayer::anyButton() {
    const auto buttons = WatchedGame::shown<MenuItem>();
    if (buttons.empty()) return anyPoint();
    return WatchedGame::centerOnScreen(*buttons[below(static_cast<int>(buttons.size()))]);
}

// A button fires only for a touch that began on it.
bool RandomPlayer::isForbidden(Point point) const {
    const auto hits = [point](std::string_view frameKey) {
        const MenuItem* button = WatchedGame::findButton(frameKey);
        return button != nullptr && button->hitTest(point);
    };
    return !isOpenPlay() && (hits("quit_button_exit") || (staysInPlay_ && hits("btn_menu")));
}

// Also with a finger that is still down, as when a host has lost the end of a touch.
void RandomPlayer::press(int finger, Point point) {
    if (isForbidden(point)) return;
    fingers_[finger] = point;
    WatchedGame::touchSurface(TouchPhase::Began, point, finger);
}

void RandomPlayer::slide(int finger, Point point) {
    if (!fingers_[finger]) return;
    fingers_[finger] = point;
    WatchedGame::touchSurface(TouchPhase::Moved, point, finger);
}

void RandomPlayer::lift(int finger, TouchPhase phase) {
    if (const auto point = std::exchange(fingers_[finger], {}))
        WatchedGame::touchSurface(phase, *point, finger);
}

void RandomPlayer::liftFingers() {
    for (int finger = 0; finger < kFingers; ++finger) lift(finger);
}

void RandomPlayer::tap(Point point) {
    const int finger = below(kFingers);
    press(finger, point);
    if (oneIn(2)) game_.run(below(8));
    lift(finger);
}

}  // namespace dorvane::soak
