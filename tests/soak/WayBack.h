// The proof that no state is a dead end: a sober player who, with real inputs only and within a bounded time,
// gets from wherever the game stands to where they want to be. Both throw a Failure otherwise, and expect
// the game in the foreground with no finger down.
#pragma once

#include "tests/soak/WatchedGame.h"

namespace dorvane::soak {

// How the dialogs on the way are closed. Either must do.
enum class Using { Buttons, BackKey };

// Ends once play time has gone on and the cannon has fired.
void returnToPlay(WatchedGame& game, Using means);
// Ends on a home screen that has only just been built.
void returnToFreshHome(WatchedGame& game);

}  // namespace dorvane::soak
