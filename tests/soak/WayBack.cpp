/*
 * Gets the game out of whatever state it stands in by making one move every half second, chosen
 * afresh from what is in front, and running the game in between. returnToPlay is done when both
 * the play clock and the coins spent have risen since it began. returnToFreshHome goes through it
 * first and then leaves the play scene. If the moves run out, giveUp throws a Failure that names
 * the dialog in front.
 */
#include "tests/soak/WayBack.h"

#include "engine/base/Log.h"
#include "tests/soak/Dialogs.h"
#include "tests/soak/Failure.h"

namespace dorvane::soak {
namespace {

// A minute in all: enough for the wheel, its offer and a queue of notices.
constexpr int kMaxMoves = 120;
constexpr int kStepsPerMove = kStepsPerSecond / 2;
constexpr int kSecondsOfPlayWanted = 2;
constexpr Point kOpenWater{400, 300};

float coinsSpent() {
    return WatchedGame::states().getAchCurNum(ACHIEVEMENT_COINS_SPENT);
}

// With no such button on screen the move is just lost, and the next one looks again.
void tapIfShown(std::string_view frameKey) {
    if (const MenuItem* button = WatchedGame::findButton(frameKey)) WatchedGame::tap(*button);
}

void close(const Dialog& dialog, Using means) {
    if (means == Using::BackKey && dialog.heedsBackKey) {
        WatchedGame::back();
    } else {
        WatchedGame::tapButton(dialog.button);
    }
}

void moveTowardsPlay(Using means) {
    if (const Dialog* dialog = dialogInFront()) {
        close(*dialog, means);
    } else if (!WatchedGame::playScene()) {
        tapIfShown("btn_play");
    } else {
        // Waiting for free coins would do as well, but take a minute.
        if (WatchedGame::states().getMoney() <= 0) WatchedGame::purchase(1);
        WatchedGame::tap(kOpenWater);
    }
}

void moveTowardsHome() {
    const Dialog* dialog = dialogInFront();
    if (!dialog) {
        tapIfShown("play_menu_normal");
    } else if (dialog->code == FORE_LAYER_PAUSE) {
        WatchedGame::tapButton("btn_menu");
    } else {
        close(*dialog, Using::Buttons);
    }
}

[[noreturn]] void giveUp(const char* goal) {
    const Dialog* dialog = dialogInFront();
    throw Failure(format("no way %s; in front: %s (fore layer %d)", goal,
                         std::string(dialog ? dialog->name : "no dialog").c_str(),
                         WatchedGame::config().getForeLayer()));
}

}  // namespace

void returnToPlay(WatchedGame& game, Using means) {
    const int timeWanted = WatchedGame::states().getTotalGameTime() + kSecondsOfPlayWanted;
    const float spent = coinsSpent();
    const auto hasTimeGoneOn = [&] { return WatchedGame::states().getTotalGameTime() >= timeWanted; };
    for (int move = 0; move < kMaxMoves; ++move) {
        moveTowardsPlay(means);
        game.run(kStepsPerMove);
        // The clock alone would also pass a game whose cannon no longer fires.
        if (hasTimeGoneOn() && coinsSpent() > spent) return;
    }
    giveUp(hasTimeGoneOn() ? "to fire the cannon" : "back to running play");
}

void returnToFreshHome(WatchedGame& game) {
    // Without this, a home screen that was already open would end the loop at once, though it is
    // not new.
    returnToPlay(game, Using::Buttons);
    for (int step = 0; step < kMaxMoves * kStepsPerMove; ++step) {
        // Moves keep their half-second spacing, while the scene is looked at after every step so
        // that the new screen is caught young.
        if (step % kStepsPerMove == 0) moveTowardsHome();
        game.run(1);
        if (WatchedGame::playScene()) continue;
        // The scheduler lets go of the old screen's tasks in its next step.
        game.run(1);
        return;
    }
    giveUp("to the home screen");
}

}  // namespace dorvane::soak
