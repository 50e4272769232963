// What both hosts call to start, suspend and end the game. Frames and input go straight to the engine's
// Director. Everything here belongs to the game's thread, except the two purchase reports.
#pragma once

#include "Classes/core/HostActivity.h"

namespace dorvane::startup {

// The first report starts the game; the host has set the two directories and, unless it runs headless, a
// renderer and an audio device. A later report brings a new size, and perhaps a new GL context. The host must
// outlive the game.
void surfaceReady(HostActivity& host, int width, int height);

// Hands the reports that have come in to the game, then runs and draws one frame at `now` (seconds on a
// steady clock). Answers false once the game has ended.
bool runFrame(double now);

// Both do nothing before the first surface, or when the game is already in that state.
void enterBackground();
void enterForeground();

// Saves and takes the game down.
void shutDown();

// From any thread and at any time, even before the first surface. A negative amount is a failed purchase.
void reportPurchase(int coins);
void reportGoodsItemNumber(int number);

}  // namespace dorvane::startup
