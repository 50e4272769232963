// The game's balance, kind by kind.
#include "Classes/core/ZOrder.h"
#include "Classes/playfield/FishCircles.h"
#include "Classes/playfield/FishKind.h"
#include "Classes/playfield/FishRoutes.h"

namespace dorvane {
namespace {

// The screen and a margin, which is wider for the longer kinds.
constexpr Rect kSmallFishSea{-100, -100, 1000, 680};
// Read as origin and size: x runs from -200 to 1000 and y from -100 to 580, so an 800 by 480
// screen has 200 to spare at either side and 100 above and below. The outermost turtle routes
// start or end at x = -170 and x = 1000, inside that range.
constexpr Rect kTurtleSea{-200, -100, 1200, 680};
// x runs from -300 to 1100, exactly where the mermaid routes start and end, so the two should be
// changed together.
constexpr Rect kMermaidSea{-300, -100, 1400, 680};
// x runs from -400 to 1200, again the very ends of the whale routes. The gold whale shares both
// the rectangle and the routes.
constexpr Rect kWhaleSea{-400, -100, 1600, 680};

using Frames = FishAnimations;

// clang-format off

// Each is {first frame, last frame, start, updates a frame, passes or 0 for ever}.
//                          swim               struggle            caught              fade
constexpr Frames kSmall    {{0,  5, 0,  5, 0}, { 0,  5, 0,  5, 1}, { 6,  7, 0,  8, 3}, { 6,  7, 0,  8, 0}};
// One struggle pass over pictures 0 to 7 lasts 8 * 5 = 40 updates, and being caught lasts 2 * 8 *
// 3 = 48. The fade runs for ever, so its animation never reports that it is finished.
constexpr Frames kMiddle   {{0,  7, 0,  5, 0}, { 0,  7, 0,  5, 1}, { 8,  9, 0,  8, 3}, { 8,  9, 0,  8, 0}};
// The struggle has pictures of its own and lasts 6 * 15 = 90 updates. Picture 12 is in use, so the
// kind's `frames` must be at least 13: a FrameSet clamps an index past its end, and a smaller
// count would show the wrong picture without an error.
constexpr Frames kSpine    {{0,  4, 0,  5, 0}, { 5, 10, 5, 15, 1}, {11, 12, 0,  8, 1}, {11, 12, 0,  8, 0}};
// A start of 0 lies outside 7 to 9, and FrameAnimation::play() clamps it to 7; unclamped, the run
// would never come back to its start and no pass would complete. Going into the shell takes 3 * 12
// = 36 updates, before the 120 to 359 that StrugglePause holds.
constexpr Frames kTurtle   {{0,  6, 0, 12, 0}, { 7,  9, 0, 12, 1}, { 7, 11, 0, 15, 1}, {11, 11, 0, 15, 0}};
// The struggle is one more pass of the swimming pictures at the same pace, 12 * 12 = 144 updates,
// so the pictures alone do not tell the two states apart.
constexpr Frames kCuttle   {{0, 11, 0, 12, 0}, { 0, 11, 0, 12, 1}, {12, 13, 0, 15, 3}, {12, 13, 0, 15, 0}};
// Struggles with its swimming pictures too, for 11 * 12 = 132 updates.
constexpr Frames kSkate    {{0, 10, 0, 12, 0}, { 0, 10, 0, 12, 1}, {11, 12, 0, 10, 3}, {11, 12, 0, 10, 0}};
// There are no separate pictures for being caught: the swimming run plays twice at 5 updates a
// picture instead of 12, which takes 12 * 5 * 2 = 120 updates.
constexpr Frames kWhale    {{0, 11, 0, 12, 0}, {12, 14, 0, 15, 1}, { 0, 11, 0,  5, 2}, { 0, 11, 0,  5, 0}};
// Differs from the whale only in its slower struggle, 3 * 24 = 72 updates against 45.
constexpr Frames kGoldWhale{{0, 11, 0, 12, 0}, {12, 14, 0, 24, 1}, { 0, 11, 0,  5, 2}, { 0, 11, 0,  5, 0}};
// Pictures 18 to 31 are in none of these four runs, but the numbers are positions in the whole
// set, so the kind still has to count all 34.
constexpr Frames kMermaid  {{0, 13, 0,  5, 0}, {14, 17, 0, 10, 1}, {32, 33, 0,  8, 3}, {32, 33, 0,  8, 0}};
// Closed is the single picture 0: with first and last equal, the next picture is the same one
// again. Opening takes 4 * 15 = 60 updates, and the fade keeps picture 7, on which the caught run
// ends.
constexpr Frames kShell    {{0,  0, 0, 15, 0}, { 0,  3, 0, 15, 1}, { 4,  7, 0, 15, 1}, { 7,  7, 0, 15, 0}};

// In the order of their numbers.
constexpr FishKind kKinds[] = {
    {.type = FISH_NEMO, .frameKey = "play_fish_xhy", .frames = 8, .score = 1, .exp = 1, .energy = 1,
     .fishProp = 2.0F, .struggleProp = 0.25F, .struggleReward = 1.0F, .offsetRatio = 1.0F,
     .zOrder = ZOrder::FishLow, .activeRect = kSmallFishSea,
     .animations = kSmall, .shape = circles::kNemo, .routes = routes::kNemo},

    {.type = FISH_CLOWN, .frameKey = "play_fish_xcy", .frames = 8, .score = 2, .exp = 1, .energy = 1,
     .fishProp = 1.7F, .struggleProp = 0.2F, .struggleReward = 1.1F, .offsetRatio = 1.0F,
     .zOrder = ZOrder::FishLow, .activeRect = kSmallFishSea,
     .animations = kSmall, .shape = circles::kClown, .routes = routes::kClownAndBlue},

    {.type = FISH_BLUE, .frameKey = "play_fish_xly", .frames = 8, .score = 4, .exp = 2, .energy = 2,
     .fishProp = 0.65F, .struggleProp = 0.15F, .struggleReward = 1.0F, .offsetRatio = 1.0F,
     .zOrder = ZOrder::FishLow, .activeRect = kSmallFishSea,
     .animations = kSmall, .shape = circles::kBlue, .routes = routes::kClownAndBlue},

    {.type = FISH_GOLD, .frameKey = "play_fish_jl", .frames = 10, .score = 7, .exp = 3, .energy = 3,
     .fishProp = 0.45F, .struggleProp = 0.12F, .struggleReward = 1.0F, .offsetRatio = 1.0F,
     .zOrder = ZOrder::FishHigh, .activeRect = kSmallFishSea,
     .animations = kMiddle, .shape = circles::kGold, .routes = routes::kGold},

    {.type = FISH_SPINE, .frameKey = "play_fish_cg", .frames = 13, .score = 10, .exp = 4, .energy = 4,
     .fishProp = 0.18F, .struggleProp = 0.1F, .struggleReward = 1.0F, .offsetRatio = 1.0F,
     .zOrder = ZOrder::FishLow, .activeRect = kSmallFishSea,
     .animations = kSpine, .shape = circles::kSpine, .routes = routes::kSpine},

    {.type = FISH_TURTLE, .frameKey = "play_fish_hg", .frames = 12, .score = 25, .exp = 5, .energy = 5,
     .fishProp = 0.3F, .struggleProp = 0.09F, .struggleReward = 1.05F, .offsetRatio = 0.0F,
     .zOrder = ZOrder::FishLow, .activeRect = kTurtleSea,
     .animations = kTurtle, .shape = circles::kTurtle, .routes = routes::kTurtle},

    {.type = FISH_LANTERN, .frameKey = "play_fish_dl", .frames = 10, .score = 30, .exp = 6, .energy = 6,
     .fishProp = 0.06F, .struggleProp = 0.1F, .struggleReward = 2.0F, .offsetRatio = 1.0F,
     .zOrder = ZOrder::FishLow, .activeRect = kSmallFishSea,
     .animations = kMiddle, .shape = circles::kLantern, .routes = routes::kLantern},

    {.type = FISH_CUTTLE, .frameKey = "play_fish_yy", .frames = 14, .score = 50, .exp = 7, .energy = 7,
     .fishProp = 0.04F, .struggleProp = 0.06F, .struggleReward = 1.08F, .offsetRatio = 0.2F,
     .zOrder = ZOrder::FishLow, .activeRect = kSmallFishSea,
     .animations = kCuttle, .shape = circles::kCuttle, .routes = routes::kCuttle},

    {.type = FISH_SKATE, .frameKey = "play_fish_mg", .frames = 13, .score = 80, .exp = 8, .energy = 8,
     .fishProp = 0.04F, .struggleProp = 0.05F, .struggleReward = 1.5F, .offsetRatio = 1.0F,
     .zOrder = ZOrder::FishLow, .activeRect = kSmallFishSea,
     .animations = kSkate, .shape = circles::kSkate, .routes = routes::kSkate},

    {.type = FISH_WHALE, .frameKey = "play_fish_sy", .frames = 15, .score = 100, .exp = 9, .energy = 9,
     .fishProp = 0.02F, .struggleProp = 0.05F, .struggleReward = 1.5F, .offsetRatio = 0.3F,
     .zOrder = ZOrder::FishHigh, .activeRect = kWhaleSea,
     .animations = kWhale, .shape = circles::kWhale, .routes = routes::kWhale},

    {.type = FISH_MERMAID, .frameKey = "play_fish_mr", .frames = 34, .score = 200, .exp = 0, .energy = 0,
     .fishProp = 0.01F, .struggleProp = 0.05F, .struggleReward = 1.5F, .offsetRatio = 0.0F,
     .zOrder = ZOrder::FishHigh, .activeRect = kMermaidSea,
     .animations = kMermaid, .shape = circles::kMermaid, .routes = routes::kMermaid},

    {.type = FISH_GOLD_WHALE, .frameKey = "play_fish_jsy", .frames = 15, .score = 200, .exp = 9, .energy = 9,
     .fishProp = 0.02F, .struggleProp = 0.05F, .struggleReward = 1.5F, .offsetRatio = 0.3F,
     .zOrder = ZOrder::FishLow, .activeRect = kWhaleSea,
     .animations = kGoldWhale, .shape = circles::kWhale, .routes = routes::kWhale},

    {.type = FISH_SHELL, .frameKey = "play_shells", .frames = 8, .score = 60, .exp = 7, .energy = 7,
     .fishProp = 0.04F, .struggleProp = 0.0F, .struggleReward = 1.0F, .offsetRatio = 0.0F,
     .zOrder = ZOrder::Shell, .hasShadow = false, .activeRect = kTurtleSea,
     .animations = kShell, .shape = circles::kShell, .routes = routes::kShell},
};

// clang-format on

}  // namespace

// The number becomes a position in the table, so FISH_CLOWN, one above FISH_NEMO, gets row 1. This
// holds only while the rows follow the enum without gaps; leaving one out would shift the values
// of every kind after it. `type` has to be one of the thirteen kinds. The reference stays valid
// for the whole run.
const FishKind& fishKind(FISH_TYPE type) {
    return kKinds[type - FISH_NEMO];
}

}  // namespace dorvane
