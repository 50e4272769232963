// What both hosts call to start, suspend and end the game, and to report purchases.
//
// Who may touch the game: the one thread that holds its turn, for as long as it holds it. That covers the
// player's state and the save files, the scenes, the Director and the audio device. Every call below takes
// the turn while it runs, and threads have it in the order in which they asked, so a call from another thread
// waits for the frame or the pause in progress and no longer. A host holds a Turn around whatever else it
// hands the game: touches, the back key, a new surface size. The thread that holds the turn may take it
// again, since a host method that the game calls may call back in.
#pragma once

#include <optional>
#include <string>

#include "Classes/core/HostActivity.h"

namespace dorvane::startup {

class Turn {
public:
    Turn();
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
};

// The first report starts the game; the host has set the two directories and, unless it runs headless, a
// renderer and an audio device. A later report brings a new size, and perhaps a new GL context. The host must
// outlive the game.
void surfaceReady(HostActivity& host, int width, int height);

// Runs and draws one frame at `now` (seconds on a steady clock). Answers false once the game has ended.
bool runFrame(double now);

// Both do nothing before the first surface, or when the game is already in that state.
void enterBackground();
void enterForeground();

// Takes the game down: every scene leaves, the departure is noted, and the game saves once. When that save
// did not reach the disk, answers what the next start finds instead, for the host's last word; nothing is
// written after it. Answers nothing when the game has not started or has ended already.
std::optional<std::string> shutDown();

// Once the game has launched, the coins are saved before this returns, in the background and after the end
// too. Before the first surface they wait in memory for it. A negative amount is a failed purchase.
void reportPurchase(int coins);
void reportGoodsItemNumber(int number);

// For a handler at the process's exit that runs before the game's own last save: takes the turn and never
// gives it back, so that no frame meets a game that is gone. It waits for the thread that holds the turn
// however long its save takes, but for a second at most while that thread is out in a call to the host,
// which may never come back: the host's method may be the one that exits.
void keepTurnToTheEnd();

}  // namespace dorvane::startup
