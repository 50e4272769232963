// The phase of a touch, as the play scene's and the achievement list's HandleInput take it.
#pragma once

namespace dorvane {

enum GAME_PLAY_INPUT_TYPE : int {
    GAME_PLAY_INPUT_BEGAN = 0,
    GAME_PLAY_INPUT_MOVED = 1,
    GAME_PLAY_INPUT_ENDED = 2,
};

}  // namespace dorvane
